#pragma once

#include <cstdint>

// One key press as the game sees it: an ordinary character code, or an extended key's code
// (the DOS convention: a zero byte, then the scan code).
struct KeyPress {
  std::uint8_t code = 0;
  bool extended = false;
  bool operator==(const KeyPress&) const = default;
};

// Ordinary keys, by their character codes.
inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyTab = 9;
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEsc = 27;
inline constexpr std::uint8_t kKeySpace = 32;
inline constexpr std::uint8_t kKeyPlus = 43;
inline constexpr std::uint8_t kKeyMinus = 45;

// Extended keys, by their scan codes.
inline constexpr std::uint8_t kKeyF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kKeyHome = 71;
inline constexpr std::uint8_t kKeyUp = 72;
inline constexpr std::uint8_t kKeyPgUp = 73;
inline constexpr std::uint8_t kKeyLeft = 75;
inline constexpr std::uint8_t kKeyCentre = 76;  // keypad 5
inline constexpr std::uint8_t kKeyRight = 77;
inline constexpr std::uint8_t kKeyEnd = 79;
inline constexpr std::uint8_t kKeyDown = 80;
inline constexpr std::uint8_t kKeyPgDn = 81;
inline constexpr std::uint8_t kKeyIns = 82;
inline constexpr std::uint8_t kKeyDel = 83;

inline bool IsExtended(const KeyPress& key, std::uint8_t code) {
  return key.extended && key.code == code;
}
inline bool IsPlain(const KeyPress& key, std::uint8_t code) {
  return !key.extended && key.code == code;
}
