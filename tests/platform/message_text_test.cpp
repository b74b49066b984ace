// Text from files and command lines as the messages show it (platform/message_text.h).
#include "platform/message_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(MessageText, OnlyPrintableUtf8IsShownAsItIs) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Enter", "Enter"},
      {"запись.txt", "запись.txt"},
      {"…", "…"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // a character of four bytes
      {std::string("a\0b", 3), "a\\0b"},
      {"\t\r\n\x1b[2J\x7f", "\\x09\\x0D\\x0A\\x1B[2J\\x7F"},
      {"\xff\xfe", "\\xFF\\xFE"},
      {"\302\23331m", "\\xC2\\x9B31m"},              // a C1 control, which terminals obey
      {"\xc0\xaf", "\\xC0\\xAF"},                    // an overlong '/'
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
      {"я\xd1", "я\\xD1"},                           // a character cut off at the end
      {"\321a", "\\xD1a"},
      {"back\\slash", "back\\slash"},
  };
  for (const auto& c : cases) EXPECT_EQ(Escaped(c.text), c.shown) << c.shown;
}

TEST(MessageText, AQuoteShowsFortyCharactersThenTheLength) {
  const std::string forty(40, 'x');
  EXPECT_EQ(Quoted(""), "''");
  EXPECT_EQ(Quoted(forty), "'" + forty + "'");
  EXPECT_EQ(Quoted(forty + "y"), "'" + forty + "'… (41 bytes)");
  // Characters are counted, not bytes: forty Cyrillic letters are eighty bytes.
  std::string letters;
  for (int k = 0; k < 40; ++k) letters += "ж";
  EXPECT_EQ(Quoted(letters), "'" + letters + "'");
  EXPECT_EQ(Quoted(letters + "ж"), "'" + letters + "'… (82 bytes)");
  // An escaped byte is one character of the forty.
  EXPECT_EQ(
      Quoted(std::string(45, '\xff')), "'" + [] {
        std::string s;
        for (int k = 0; k < 40; ++k) s += "\\xFF";
        return s;
      }() + "'… (45 bytes)");
  EXPECT_EQ(Quoted(std::string(100'000'000, 'A')).size(), 2 + 40 + 3 + 18u)
      << "a quote of a huge token stays short";
}
