#include "platform/web/browser_keys.h"

#include <cstdint>

#include "encoding/cp866.h"

namespace {

struct NamedKey {
  std::string_view name;
  KeyPress key;
};

constexpr KeyPress Extended(std::uint8_t code) {
  return KeyPress{code, true};
}
constexpr KeyPress Plain(std::uint8_t code) {
  return KeyPress{code, false};
}

// Key values of the UI Events standard. Shift leaves them as they are, as on a PC keyboard; the
// keypad with NumLock off sends the same names, its 5 as Clear.
constexpr NamedKey kNamedKeys[] = {
    {"Home", Extended(kKeyHome)},        {"ArrowUp", Extended(kKeyUp)},
    {"PageUp", Extended(kKeyPgUp)},      {"ArrowLeft", Extended(kKeyLeft)},
    {"Clear", Extended(kKeyCentre)},     {"ArrowRight", Extended(kKeyRight)},
    {"End", Extended(kKeyEnd)},          {"ArrowDown", Extended(kKeyDown)},
    {"PageDown", Extended(kKeyPgDn)},    {"Insert", Extended(kKeyIns)},
    {"Delete", Extended(kKeyDel)},       {"F1", Extended(kKeyF1)},
    {"F2", Extended(kKeyF1 + 1)},        {"F3", Extended(kKeyF1 + 2)},
    {"F4", Extended(kKeyF1 + 3)},        {"F5", Extended(kKeyF1 + 4)},
    {"F6", Extended(kKeyF1 + 5)},        {"F7", Extended(kKeyF1 + 6)},
    {"F8", Extended(kKeyF1 + 7)},        {"F9", Extended(kKeyF1 + 8)},
    {"F10", Extended(kKeyF1 + 9)},       {"Enter", Plain(kKeyEnter)},
    {"Backspace", Plain(kKeyBackspace)}, {"Tab", Plain(kKeyTab)},
    {"Escape", Plain(kKeyEsc)},
};

}  // namespace

std::optional<KeyPress> DecodeBrowserKey(const BrowserKeyEvent& event) {
  if ((event.control || event.alt || event.meta) && !event.altGraph) return std::nullopt;
  for (const NamedKey& named : kNamedKeys)
    if (event.key == named.name) return named.key;
  // Anything else the game takes is one typed character.
  std::size_t i = 0;
  const std::optional<char32_t> typed = NextCodePoint(event.key, i);
  if (!typed || i != event.key.size()) return std::nullopt;
  if (*typed >= 32 && *typed < 127) return Plain(static_cast<std::uint8_t>(*typed));
  if (*typed < 128) return std::nullopt;
  // Only the upper half: the PC glyphs of the control bytes are drawn, never typed.
  const std::uint8_t byte = UnicodeToCp866(*typed);
  if (byte < 0x80) return std::nullopt;
  return Plain(byte);
}
