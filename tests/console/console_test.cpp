/*
 * Exercises the text console beneath the boxes and menus: writing, scrolling, windows, colours,
 * saved screens, key reading and the CP866 conversion. Two states run side by side: the live
 * window and attribute in Console, and RecordedWindow, which SetWindow and SetColours update along
 * with the live ones. SetConsoleWindow, SetAttribute and PrepareMenu change the live state alone,
 * and RestoreScreen goes back to the recorded one. Cursor positions count from the window's
 * corner, while the harness reads cells by screen position.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/keys.h"
#include "console/text_window.h"
#include "encoding/cp866.h"
#include "platform/fatal.h"
#include "tests/support/harness.h"

TEST(Console, WritingIntoTheBottomRightCellScrollsTheWholeScreen) {
  Harness h;
  SetWindow(1, 1, 80, 25);
  WriteText("top");
  MoveCursor(1, 2);
  WriteText("second");
  // The character is stored first and the cursor then steps past the last cell, which scrolls at
  // once: "top" is lost, X moves up to row 24 and the cursor waits at the start of an empty row
  // 25.
  MoveCursor(80, 25);
  WriteText("X");
  EXPECT_EQ(Harness::Text(1, 1, 6), "second");
  EXPECT_EQ(Harness::Text(80, 24, 1), "X");
  EXPECT_EQ(Harness::Row(25), std::string(80, ' '));
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 25);
}

TEST(Console, TextWrapsAtTheWindowEdgeAndScrollsOnlyTheWindow) {
  Harness h;
  SetColours(15, 1);
  SetWindow(11, 5, 14, 6);  // four columns, two rows
  WriteText("abcdefghij");
  // "abcd" then "efgh" fill the window; "ij" scrolls it: rows now "efgh" and "ij  ".
  EXPECT_EQ(Harness::Text(11, 5, 4), "efgh");
  EXPECT_EQ(Harness::Text(11, 6, 4), "ij  ");
  EXPECT_EQ(Harness::Attr(13, 6), 0x1F);  // the new row is blank in the current attribute
  EXPECT_EQ(Harness::Text(10, 5, 1), " ");
  EXPECT_EQ(Harness::Attr(10, 5), 0x07);  // outside the window nothing changed
  // Column 3 of row 2 in this window is screen cell (13, 6), just after "ij".
  EXPECT_EQ(CursorColumn(), 3);
  EXPECT_EQ(CursorRow(), 2);
}

TEST(Console, InvalidWindowsAndCursorMovesAreIgnored) {
  Harness h;
  SetConsoleWindow(10, 5, 20, 7);
  MoveCursor(3, 2);
  MoveCursor(1, 4);  // row 4 of a three-row window
  EXPECT_EQ(CursorColumn(), 3);
  EXPECT_EQ(CursorRow(), 2);
  // Columns 10 to 20 make a window eleven wide, so 12 is one too many, and 0 is refused because
  // positions begin at 1. A refused move changes neither coordinate.
  MoveCursor(12, 1);
  MoveCursor(0, 1);
  EXPECT_EQ(CursorColumn(), 3);

  const struct {
    int x1, y1, x2, y2;
  } invalid[] = {{20, 5, 10, 7}, {10, 7, 20, 5}, {0, 1, 80, 25}, {1, 1, 81, 25}, {1, 1, 80, 26}};
  for (const auto& w : invalid) {
    SetConsoleWindow(w.x1, w.y1, w.x2, w.y2);
    EXPECT_EQ(Console.windowX1, 10);
    EXPECT_EQ(Console.windowY2, 7);
    EXPECT_EQ(CursorColumn(), 3) << "the cursor stays where it was";
  }
}

TEST(Console, ClearingUsesTheCurrentAttribute) {
  Harness h;
  SetWindow(5, 3, 9, 4);
  SetColours(14, 4);
  ClearWindow();
  EXPECT_EQ(Harness::Attr(5, 3), 0x4E);
  EXPECT_EQ(Harness::Attr(9, 4), 0x4E);
  EXPECT_EQ(Harness::Attr(10, 4), 0x07);
  SetColours(0, 7);
  // Column 3 of row 2 in the window is screen cell (7, 4), so column 6 keeps the red of the first
  // clearing and 7 to 9 turn grey.
  MoveCursor(3, 2);
  ClearToEndOfLine();
  EXPECT_EQ(Harness::Attr(6, 4), 0x4E);
  EXPECT_EQ(Harness::Attr(7, 4), 0x70);
  EXPECT_EQ(Harness::Attr(9, 4), 0x70);
  EXPECT_EQ(CursorColumn(), 3);
}

TEST(Console, SetColoursKeepsThePairAsGiven) {
  Harness h;
  // The background mod 8 goes into bits 4 to 6, and a foreground above 15 sets the blink bit: 18
  // on 1 is 2 + 0x10 + 0x80 = 0x92. The record keeps 18 itself, not the packed form.
  const struct {
    int foreground, background;
    std::uint8_t attribute;
  } cases[] = {
      {15, 15, 0x7F},  // white on light grey: backgrounds are taken mod 8
      {18, 1, 0x92},   // blinking green on blue
      {1, 15, 0x71},   // the start-up colours: blue on light grey
      {0, 3, 0x30},
  };
  for (const auto& c : cases) {
    SetColours(c.foreground, c.background);
    EXPECT_EQ(CurrentAttribute(), c.attribute) << c.foreground << "/" << c.background;
    EXPECT_EQ(RecordedWindow.foreground, c.foreground);
    EXPECT_EQ(RecordedWindow.background, c.background);
  }
}

TEST(Console, RestoreBringsBackTheRecordedWindowNotTheMomentaryOne) {
  Harness h;
  SetWindow(2, 2, 40, 20);
  SetColours(14, 0);
  WriteText("under the dialog");
  // A direct console change is not recorded.
  SetConsoleWindow(1, 1, 80, 25);
  SetAttribute(0x4F);
  const ScreenBytes before = Console.screen;

  SaveScreen();
  SetWindow(6, 10, 56, 12);
  SetColours(15, 5);
  ClearWindow();
  WriteText("dialog");
  RestoreScreen();

  EXPECT_EQ(Console.screen, before);
  // The recorded 14 on 0 gives attribute 0x0E again, not the 0x4F that was live when the screen
  // was saved, and setting the window puts the cursor at its first cell.
  EXPECT_EQ(RecordedWindow, (TextWindow{2, 2, 40, 20, 14, 0}));
  EXPECT_EQ(Console.windowX1, 2);
  EXPECT_EQ(Console.windowY1, 2);
  EXPECT_EQ(Console.windowX2, 40);
  EXPECT_EQ(Console.windowY2, 20);
  EXPECT_EQ(CurrentAttribute(), 0x0E);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 1);
}

TEST(Console, SavedScreensNestAsAStack) {
  Harness h;
  SetWindow(1, 1, 80, 25);
  WriteText("A");
  SaveScreen();
  WriteText("B");
  SaveScreen();
  WriteText("C");
  EXPECT_EQ(SavedScreenDepth(), 2);
  RestoreScreen();
  // The last save, made after "B", comes back first and drops only "C"; the next goes back to the
  // screen with "A" alone.
  EXPECT_EQ(Harness::Text(1, 1, 3), "AB ");
  RestoreScreen();
  EXPECT_EQ(Harness::Text(1, 1, 3), "A  ");
  EXPECT_EQ(SavedScreenDepth(), 0);
}

TEST(Console, PrepareMenuSetsTheWholeScreenWithoutRecordingIt) {
  Harness h;
  SetWindow(10, 10, 20, 12);
  PrepareMenu();
  EXPECT_EQ(Console.windowX1, 1);
  EXPECT_EQ(Console.windowY2, 25);
  // Since the record still holds the old window, a restore after the menu can return to it.
  EXPECT_EQ(RecordedWindow.x1, 10);
  EXPECT_EQ(RecordedWindow.y2, 12);
  EXPECT_EQ(CurrentAttribute(), 0x70);
}

TEST(Console, NumbersAreRightAlignedWithoutTruncation) {
  Harness h;
  SetWindow(1, 1, 80, 25);
  // The width is a minimum: 7 in three cells gets two blanks, but 12345 in two and -0.5 in one are
  // written whole and push the following text along.
  WriteInt(7, 3);
  WriteInt(12345, 2);
  WriteText("|");
  WriteReal(3.14159, 7, 2);
  WriteReal(-0.5, 1, 1);
  EXPECT_EQ(Harness::Text(1, 1, 20), "  712345|   3.14-0.5");
}

TEST(Console, AnExtendedKeyArrivesAsZeroThenItsCode) {
  Harness h("Up a Enter End");
  // Two single reads are needed for Up, where ReadKey joins both codes into one KeyPress with its
  // extended flag set.
  EXPECT_EQ(ReadKeyByte(), 0);
  EXPECT_EQ(ReadKeyByte(), kKeyUp);
  EXPECT_EQ(ReadKey(), (KeyPress{'a', false}));
  EXPECT_EQ(ReadKey(), (KeyPress{kKeyEnter, false}));
  EXPECT_EQ(ReadKey(), (KeyPress{kKeyEnd, true}));
}

TEST(Console, TheExitKeyRuleTellsExtendedFromOrdinaryCodes) {
  const KeySet extended{kKeyPgDn};
  const KeySet plain{kKeyEnter, kKeyEsc};
  // The flag picks the set in which the code is looked up, so Esc marked as extended is not found
  // among the plain keys.
  EXPECT_TRUE(IsExitKey({kKeyEnter, false}, extended, plain));
  EXPECT_TRUE(IsExitKey({kKeyPgDn, true}, extended, plain));
  EXPECT_FALSE(IsExitKey({kKeyPgDn, false}, extended, plain));  // 'Q' has the same code
  EXPECT_FALSE(IsExitKey({kKeyEsc, true}, extended, plain));
  EXPECT_FALSE(IsExitKey({kKeyEnd, true}, KeySet{}, plain));
}

TEST(Console, TheFortyColumnModeKeepsFortyCellRows) {
  Harness h;
  SetTextMode(40);
  SetConsoleWindow(1, 1, 40, 25);
  EXPECT_EQ(Console.windowX2, 40);
  SetConsoleWindow(1, 1, 41, 25);  // outside the narrower screen
  EXPECT_EQ(Console.windowX2, 40);
  MoveCursor(40, 1);
  WriteText("ab");
  EXPECT_EQ(Harness::Text(40, 1, 1), "a");
  EXPECT_EQ(Harness::Text(1, 2, 1), "b");
  EXPECT_EQ(Console.screen[2 * 40], 'b');  // row 2 starts at cell 40 of the buffer
}

TEST(Cp866, EveryByteRoundTripsThroughUnicode) {
  for (int b = 1; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    EXPECT_EQ(UnicodeToCp866(Cp866ToUnicode(byte)), byte) << b;
  }
  // Codes 24 to 27 are control characters in ASCII, but on the screen they show as arrows and are
  // converted as such.
  EXPECT_EQ(Cp866ToUnicode(24), U'↑');
  EXPECT_EQ(Cp866ToUnicode(25), U'↓');
  EXPECT_EQ(Cp866ToUnicode(26), U'→');
  EXPECT_EQ(Cp866ToUnicode(27), U'←');
  EXPECT_EQ(Cp866ToUnicode(201), U'╔');
  EXPECT_EQ(Cp866ToUnicode(179), U'│');
  // The capitals run from 0x80 to 0x9F and the small letters end at 0xEF, with Ё and ё set apart
  // at 0xF0 and 0xF1. A character with no place in the table becomes a question mark.
  EXPECT_EQ(Utf8ToCp866("АЯая Ёё"), "\x80\x9F\xA0\xEF\x20\xF0\xF1");
  EXPECT_EQ(Cp866ToUtf8(Utf8ToCp866("ОКСИД СЕРЫ")), "ОКСИД СЕРЫ");
  EXPECT_EQ(Utf8ToCp866("€"), "?");
  EXPECT_EQ(TextLength("Сервис"), 6);
}

TEST(Console, CellsOutsideTheScreenReadAsNothingAndTakeNothing) {
  Harness h;
  // In a buffer kept row by row, column 81 of row 1 would fall on the first cell of row 2, so the
  // column has to be checked by itself and not only the final offset.
  PutCell(81, 1, 'x', 0x1F);
  PutCell(1, 26, 'x', 0x1F);
  EXPECT_EQ(CellChar(81, 1), 0);
  EXPECT_EQ(CellAttribute(0, 5), 0);
  EXPECT_EQ(CellChar(1, 26), 0);
  SetTextMode(40);
  EXPECT_EQ(CellChar(41, 1), 0) << "the 40-column screen ends at column 40";
}

TEST(Console, AKeyReadWithoutATerminalIsFatal) {
  Harness h;
  // With no terminal attached there is no source of keys, and the read must throw instead of
  // waiting or returning some code.
  AttachTerminal(nullptr);
  EXPECT_THROW(ReadKeyByte(), FatalError);
}
