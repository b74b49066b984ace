#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

#include "platform/terminal.h"

// Codes of the keys the game uses; the first four arrive as ordinary characters, the rest as
// extended keys (a zero byte, then the code).
inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEsc = 27;
inline constexpr std::uint8_t kKeyPlus = 43;
inline constexpr std::uint8_t kKeyMinus = 45;
inline constexpr std::uint8_t kKeyHome = 71;
inline constexpr std::uint8_t kKeyUp = 72;
inline constexpr std::uint8_t kKeyPgUp = 73;
inline constexpr std::uint8_t kKeyLeft = 75;
inline constexpr std::uint8_t kKeyRight = 77;
inline constexpr std::uint8_t kKeyEnd = 79;
inline constexpr std::uint8_t kKeyDown = 80;
inline constexpr std::uint8_t kKeyPgDn = 81;
inline constexpr std::uint8_t kKeyIns = 82;
inline constexpr std::uint8_t kKeyDel = 83;

// A set of key codes 0..255.
struct KeySet {
  std::bitset<256> codes;
  KeySet() = default;
  KeySet(std::initializer_list<std::uint8_t> list) {
    for (const std::uint8_t c : list) codes.set(c);
  }
  bool Contains(std::uint8_t code) const { return codes.test(code); }
};

inline bool IsExtended(const KeyPress& key, std::uint8_t code) {
  return key.extended && key.code == code;
}
inline bool IsPlain(const KeyPress& key, std::uint8_t code) {
  return !key.extended && key.code == code;
}

// A menu or field ends on an extended key in extendedExitKeys or an ordinary one in plainExitKeys.
inline bool IsExitKey(const KeyPress& key, const KeySet& extendedExitKeys,
                      const KeySet& plainExitKeys) {
  return key.extended ? extendedExitKeys.Contains(key.code) : plainExitKeys.Contains(key.code);
}
