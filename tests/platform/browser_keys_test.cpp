#include "platform/web/browser_keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int kCtrl = 1;
constexpr int kAlt = 2;
constexpr int kMeta = 4;
constexpr int kAltGraph = 8;

struct BrowserKeyCase {
  const char* key;
  int modifiers;
  std::optional<KeyPress> expected;
};

KeyPress Extended(std::uint8_t code) {
  return KeyPress{code, true};
}
KeyPress Plain(std::uint8_t code) {
  return KeyPress{code, false};
}

const BrowserKeyCase kCases[] = {
    // The navigation and function keys as their DOS scan codes; Shift changes none of them.
    {"Home", 0, Extended(71)},
    {"ArrowUp", 0, Extended(72)},
    {"PageUp", 0, Extended(73)},
    {"ArrowLeft", 0, Extended(75)},
    {"Clear", 0, Extended(76)},  // keypad 5 with NumLock off
    {"ArrowRight", 0, Extended(77)},
    {"End", 0, Extended(79)},
    {"ArrowDown", 0, Extended(80)},
    {"PageDown", 0, Extended(81)},
    {"Insert", 0, Extended(82)},
    {"Delete", 0, Extended(83)},
    {"F1", 0, Extended(59)},
    {"F10", 0, Extended(68)},
    // Enter, Backspace, Tab and Esc as their control codes.
    {"Enter", 0, Plain(13)},
    {"Backspace", 0, Plain(8)},
    {"Tab", 0, Plain(9)},
    {"Escape", 0, Plain(27)},
    // Typed characters: ASCII as itself, Cyrillic as its CP866 byte.
    {" ", 0, Plain(32)},
    {"+", 0, Plain(43)},
    {"-", 0, Plain(45)},
    {"7", 0, Plain(55)},
    {"O", 0, Plain(79)},  // a capital O is no End key
    {"~", 0, Plain(126)},
    {"А", 0, Plain(0x80)},
    {"я", 0, Plain(0xEF)},
    {"Ё", 0, Plain(0xF0)},
    {"ё", 0, Plain(0xF1)},
    {"№", 0, Plain(0xFC)},
    // Typed with AltGr, which some systems report as Ctrl+Alt.
    {"@", kCtrl | kAlt | kAltGraph, Plain(64)},
    // Shortcuts stay the browser's, whatever the key.
    {"r", kCtrl, std::nullopt},
    {"ArrowLeft", kAlt, std::nullopt},
    {"End", kMeta, std::nullopt},
    {"Enter", kCtrl, std::nullopt},
    // Keys the game has no use for.
    {"Shift", 0, std::nullopt},
    {"Dead", 0, std::nullopt},
    {"Process", 0, std::nullopt},
    {"Unidentified", 0, std::nullopt},
    {"F11", 0, std::nullopt},
    {"Up", 0, std::nullopt},  // the old name, never sent for a key the game knows
    {"", 0, std::nullopt},
    {"й", 0, Plain(0xA9)},
    {"и\u0306", 0, std::nullopt},  // two code points are no single key
    {"é", 0, std::nullopt},        // outside the code page
    {"☺", 0, std::nullopt},        // a PC glyph is drawn, not typed
    {"中", 0, std::nullopt},
};

TEST(DecodeBrowserKey, MapsEveryBrowserKeyAsTheTerminalDoes) {
  for (const BrowserKeyCase& c : kCases) {
    SCOPED_TRACE(c.key);
    const BrowserKeyEvent event{c.key, (c.modifiers & kCtrl) != 0, (c.modifiers & kAlt) != 0,
                                (c.modifiers & kMeta) != 0, (c.modifiers & kAltGraph) != 0};
    EXPECT_EQ(DecodeBrowserKey(event), c.expected);
  }
}

}  // namespace
