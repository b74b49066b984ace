#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

#include "encoding/key_codes.h"

// A set of key codes 0..255.
struct KeySet {
  std::bitset<256> codes;
  KeySet() = default;
  KeySet(std::initializer_list<std::uint8_t> list) {
    for (const std::uint8_t c : list) codes.set(c);
  }
  bool Contains(std::uint8_t code) const { return codes.test(code); }
};

// A menu or field ends on an extended key in extendedExitKeys or an ordinary one in plainExitKeys.
inline bool IsExitKey(const KeyPress& key, const KeySet& extendedExitKeys,
                      const KeySet& plainExitKeys) {
  return key.extended ? extendedExitKeys.Contains(key.code) : plainExitKeys.Contains(key.code);
}

// The exit sets the game uses: its ordinary questions end on Enter or Esc, the break and the
// report's menus and the number fields on Enter alone.
inline const KeySet kEnterOrEsc{kKeyEnter, kKeyEsc};
inline const KeySet kEnterOnly{kKeyEnter};
inline const KeySet kEscOnly{kKeyEsc};
inline const KeySet kNoKeys{};
