#include "platform/ncurses/key_decoding.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

struct KeyCase {
  const char* name;
  TerminalInput kind;
  std::uint32_t code;
  std::optional<KeyPress> expected;
};

constexpr TerminalInput kKey = TerminalInput::FunctionKey;
constexpr TerminalInput kChar = TerminalInput::Character;

KeyPress Extended(std::uint8_t code) {
  return KeyPress{code, true};
}
KeyPress Plain(std::uint8_t code) {
  return KeyPress{code, false};
}

const KeyCase kCases[] = {
    // The DOS scan codes of the navigation and function keys.
    {"Home", kKey, KEY_HOME, Extended(71)},
    {"Up", kKey, KEY_UP, Extended(72)},
    {"PgUp", kKey, KEY_PPAGE, Extended(73)},
    {"Left", kKey, KEY_LEFT, Extended(75)},
    {"Right", kKey, KEY_RIGHT, Extended(77)},
    {"End", kKey, KEY_END, Extended(79)},
    {"Down", kKey, KEY_DOWN, Extended(80)},
    {"PgDn", kKey, KEY_NPAGE, Extended(81)},
    {"Ins", kKey, KEY_IC, Extended(82)},
    {"Del", kKey, KEY_DC, Extended(83)},
    {"F1", kKey, KEY_F(1), Extended(59)},
    {"F5", kKey, KEY_F(5), Extended(63)},
    {"F10", kKey, KEY_F(10), Extended(68)},
    // The keypad with NumLock off, and keys terminfo names differently.
    {"keypad 7", kKey, KEY_A1, Extended(71)},
    {"keypad 9", kKey, KEY_A3, Extended(73)},
    {"keypad 5", kKey, KEY_B2, Extended(76)},
    {"keypad 1", kKey, KEY_C1, Extended(79)},
    {"keypad 3", kKey, KEY_C3, Extended(81)},
    {"Find (ESC[1~ on a VT220)", kKey, KEY_FIND, Extended(71)},
    {"Select (ESC[4~ on a VT220)", kKey, KEY_SELECT, Extended(79)},
    {"Shift+End", kKey, KEY_SEND, Extended(79)},
    {"Shift+Home", kKey, KEY_SHOME, Extended(71)},
    // Enter, Backspace and Esc in all their forms.
    {"keypad Enter", kKey, KEY_ENTER, Plain(13)},
    {"Return", kChar, '\r', Plain(13)},
    {"Line feed", kChar, '\n', Plain(13)},
    {"Backspace key", kKey, KEY_BACKSPACE, Plain(8)},
    {"DEL byte", kChar, 127, Plain(8)},
    {"Ctrl-H", kChar, 8, Plain(8)},
    {"Esc", kChar, 27, Plain(27)},
    {"Tab", kChar, 9, Plain(9)},
    // Typed characters: ASCII as itself, Cyrillic as its CP866 byte.
    {"space", kChar, ' ', Plain(32)},
    {"plus", kChar, '+', Plain(43)},
    {"minus", kChar, '-', Plain(45)},
    {"digit", kChar, '7', Plain(55)},
    {"capital O is not End", kChar, 'O', Plain(79)},
    {"tilde", kChar, '~', Plain(126)},
    {"А", kChar, 0x0410, Plain(0x80)},
    {"Я", kChar, 0x042F, Plain(0x9F)},
    {"а", kChar, 0x0430, Plain(0xA0)},
    {"п", kChar, 0x043F, Plain(0xAF)},
    {"р", kChar, 0x0440, Plain(0xE0)},
    {"я", kChar, 0x044F, Plain(0xEF)},
    {"Ё", kChar, 0x0401, Plain(0xF0)},
    {"ё", kChar, 0x0451, Plain(0xF1)},
    {"№", kChar, 0x2116, Plain(0xFC)},
    // What the game has no key for: ignored, so the wait goes on.
    {"F11", kKey, KEY_F(11), std::nullopt},
    {"mouse", kKey, KEY_MOUSE, std::nullopt},
    {"resize", kKey, KEY_RESIZE, std::nullopt},
    {"Ctrl-A", kChar, 1, std::nullopt},
    {"NUL", kChar, 0, std::nullopt},
    {"a PC glyph is drawn, not typed", kChar, 0x263A, std::nullopt},
    {"outside the code page", kChar, 0x00E9, std::nullopt},
    {"CJK", kChar, 0x4E2D, std::nullopt},
    {"C1 control", kChar, 0x85, std::nullopt},
};

TEST(DecodeTerminalKey, MapsEveryTerminalKeyToItsDosCode) {
  for (const KeyCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<KeyPress> got = DecodeTerminalKey(c.kind, c.code);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_EQ(got->code, c.expected->code);
      EXPECT_EQ(got->extended, c.expected->extended);
    }
  }
}

TEST(DecodeTerminalKey, AFunctionKeyCodeIsNeverTakenForATypedCharacter) {
  // KEY_HOME and friends are above 255 but a typed character may carry the same number: 0x106
  // is Ć, which the code page lacks, and must not come out as Home.
  EXPECT_FALSE(DecodeTerminalKey(kChar, KEY_HOME).has_value());
  EXPECT_FALSE(DecodeTerminalKey(kChar, KEY_END).has_value());
  // And a function key whose number is that of a typed letter is no letter.
  EXPECT_FALSE(DecodeTerminalKey(kKey, 'a').has_value());
}

}  // namespace
