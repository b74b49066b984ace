/*
 * Draws frames, message boxes and info boxes over a painted background and compares cells, colours
 * and recorded state. A test that wants to see an open box gives the harness no keys: the box
 * waits for one, ScriptEnded is thrown, and the box is still on the screen to be read. Tests of
 * closing supply a key, take a BoxAftermath before the call and hand it to ExpectRestored
 * afterwards.
 */
#include <gtest/gtest.h>

#include "console/boxes.h"
#include "console/console.h"
#include "console/text_window.h"
#include "tests/support/harness.h"

namespace {

// Something under the boxes to be restored, and a recorded state unlike the boxes' own.
void PaintBackground() {
  SetWindow(1, 1, 80, 25);
  SetColours(1, 15);
  ClearWindow();
  // The number makes each row different, so a scroll or a restore to the wrong row can be seen.
  for (int row = 1; row <= 25; ++row) {
    MoveCursor(1, row);
    WriteText("фон " + std::to_string(row));
  }
  SetWindow(3, 4, 60, 20);
  SetColours(18, 2);
}

struct BoxAftermath {
  ScreenBytes screen;
  TextWindow window;
  std::uint8_t attribute;
};

BoxAftermath Now() {
  return BoxAftermath{Console.screen, RecordedWindow, CurrentAttribute()};
}

// The cursor is expected at the top left corner of the recorded window, not where it stood before
// the box, because restoring sets that window anew. A depth of zero shows that the box took its
// own saved screen off the stack.
void ExpectRestored(const BoxAftermath& before) {
  EXPECT_TRUE(Console.screen == before.screen);
  EXPECT_EQ(RecordedWindow, before.window);
  EXPECT_EQ(CurrentAttribute(), before.attribute);
  EXPECT_EQ(ScreenCursorColumn(), before.window.x1);
  EXPECT_EQ(ScreenCursorRow(), before.window.y1);
  EXPECT_EQ(SavedScreenDepth(), 0);
}

// Lines count from 1: the first is the title and count includes it, so a count of 4 means a title
// and three body lines.
InfoBoxSpec EnterpriseAnswer() {
  InfoBoxSpec box;
  box.frame = {10, 6, 70, 11};
  box.count = 4;
  box.lines[1] = "Предприятие  7";
  box.lines[2] = "Выбросы в норме.";
  box.lines[3] = "Авария устранена.";
  box.lines[4] = "Ждем ПСК.";
  return box;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace

TEST(Frames, DoubleAndSingleLinesClearTheInsideAndRecordTheState) {
  Harness h;
  PaintBackground();
  DrawDoubleFrame({5, 3, 12, 6}, 15, 3);
  DrawSingleFrame({20, 3, 24, 5}, 18, 9);
  EXPECT_EQ(Harness::Text(5, 3, 8), "╔══════╗");
  EXPECT_EQ(Harness::Text(5, 4, 8), "║      ║");
  EXPECT_EQ(Harness::Text(5, 6, 8), "╚══════╝");
  EXPECT_EQ(Harness::Attr(8, 5), 0x3F);
  EXPECT_EQ(Harness::Text(20, 3, 5), "┌───┐");
  EXPECT_EQ(Harness::Text(20, 4, 5), "│   │");
  EXPECT_EQ(Harness::Text(20, 5, 5), "└───┘");
  EXPECT_EQ(Harness::Attr(20, 5), 0x92);      // blinking green on blue
  EXPECT_EQ(Harness::Text(1, 4, 4), "фон ");  // nothing outside the frame
  EXPECT_EQ(RecordedWindow, (TextWindow{1, 1, 80, 25, 18, 9}));
}

TEST(Frames, AFrameEndingInTheBottomRightCellScrollsTheScreen) {
  Harness h;
  PaintBackground();
  // Filling cell (80, 25) moves everything up one row: the frame drawn from row 20 is found from
  // row 19, "фон 1" is lost and row 25 is blank.
  DrawSingleFrame({40, 20, 80, 25}, 15, 1);
  EXPECT_EQ(Harness::Text(1, 1, 5), "фон 2");
  EXPECT_EQ(Harness::Text(40, 19, 3), "┌──");
  EXPECT_EQ(Harness::Text(40, 24, 3), "└──");
  EXPECT_EQ(Harness::Text(80, 24, 1), "┘");
  EXPECT_EQ(Harness::Row(25), std::string(80, ' '));
}

TEST(MessageBox, TitleOnTheTopLineAndTextFromColumnSeven) {
  Harness h;
  PaintBackground();
  EXPECT_THROW(MessageBox("Вы невнимательны:", "указанная Вами ССК исправна !"), ScriptEnded);
  ExpectGoldenScreen("message_box");
}

TEST(MessageBox, TitlePositions) {
  const struct {
    int length;
    int column;  // screen column of the first of the two blanks before the title
  } cases[] = {{28, 14}, {43, 6}, {44, 6}, {47, 6}, {17, 19}};
  // These columns fit 28 less half the length, rounded up, but never under 6, the first cell
  // inside the frame: 28 gives 14, 17 gives 28 - 9 = 19, and 47 would give 4 but stays at 6. At 47
  // the title and its four blanks fill all 51 cells between the corners.
  for (const auto& c : cases) {
    Harness h;
    PaintBackground();
    const std::string title(static_cast<std::size_t>(c.length), 'T');
    EXPECT_THROW(MessageBox(title, "x"), ScriptEnded);
    EXPECT_EQ(Harness::Text(c.column, 10, c.length + 4), "  " + title + "  ") << c.length;
    EXPECT_EQ(Harness::Attr(c.column, 10), 0x5F);
  }
}

TEST(MessageBox, AnEmptyTitleLeavesTheTopLineAlone) {
  Harness h;
  PaintBackground();
  EXPECT_THROW(MessageBox("", "x"), ScriptEnded);
  EXPECT_EQ(Harness::Text(5, 10, 53), "╔" + Repeat("═", 51) + "╗");
  EXPECT_EQ(Harness::Text(5, 11, 53), "║ x" + std::string(49, ' ') + "║");
}

TEST(MessageBox, AnyKeyClosesItAndNothingIsLeftBehind) {
  for (const char* key : {"Enter", "Esc", "Down", "End", "a"}) {
    Harness h(std::string(key) + " x");
    PaintBackground();
    const BoxAftermath before = Now();
    MessageBox("", "Поставьте курсор правильно ! ! !");
    ExpectRestored(before);
    // An extended key is read whole: the next key is the next one of the script.
    EXPECT_EQ(ReadKey(), (KeyPress{'x', false})) << key;
  }
}

TEST(InfoBox, TitleAndBodyInYellowOnBlack) {
  Harness h;
  PaintBackground();
  EXPECT_THROW(InfoBox(EnterpriseAnswer()), ScriptEnded);
  ExpectGoldenScreen("info_box");
}

TEST(InfoBox, OnlyTheTitleWhenCountIsOneAndNothingWhenTheTitleIsEmpty) {
  Harness h;
  PaintBackground();
  InfoBoxSpec box = EnterpriseAnswer();
  box.count = 1;
  EXPECT_THROW(InfoBox(box), ScriptEnded);
  // Fourteen characters and two blanks on either side make 18 cells, so the title itself begins at
  // column 34.
  EXPECT_EQ(Harness::Text(32, 6, 18), "  Предприятие  7  ");
  EXPECT_EQ(Harness::Attr(34, 6), 0x0E);
  EXPECT_EQ(Harness::Text(11, 7, 59), std::string(59, ' '));

  Harness again;
  PaintBackground();
  box.lines[1] = "";
  EXPECT_THROW(InfoBox(box), ScriptEnded);
  EXPECT_EQ(Harness::Text(10, 6, 61), "╔" + Repeat("═", 59) + "╗");
}

TEST(InfoBox, LeavesTheCallersSpecAndScreenAsTheyWere) {
  Harness h("PgDn");
  PaintBackground();
  const BoxAftermath before = Now();
  const InfoBoxSpec box = EnterpriseAnswer();
  InfoBox(box);
  ExpectRestored(before);
  // PgDn arrives as two codes; a pending one here would mean that the box had read only the first
  // and left the second for the next reader.
  EXPECT_FALSE(Console.pendingCode);
}
