/*
 * Turns one curses key event into a KeyPress, or into nothing. The kind must pick the path because
 * the number alone is ambiguous: 259 is KEY_UP as a function key but U+0103 as a character.
 * Function keys are looked up in a table; characters pass through control codes, ASCII and then
 * CP866.
 */
#include "platform/ncurses/key_decoding.h"

#include <curses.h>

#include "encoding/cp866.h"
#include "encoding/key_codes.h"

namespace {

struct FunctionKey {
  int curses;
  std::uint8_t scanCode;
};

// Shifted variants count as the plain key, as on a PC keyboard; macOS terminals hand Home, End
// and the page keys to the program only with Shift held.
constexpr FunctionKey kFunctionKeys[] = {
    {KEY_HOME, kKeyHome},   {KEY_SHOME, kKeyHome},     {KEY_A1, kKeyHome},
    {KEY_FIND, kKeyHome},   {KEY_UP, kKeyUp},          {KEY_SR, kKeyUp},
    {KEY_PPAGE, kKeyPgUp},  {KEY_SPREVIOUS, kKeyPgUp}, {KEY_A3, kKeyPgUp},
    {KEY_LEFT, kKeyLeft},   {KEY_SLEFT, kKeyLeft},     {KEY_B2, kKeyCentre},
    {KEY_RIGHT, kKeyRight}, {KEY_SRIGHT, kKeyRight},   {KEY_END, kKeyEnd},
    {KEY_SEND, kKeyEnd},    {KEY_C1, kKeyEnd},         {KEY_SELECT, kKeyEnd},
    {KEY_LL, kKeyEnd},      {KEY_DOWN, kKeyDown},      {KEY_SF, kKeyDown},
    {KEY_NPAGE, kKeyPgDn},  {KEY_SNEXT, kKeyPgDn},     {KEY_C3, kKeyPgDn},
    {KEY_IC, kKeyIns},      {KEY_SIC, kKeyIns},        {KEY_DC, kKeyDel},
    {KEY_SDC, kKeyDel},     {KEY_F(1), kKeyF1},        {KEY_F(2), kKeyF1 + 1},
    {KEY_F(3), kKeyF1 + 2}, {KEY_F(4), kKeyF1 + 3},    {KEY_F(5), kKeyF1 + 4},
    {KEY_F(6), kKeyF1 + 5}, {KEY_F(7), kKeyF1 + 6},    {KEY_F(8), kKeyF1 + 7},
    {KEY_F(9), kKeyF1 + 8}, {KEY_F(10), kKeyF1 + 9},
};

std::optional<KeyPress> DecodeFunctionKey(std::uint32_t code) {
  // These two also arrive as typed characters; both routes give the same KeyPress.
  if (code == static_cast<std::uint32_t>(KEY_ENTER)) return KeyPress{kKeyEnter, false};
  if (code == static_cast<std::uint32_t>(KEY_BACKSPACE)) return KeyPress{kKeyBackspace, false};
  // Only keys from the table carry true, which tells a scan code from a character of the same
  // number.
  for (const FunctionKey& key : kFunctionKeys)
    if (code == static_cast<std::uint32_t>(key.curses)) return KeyPress{key.scanCode, true};
  return std::nullopt;
}

std::optional<KeyPress> DecodeCharacter(std::uint32_t code) {
  switch (code) {
    case '\r':
    case '\n':
      return KeyPress{kKeyEnter, false};
    // Terminals send either code for Backspace.
    case 8:
    case 127:
      return KeyPress{kKeyBackspace, false};
    case kKeyTab:
    case kKeyEsc:
      return KeyPress{static_cast<std::uint8_t>(code), false};
    default:
      break;
  }
  if (code >= 32 && code < 127) return KeyPress{static_cast<std::uint8_t>(code), false};
  // The switch has taken the control codes in use, so the rest below 128 are dropped here.
  if (code < 128) return std::nullopt;
  // Only the upper half: the PC glyphs of the control bytes are drawn, never typed.
  const std::uint8_t byte = UnicodeToCp866(static_cast<char32_t>(code));
  // A typed U+042F becomes 0x9F and passes.
  if (byte < 0x80) return std::nullopt;
  return KeyPress{byte, false};
}

}  // namespace

std::optional<KeyPress> DecodeTerminalKey(TerminalInput kind, std::uint32_t code) {
  return kind == TerminalInput::FunctionKey ? DecodeFunctionKey(code) : DecodeCharacter(code);
}
