/*
 * Drives the report's choosers with scripted keys and feeds the scan screen's counters by hand,
 * without a real scan. A script without a final Enter runs out inside the chooser and throws,
 * which leaves the open options to be examined. A script with Enter returns the answer, and the
 * screen then shows what the chooser leaves behind. The scan screen keeps its row count between
 * calls, so the order of its calls decides what the counters show.
 */
#include "report/report_choosers.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/text_layout.h"
#include "report/report_words.h"
#include "report/scan_screen.h"
#include "tests/support/harness.h"

namespace {

// The high hex digit is the background and the low one the text: 0x31 is cyan (3) behind blue (1).
constexpr int kChosen = 0x31;    // blue on cyan
constexpr int kOption = 0x58;    // dark grey on magenta
constexpr int kCounters = 0x1C;  // light red on blue
constexpr int kYellowBlack = 0x0E;

// Both end columns are included, and a failure names the column and row of the cell.
void ExpectAttr(int x1, int x2, int row, int attr) {
  for (int x = x1; x <= x2; ++x) EXPECT_EQ(Harness::Attr(x, row), attr) << x << ", " << row;
}

// Seven cells of 10 columns fill columns 10 to 79, between the frame's sides at 9 and 80.
int ChooseSquareLabel() {
  return ChooseLabel(kWorstSquareLabels.items, 10, 6, 9, 11);
}

}  // namespace

TEST(ReportChoosers, ExceedanceOptionsAndWhatIsLeftOfThem) {
  {
    Harness h;
    EXPECT_THROW(ChooseExceedance(19, 12, 9), ScriptEnded);
    EXPECT_EQ(Harness::Text(19, 12, 10), "     ПРЕВ│");
    EXPECT_EQ(Harness::Text(19, 13, 10), "     НОРМ│");
    ExpectAttr(19, 28, 12, kChosen);
    ExpectAttr(19, 28, 13, kOption);
  }
  {
    Harness h("Down Enter");
    EXPECT_EQ(ChooseExceedance(19, 12, 9), 2);
    EXPECT_EQ(Harness::Text(19, 12, 10), "         │") << "the option not chosen is blanked";
    EXPECT_EQ(Harness::Text(19, 13, 10), "     НОРМ│");
    ExpectAttr(19, 28, 12, kChosen);
    // Both rows end up in the chosen colour, the blanked one too, so only the remaining text tells
    // which option was taken.
    ExpectAttr(19, 28, 13, kChosen);
    EXPECT_EQ(Harness::Attr(29, 12), 0x07) << "nothing past the bar";
  }
  // Moves stop at the first and last options instead of wrapping round, and keys with no meaning
  // here are passed over until Enter.
  const struct {
    const char* keys;
    int answer;
  } cases[] = {{"Enter", 1},
               {"Up Enter", 1},
               {"Down Down Enter", 2},
               {"Down Up Enter", 1},
               {"Right Esc Space Enter", 1}};
  for (const auto& c : cases) {
    Harness h(c.keys);
    EXPECT_EQ(ChooseExceedance(4, 14, 4), c.answer) << c.keys;
    // The options stand on rows 14 and 15, and the row checked is the one not chosen. A width of 4
    // leaves four blanks before the bar.
    EXPECT_EQ(Harness::Text(4, c.answer == 1 ? 15 : 14, 5), "    │") << c.keys;
  }
}

TEST(ReportChoosers, LabelCellsInTheirFrame) {
  Harness h("Right");
  EXPECT_THROW(ChooseSquareLabel(), ScriptEnded);
  EXPECT_EQ(Harness::Text(9, 11, 1), "┌");
  EXPECT_EQ(Harness::Text(80, 13, 1), "┘");
  EXPECT_EQ(Harness::Attr(9, 11), 0x5F) << "white on magenta";
  EXPECT_EQ(Harness::Text(10, 12, 20), "  НОРМА  |  КВАД.A |");
  EXPECT_EQ(Harness::Text(70, 12, 10), "  КВАД.F |");
  ExpectAttr(10, 19, 12, kOption);
  ExpectAttr(20, 29, 12, kChosen);
  ExpectAttr(30, 79, 12, kOption);

  // Cells of 14 columns fill the same 70 columns as the squares' cells of 10, so the right side of
  // the frame stays at column 80.
  Harness wide;
  EXPECT_THROW(ChooseLabel(kIngredientLabels.items, 14, 6, 9, 11), ScriptEnded);
  EXPECT_EQ(Harness::Text(10, 12, 28), "      СЕРА   |      АЗОТ   |");
  EXPECT_EQ(Harness::Text(80, 11, 1), "┐");
}

TEST(ReportChoosers, LabelMovesStopAtBothEnds) {
  // Right*10 runs past the last cell and stays at 7, while Home jumps back to the first from
  // anywhere.
  const struct {
    const char* keys;
    int answer;
  } cases[] = {{"Enter", 1},
               {"Left Enter", 1},
               {"Right*3 Enter", 4},
               {"Right*10 Enter", 7},
               {"Right*3 Home Enter", 1},
               {"Right*3 Left Enter", 3},
               {"Down Up Esc Enter", 1}};
  for (const auto& c : cases) {
    Harness h(c.keys);
    EXPECT_EQ(ChooseSquareLabel(), c.answer) << c.keys;
  }
}

TEST(ReportChoosers, AccidentStatesOneUnderAnother) {
  {
    Harness h("Down");
    // Five columns from 76 end exactly at 80, the screen's last column.
    EXPECT_THROW(ChooseAccidentState(76, 17), ScriptEnded);
    const char* const labels[] = {" НЕТ ", " ВЗН ", " ПРД ", "УСТР "};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Harness::Text(76, 17 + i, 5), labels[i]);
      ExpectAttr(76, 80, 17 + i, i == 1 ? kChosen : kOption);
    }
    EXPECT_EQ(Harness::Attr(75, 17), 0x07);
  }
  const struct {
    const char* keys;
    int answer;
    const char* label;
  } cases[] = {{"Enter", 1, " НЕТ "},
               {"Up Enter", 1, " НЕТ "},
               {"Down*2 Enter", 3, " ПРД "},
               {"Down*9 Enter", 4, "УСТР "},
               {"Down*3 Up Enter", 3, " ПРД "}};
  for (const auto& c : cases) {
    Harness h(c.keys);
    EXPECT_EQ(ChooseAccidentState(11, 17), c.answer) << c.keys;
    // The chosen label is moved up to the first row whichever row it stood on, and the three rows
    // below are blanked but keep the option colour.
    EXPECT_EQ(Harness::Text(11, 17, 5), c.label);
    ExpectAttr(11, 15, 17, kChosen);
    for (int row = 18; row <= 20; ++row) {
      EXPECT_EQ(Harness::Text(11, row, 5), "     ");
      ExpectAttr(11, 15, row, kOption);
    }
  }
  Harness h;
  EXPECT_THROW(ChooseAccidentState(6, 17), ScriptEnded);
  EXPECT_EQ(Harness::Attr(6, 17), kChosen);
}

TEST(ReportScanScreen, CountersInLightRedOnBlueFollowTheScan) {
  Harness h;
  SetAttribute(kYellowBlack);
  ScanScreen screen(ScanPurpose::kScoring);
  // Square 2 is B. Its counters begin at column 32, and each further square's stand 10 columns to
  // the right, which puts square 6 at 72.
  screen.ScanStarts(2);
  screen.PointCounted(4);
  EXPECT_EQ(Harness::Text(32, 23, 6), "  0  4");
  ExpectAttr(32, 37, 23, kCounters);
  EXPECT_EQ(CurrentAttribute(), kYellowBlack) << "back to yellow on black";

  const int presents = h.terminal().Presents();
  // A stray cell in the counters' row shows that the next count clears the row around the counters
  // and resets its colour.
  PutCell(25, 23, 'x', 0x4F);
  screen.PointCounted(10);
  screen.RowCounted();
  EXPECT_EQ(Harness::Text(21, 23, 17), "             1 10");
  ExpectAttr(21, 31, 23, kYellowBlack);
  EXPECT_GT(h.terminal().Presents(), presents) << "the terminal is shown the counters";

  // The table shows shares of 50 points: 40, 8 and 2 points become 80, 16 and 4 per cent.
  screen.ScanDone({40, 8, 2});
  EXPECT_EQ(Harness::Text(25, 19, 10), "        80") << "the night's table under square B";
  EXPECT_EQ(Harness::Text(25, 20, 10), "        16");
  EXPECT_EQ(Harness::Text(25, 21, 10), "         4");
  screen.PointCounted(2);
  EXPECT_EQ(Harness::Text(32, 23, 6), "  0  2") << "a new square counts its rows from 0";
}

TEST(ReportScanScreen, TheDayCountsRowsOverThreeScansAndTheMaximaStandAtColumnTwenty) {
  Harness h;
  ScanScreen day(ScanPurpose::kBadness);
  day.ScanStarts(6);
  for (int scan = 1; scan <= 3; ++scan) {
    for (int row = 0; row < 10; ++row) {
      day.PointCounted(10);
      day.RowCounted();
    }
    // For the daytime purpose a finished scan does not reset the rows. They read 10 and 20 after
    // the first two scans and start again from 0 only after the third.
    day.ScanDone({});
    if (scan < 3) {
      EXPECT_EQ(Harness::Text(72, 23, 6), FormatInt(10 * scan, 3) + " 10");
    }
  }
  day.PointCounted(2);
  EXPECT_EQ(Harness::Text(72, 23, 6), "  0  2");
  day.BadnessKnown(6, 1234);
  EXPECT_EQ(Harness::Text(67, 16, 10), "      1234");

  ScanScreen maxima(ScanPurpose::kMaxima);
  // No ScanStarts comes first: for the maxima the counters have a fixed place that does not depend
  // on a square.
  maxima.PointCounted(6);
  maxima.RowCounted();
  maxima.PointCounted(2);
  EXPECT_EQ(Harness::Text(20, 23, 6), "  1  2");
  ExpectAttr(20, 25, 23, kCounters);
}
