#pragma once

#include <optional>
#include <string_view>

#include "encoding/key_codes.h"

// What one keydown event in the page said: its key value (KeyboardEvent.key) and the modifiers
// held with it.
struct BrowserKeyEvent {
  std::string_view key;
  bool control = false;
  bool alt = false;
  bool meta = false;
  bool altGraph = false;  // Ctrl+Alt as one key on European layouts: still typing
};

// The DOS key for a browser key, as the terminal gives it: the navigation and function keys as
// their scan codes, Enter, Backspace, Tab and Esc as their control codes, printable ASCII as
// itself, typed Cyrillic as its CP866 byte. Nothing for keys the game has no use for and for
// shortcuts with Ctrl, Alt or Meta, which stay the browser's.
std::optional<KeyPress> DecodeBrowserKey(const BrowserKeyEvent& event);
