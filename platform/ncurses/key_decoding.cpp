#include "platform/ncurses/key_decoding.h"

#include <curses.h>

#include "console/cp866.h"

namespace {

struct FunctionKey {
  int curses;
  std::uint8_t scanCode;
};

// Shifted variants count as the plain key, as on a PC keyboard; macOS terminals hand Home, End
// and the page keys to the program only with Shift held.
constexpr FunctionKey kFunctionKeys[] = {
    {KEY_HOME, 71},  {KEY_SHOME, 71}, {KEY_A1, 71},        {KEY_FIND, 71},   {KEY_UP, 72},
    {KEY_SR, 72},    {KEY_PPAGE, 73}, {KEY_SPREVIOUS, 73}, {KEY_A3, 73},     {KEY_LEFT, 75},
    {KEY_SLEFT, 75}, {KEY_B2, 76},    {KEY_RIGHT, 77},     {KEY_SRIGHT, 77}, {KEY_END, 79},
    {KEY_SEND, 79},  {KEY_C1, 79},    {KEY_SELECT, 79},    {KEY_LL, 79},     {KEY_DOWN, 80},
    {KEY_SF, 80},    {KEY_NPAGE, 81}, {KEY_SNEXT, 81},     {KEY_C3, 81},     {KEY_IC, 82},
    {KEY_SIC, 82},   {KEY_DC, 83},    {KEY_SDC, 83},       {KEY_F(1), 59},   {KEY_F(2), 60},
    {KEY_F(3), 61},  {KEY_F(4), 62},  {KEY_F(5), 63},      {KEY_F(6), 64},   {KEY_F(7), 65},
    {KEY_F(8), 66},  {KEY_F(9), 67},  {KEY_F(10), 68},
};

std::optional<KeyPress> DecodeFunctionKey(std::uint32_t code) {
  if (code == static_cast<std::uint32_t>(KEY_ENTER)) return KeyPress{13, false};
  if (code == static_cast<std::uint32_t>(KEY_BACKSPACE)) return KeyPress{8, false};
  for (const FunctionKey& key : kFunctionKeys)
    if (code == static_cast<std::uint32_t>(key.curses)) return KeyPress{key.scanCode, true};
  return std::nullopt;
}

std::optional<KeyPress> DecodeCharacter(std::uint32_t code) {
  switch (code) {
    case '\r':
    case '\n':
      return KeyPress{13, false};
    case 8:
    case 127:
      return KeyPress{8, false};
    case 9:
    case 27:
      return KeyPress{static_cast<std::uint8_t>(code), false};
    default:
      break;
  }
  if (code >= 32 && code < 127) return KeyPress{static_cast<std::uint8_t>(code), false};
  if (code < 128) return std::nullopt;
  // Only the upper half: the PC glyphs of the control bytes are drawn, never typed.
  const std::uint8_t byte = UnicodeToCp866(static_cast<char32_t>(code));
  if (byte < 0x80) return std::nullopt;
  return KeyPress{byte, false};
}

}  // namespace

std::optional<KeyPress> DecodeTerminalKey(TerminalInput kind, std::uint32_t code) {
  return kind == TerminalInput::FunctionKey ? DecodeFunctionKey(code) : DecodeCharacter(code);
}
