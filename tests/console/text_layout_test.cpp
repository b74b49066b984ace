/*
 * Compares the padding, cutting and number helpers with literal strings, which needs no screen.
 * WriteColumns draws into the current window with the current colours, so its test sets up a
 * harness and reads the cells back. The menu tests work on line numbers and on a MenuSpec alone,
 * without drawing anything.
 */
#include "console/text_layout.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/menu_frame.h"
#include "console/popup_menu.h"
#include "console/text_window.h"
#include "encoding/cp866.h"
#include "tests/support/harness.h"

TEST(TextLayout, WidthsCountCharactersNotBytes) {
  const struct {
    const char* text;
    int width;
    const char* right;  // PadRight
    const char* left;   // PadLeft
  } cases[] = {
      {"АММИАК", 10, "АММИАК    ", "    АММИАК"},
      {"ОКСИД СЕРЫ", 10, "ОКСИД СЕРЫ", "ОКСИД СЕРЫ"},
      {"НЕОРГ.ПЫЛЬ!", 10, "НЕОРГ.ПЫЛЬ", "НЕОРГ.ПЫЛЬ!"},  // PadLeft keeps a longer text whole
      {"", 3, "   ", "   "},
      {"ё", 0, "", "ё"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PadRight(c.text, c.width), c.right) << c.text;
    EXPECT_EQ(PadLeft(c.text, c.width), c.left) << c.text;
    // "АММИАК" is six characters in more than six bytes, and four blanks bring it to ten; a byte
    // count would add too few.
    EXPECT_EQ(TextLength(PadRight(c.text, c.width)), c.width) << c.text;
  }
  EXPECT_EQ(CutToWidth("Справка", 3), "Спр");
  // A negative width gives an empty string, just as zero would.
  EXPECT_EQ(CutToWidth("Справка", -1), "");
}

TEST(TextLayout, NumbersInTheirWidths) {
  EXPECT_EQ(FormatInt(2, 2), " 2");
  EXPECT_EQ(FormatInt(12, 2), "12");
  EXPECT_EQ(FormatInt(1234, 2), "1234");  // no cut, as WriteInt
  EXPECT_EQ(FormatInt(-5, 3), " -5");
  EXPECT_EQ(ZeroPadded(7, 2), "07");
  EXPECT_EQ(ZeroPadded(0, 3), "000");
  EXPECT_EQ(ZeroPadded(123, 2), "123");
  EXPECT_EQ(FormatReal(0.0004, 7, 3), "  0.000");
  EXPECT_EQ(FormatReal(99999, 7, 3), "99999.000");
  // Exact halves go away from zero, as the game rounds reals into integers; all else as printf.
  EXPECT_EQ(FormatReal(3.25, 3, 1), "3.3");
  EXPECT_EQ(FormatReal(11.25, 4, 1), "11.3");
  // 0.125 is exact in binary, so it is a true tie: rounding to even would give 0.12.
  EXPECT_EQ(FormatReal(0.125, 5, 2), " 0.13");
  EXPECT_EQ(FormatReal(-2.5, 4, 0), "  -3");
  EXPECT_EQ(FormatReal(3.75, 3, 1), "3.8");
  EXPECT_EQ(FormatReal(0.545, 4, 2), "0.55");  // 0.545 is a little above the tie in binary
  EXPECT_EQ(FormatReal(1.005, 4, 2), "1.00");  // and 1.005 a little below
  EXPECT_EQ(FormatReal(2.0, 4, 1), " 2.0");
}

TEST(TextLayout, ColumnsAreWrittenAtTheirCellsInTheirOwnColours) {
  Harness h;
  SetWindow(5, 10, 60, 12);
  SetColours(kYellow, kBlack);
  WriteColumns(2, {At(1, " N"), At(4, "НОРМА", kRedOnBlack), At(12, "7")});
  // Window cells count from 1: with the window's corner at column 5, row 10, row 2 is screen row
  // 11, and At(4) lands on column 5 + 4 - 1 = 8.
  EXPECT_EQ(Harness::Text(5, 11, 8), " N НОРМА");
  EXPECT_EQ(Harness::Attr(5, 11), 0x0E);
  EXPECT_EQ(Harness::Attr(8, 11), 0x04);
  EXPECT_EQ(Harness::Attr(16, 11), 0x0E) << "the row's own colours come back";
  EXPECT_EQ(Harness::Text(16, 11, 1), "7");
  EXPECT_EQ(RecordedWindow.foreground, kYellow) << "column colours are not recorded";
}

TEST(MenuNavigation, TheNextSelectableLineSkipsAndStopsAtTheEnds) {
  // Lines 2 and 4 cannot be selected.
  const auto selectable = [](int line) { return line != 2 && line != 4; };
  EXPECT_EQ(NextSelectable(1, +1, 5, selectable), 3);
  EXPECT_EQ(NextSelectable(3, +1, 5, selectable), 5);
  EXPECT_EQ(NextSelectable(5, +1, 5, selectable), 5);
  EXPECT_EQ(NextSelectable(5, -1, 5, selectable), 3);
  EXPECT_EQ(NextSelectable(3, -1, 5, selectable), 1);
  EXPECT_EQ(NextSelectable(1, -1, 5, selectable), 1);
  // Nothing further on qualifies, so the starting line itself comes back.
  EXPECT_EQ(NextSelectable(1, +1, 4, [](int line) { return line == 1; }), 1);
}

TEST(MenuDescription, CountsItsRowsAndMarksContinuations) {
  const MenuSpec menu =
      MakeMenu("ПРОГНОЗ", {14, 6, 70, 12}, {"Первый", Continued("его конец"), "Второй"});
  EXPECT_EQ(menu.count, 3);
  EXPECT_EQ(menu.frame, (Rect{14, 6, 70, 12}));
  // Items are numbered from 1, and a continuation takes a number and counts as a row of its own.
  EXPECT_EQ(menu.items[2].continuation, 1);
  EXPECT_EQ(menu.items[3].continuation, 0);
  EXPECT_EQ(menu.items[3].text, "Второй");
  EXPECT_EQ(menu.colours.highlightBackground, kStandardColours.highlightBackground);
}
