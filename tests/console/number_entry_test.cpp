/*
 * Plays key scripts into the number field, the editable table and the line editor, then checks the
 * results, the keys left over and the screen cells. The field and the table take two sets of exit
 * keys, extended keys first and ordinary keys second. A script either makes the control return or
 * runs out and raises ScriptEnded, which leaves the screen as it stood at the waiting read. The
 * last tests cover which texts count as table numbers and whether formatted values can be parsed
 * again.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/number_entry.h"
#include "console/text_window.h"
#include "tests/support/harness.h"

namespace {

const KeySet kEnter{kKeyEnter};

// Runs the field at screen cell (30, 5) over the harness's keys and a closing Enter.
std::int32_t EnterThenEnter(Harness& h, std::int32_t value, int width, int min, int max) {
  // Goes behind the keys the harness was built with; no keys left afterwards shows that none of
  // those ended the field early.
  h.Keys("Enter");
  SetWindow(1, 1, 80, 25);
  const NumberResult result = EnterNumber(value, {30, 5, width, min, max, kNoKeys, kEnter, false});
  EXPECT_EQ(result.key, kKeyEnter);
  EXPECT_EQ(h.terminal().KeysLeft(), 0u);
  return result.value;
}

// Six lines: a heading first, a note between the values, and a closing line.
TableSpec PercentTable() {
  TableSpec table;
  table.title = "ВЫБРОСЫ, %";
  table.header = "доля";
  table.count = 6;
  table.lines[1] = TableLine{"Предприятия:", false, true};
  table.lines[2] = TableLine{"Завод 1", true, false};
  table.lines[3] = TableLine{"Завод 2", true, false};
  table.lines[4] = TableLine{"  примечание", false, true};
  table.lines[5] = TableLine{"Завод 3", true, false};
  table.lines[6] = TableLine{"Готово", false, false};
  table.values[2] = 100;
  table.values[3] = 50.5;
  table.values[5] = 0;
  table.width = 6;
  table.decimals = 1;
  table.frame = {10, 4, 50, 12};
  return table;
}

// The script must finish with Enter, or ScriptEnded leaves this function before the text is
// returned. The line starts at screen column 11, row 5.
std::string EditLineWith(const std::string& keys, const std::string& start, int maxLength = 6) {
  Harness h(keys);
  SetWindow(10, 5, 20, 5);
  MoveCursor(2, 1);
  std::string text = start;
  EditLine(maxLength, text);
  return text;
}

}  // namespace

TEST(EnterNumber, DigitsTurnLikeWheelsWithinTheBounds) {
  const struct {
    const char* keys;
    const char* shown;
    // The tens digit is in column 30 and the units digit in 31, where the cursor starts.
    int cursorColumn;
  } cases[] = {
      {"", "07", 31},
      {"+", "08", 31},
      {"+ +", "09", 31},
      {"+ + +", "09", 31},  // the units digit is 9: no carry into the tens
      {"+ + + Left +", "19", 30},
      {"+ + + Left + +", "19", 30},      // 29 would pass the maximum 24
      {"Left Left Left +", "17", 30},    // no digit left of the tens
      {"Left Right Right -", "06", 31},  // none right of the units
      {"- - - - - - - -", "00", 31},
      {"Left -", "07", 30},   // the tens digit is 0
      {"1 9 Del", "07", 31},  // digits and other keys change nothing
  };
  for (const auto& c : cases) {
    Harness h(c.keys);
    const std::int32_t value = EnterThenEnter(h, 7, 2, 0, 24);
    EXPECT_EQ(Harness::Text(30, 5, 2), c.shown) << c.keys;
    EXPECT_EQ(value, std::stoi(c.shown)) << c.keys;
    EXPECT_EQ(ScreenCursorColumn(), c.cursorColumn) << c.keys;
  }
}

TEST(EnterNumber, ADigitAtZeroDoesNotBorrowAndTheMinimumHolds) {
  {
    Harness h("-");
    EXPECT_EQ(EnterThenEnter(h, 10, 2, 0, 24),
              10);  // 9 lies within the range, but the units digit is 0
  }
  {
    Harness h("Left -");
    EXPECT_EQ(EnterThenEnter(h, 10, 2, 0, 24), 0);
  }
  {
    // 5 goes to 4 and then 3; the third minus would pass the minimum 3 and is ignored.
    Harness h("- - -");
    EXPECT_EQ(EnterThenEnter(h, 5, 3, 3, 500), 3);
    EXPECT_EQ(Harness::Text(30, 5, 3), "003");
  }
}

TEST(EnterNumber, EndsOnAnExitKeyAfterActingOnIt) {
  Harness h("+ Enter Left + Right");
  SetWindow(5, 5, 60, 20);
  // Uses up only the plus and Enter; the other three keys stay in the script for the second field,
  // which takes 4 to 14 on the tens digit.
  NumberResult result = EnterNumber(3, {2, 2, 2, 0, 99, kNoKeys, kEnter, false});
  EXPECT_EQ(result.value, 4);
  EXPECT_EQ(result.key, kKeyEnter);
  EXPECT_EQ(Harness::Text(6, 6, 2), "04");  // window cell (2, 2)
  // Right is an extended exit key here: it moves to the units and then ends the field.
  result = EnterNumber(result.value, {2, 2, 2, 0, 99, KeySet{kKeyRight}, kNoKeys, false});
  EXPECT_EQ(result.value, 14);
  EXPECT_EQ(result.key, kKeyRight);
}

TEST(EnterNumber, SavesAndRestoresTheScreenWhenAsked) {
  Harness h("+ Enter");
  // Taken before the field draws anything, so equality afterwards means that what it drew was put
  // back.
  const ScreenBytes before = Console.screen;
  const NumberResult result = EnterNumber(1, {30, 5, 2, 0, 9, kNoKeys, kEnter, true});
  EXPECT_EQ(result.value, 2);
  EXPECT_TRUE(Console.screen == before);
  EXPECT_EQ(SavedScreenDepth(), 0);
}

TEST(EditTable, OpensOnLineOneEvenWhenItIsASkipLine) {
  // Enter on a line without a value ends the table even though only Esc is in the exit set, so the
  // Esc stays unread.
  Harness h("Enter Esc");
  TableSpec table = PercentTable();
  const TableResult result = EditTable(table, KeySet{}, KeySet{kKeyEsc});
  EXPECT_EQ(result.key, kKeyEnter);
  EXPECT_EQ(result.line, 1);
  EXPECT_EQ(table.values[2], 100);
  EXPECT_EQ(h.terminal().KeysLeft(), 1u);
  // Line 1 highlighted across the inner width; the values in their own colours.
  EXPECT_EQ(Harness::Attr(11, 5), 0x1F);
  EXPECT_EQ(Harness::Attr(49, 5), 0x1F);
  // The name takes 12 columns, the equals sign stands in column 23 and the six-wide number in 24
  // to 29; column 30 is back in the normal colours.
  EXPECT_EQ(Harness::Text(11, 6, 19), "Завод 1     = 100.0");
  EXPECT_EQ(Harness::Attr(11, 6), 0x30);
  EXPECT_EQ(Harness::Attr(23, 6), 0x1F);
  EXPECT_EQ(Harness::Attr(30, 6), 0x30);
  EXPECT_EQ(Harness::Text(10, 4, 20), "╔ВЫБРОСЫ, %═══доля══");
}

TEST(EditTable, UpDownPassOverSkipLinesWithoutWrapAndHomeGoesToLineOne) {
  const struct {
    const char* keys;
    int line;
  } cases[] = {
      {"Down Esc", 2},     {"Down*2 Esc", 3},           {"Down*3 Esc", 5},  {"Down*4 Esc", 6},
      {"Down*9 Esc", 6},   {"Down*3 Up Esc", 3},        {"Down Up Esc", 2}, {"Down*2 Home Esc", 1},
      {"Down*4 Enter", 6}, {"Down*2 Left PgUp Esc", 3},
  };
  for (const auto& c : cases) {
    Harness h(c.keys);
    TableSpec table = PercentTable();
    const TableResult result = EditTable(table, KeySet{}, KeySet{kKeyEsc});
    EXPECT_EQ(result.line, c.line) << c.keys;
    EXPECT_EQ(h.terminal().KeysLeft(), 0u) << c.keys;
  }
}

TEST(EditTable, ARefusedNumberReopensTheFieldWithTheOldValue) {
  // The letter makes 12a unreadable as a number, so Enter does not store it: the field opens again
  // on 100.0 and waits, where the script runs out.
  Harness h("Down Enter 1 2 a Enter");
  TableSpec table = PercentTable();
  EXPECT_THROW(EditTable(table, KeySet{}, KeySet{kKeyEsc}), ScriptEnded);
  EXPECT_EQ(table.values[2], 100);
  EXPECT_EQ(Harness::Text(24, 6, 7), " 100.0 ");
  EXPECT_EQ(Harness::Attr(24, 6), 0x70);  // the edit colours over width + 1 cells
  EXPECT_EQ(Harness::Attr(30, 6), 0x70);
  EXPECT_EQ(ScreenCursorColumn(), 24);
}

TEST(EditTable, LeadingBlanksAreAcceptedAndTheValueIsStored) {
  Harness h("Down Down Enter Space Space 1 2 Enter Down Enter 7 Enter Esc");
  TableSpec table = PercentTable();
  const TableResult result = EditTable(table, KeySet{}, KeySet{kKeyEsc});
  EXPECT_EQ(result.key, kKeyEsc);
  EXPECT_EQ(result.line, 5);
  EXPECT_EQ(table.values[3], 12);
  EXPECT_EQ(table.values[5], 7);
  EXPECT_EQ(Harness::Text(23, 7, 7), "=  12.0");
  EXPECT_EQ(Harness::Text(23, 9, 7), "=   7.0");
}

TEST(EditTable, AnUnchangedValueIsReadBack) {
  // The second Enter reads back the text the field was opened with, padded to six columns, so this
  // too needs leading blanks to be accepted.
  Harness h("Down Down Enter Enter Esc");
  TableSpec table = PercentTable();
  EditTable(table, KeySet{}, KeySet{kKeyEsc});
  EXPECT_EQ(table.values[3], 50.5);
}

TEST(EditLine, Keys) {
  // Each run starts on the 1 of 123. Insertion goes in front of the cursor, so Right and 5 give
  // 1523; End stands on the 3, so Bksp there takes out the 2.
  const struct {
    const char* keys;
    const char* text;
  } cases[] = {
      {"Enter", "123"},
      {"4 Enter", "4"},  // the first ordinary key replaces the old text
      {"Bksp Enter", ""},
      {"Right 5 Enter", "1523"},  // an extended first key keeps it
      {"End Bksp Enter", "13"},
      {"Home Del Enter", "23"},
      {"End Right Right x Enter", "12x3"},  // Right at the end stays on the last character
      {"a b c d e f g h Enter", "abcdef"},  // beyond six characters nothing is added
      {"Left Left Del Del Del Del Enter", ""},
      {"Bksp Right Left x Enter", "x"},
      {"Esc Enter", "←"},  // Esc is a character here, shown as its glyph
  };
  for (const auto& c : cases) EXPECT_EQ(EditLineWith(c.keys, "123"), c.text) << c.keys;
}

TEST(EditLine, RedrawsTheTextAndPutsTheCursorAtTheInsertionPoint) {
  // The 9 wipes 123456 and 8 and 7 follow it, leaving the cursor behind the 7; Right then brings
  // it back onto that last character.
  Harness h("9 8 7 Right");
  SetColours(0, 7);
  SetWindow(10, 5, 20, 5);
  MoveCursor(2, 1);
  std::string text = "123456";
  EXPECT_THROW(EditLine(6, text), ScriptEnded);
  EXPECT_EQ(Harness::Text(10, 5, 12), " 987        ");
  EXPECT_EQ(Harness::Attr(20, 5), 0x70);
  EXPECT_EQ(ScreenCursorColumn(), 13);  // on the "7"
}

// Accepted are leading blanks, one sign and digits with at most one point, as long as there is at
// least one digit. Nothing may follow, not even a blank.
TEST(TableNumbers, Grammar) {
  const struct {
    const char* text;
    bool accepted;
    double value;
  } cases[] = {
      {"12", true, 12},    {"  12", true, 12},  {"-3.5", true, -3.5}, {"+4", true, 4},
      {"0.50", true, 0.5}, {".5", true, 0.5},   {"5.", true, 5},      {"  -0.0", true, 0},
      {"12a", false, 0},   {"", false, 0},      {"   ", false, 0},    {"-", false, 0},
      {".", false, 0},     {"1.2.3", false, 0}, {"12 ", false, 0},    {"1e5", false, 0},
      {"a12", false, 0},   {"+-1", false, 0},   {" - 1", false, 0},   {"inf", false, 0},
      {"1,5", false, 0},
  };
  for (const auto& c : cases) {
    Real value = -99;
    EXPECT_EQ(ParseTableNumber(c.text, value), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
}

TEST(TableNumbers, EveryTextOfTheValueFormatReadsBack) {
  // 1e20 must come out in plain digits, since the grammar refuses an exponent, and it overruns
  // every width tried.
  const double values[] = {0, 0.05, 1, 12.345, 99.95, 100, -7.25, 123456.789, 1e20};
  for (const double v : values) {
    for (int width = 0; width <= 8; ++width) {
      for (int decimals = 0; decimals <= 3; ++decimals) {
        const std::string text = FormatReal(v, width, decimals);
        Real back = 0;
        ASSERT_TRUE(ParseTableNumber(text, back)) << '"' << text << '"';
        // Texts are compared, not values, because formatting may drop digits: 12.345 with no
        // decimals reads back as 12.
        EXPECT_EQ(FormatReal(back, width, decimals), text);
      }
    }
  }
}
