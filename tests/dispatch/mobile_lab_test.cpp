/*
 * Sends the two mobile labs out by scripted keys and checks the clock, the lab records, the two
 * logs and the screen. Play feeds the keys, runs DispatchMobileLab to its end and insists that no
 * key and no saved screen is left over. Tests that look at an open menu or notice call it directly
 * and let the keys run out, which throws ScriptEnded. World and Console are globals, so the tables
 * of cases start the day anew for each case.
 */
#include "dispatch/mobile_lab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "run/game_watcher.h"
#include "run/selections.h"
#include "tests/support/harness.h"
#include "world/predicates.h"
#include "world/world_state.h"

namespace {

// The map cursor to point (x, y), then Enter.
std::string PickAt(int x, int y) {
  return MapPathToPoint(x, y) + "Enter ";
}

// One dispatch from the lab menu: the target, the pick, the key that closes the notice.
std::string ToPoint(int x, int y) {
  return "Enter " + PickAt(x, y) + "Space ";
}
std::string ToEnterprise(int source) {
  // The position is read from World when the keys are built, not when they are played, so the day
  // must have been started by then.
  const EmissionSource& s = World.sources[source];
  return "Down Enter " + PickAt(static_cast<int>(s.x), static_cast<int>(s.y)) + "Space ";
}

const char* const kAllLabsOut = "        Все ПСК на объектах";

// The attribute a cell had on a screen taken earlier.
int AttrOn(const ScreenBytes& screen, int column, int row) {
  // A cell is two bytes, the attribute second, in rows of 80 cells, and both coordinates count
  // from 1. Column 10, row 12 is 2 * (80 * 11 + 9) + 1 = 1779.
  return screen[static_cast<std::size_t>(2 * (80 * (row - 1) + column - 1) + 1)];
}

// The return is counted from the present clock, so the minute must be set first: at 600 the lab is
// out until 700.
void Busy(int l) {
  World.labs[l].task = 1;
  World.labs[l].backAt = World.clock.minute + 100;
}

class MobileLabTest : public ::testing::Test {
 protected:
  void SetUp() override { Harness::StartDayOne(7); }
  void At(int minute) { World.clock.minute = minute; }
  void Play(const std::string& keys) {
    h.Keys(keys);
    DispatchMobileLab(QuietWatcher());
    // A key left over means that the operation ended earlier than the script assumes, even if the
    // cost happens to agree.
    EXPECT_EQ(h.terminal().KeysLeft(), 0u) << keys;
    EXPECT_EQ(SavedScreenDepth(), 0) << keys;
  }
  Harness h;
};

}  // namespace

// A dispatch costs 20 and a refusal 5. Leaving the menu, or finding both labs out, costs 5 only if
// nothing was charged before, so "refused, then sent" comes to 5 + 20 = 25 and its last Esc is
// free.
TEST_F(MobileLabTest, TimeCosts) {
  const struct {
    const char* what;
    bool lab1Busy, lab2Busy;
    int minute;
    std::string keys;
    int cost;
  } cases[] = {
      {"Esc at once", false, false, 600, "Esc", 5},
      {"both labs out", true, true, 600, "Space", 5},
      {"the last free lab sent, then all out", true, false, 600, ToPoint(17, 11) + "Space", 20},
      {"both labs sent", false, false, 600, ToPoint(17, 11) + ToEnterprise(4) + "Space", 40},
      {"a point refused", false, false, 1081, "Enter Space Esc", 5},
      {"an enterprise refused", false, false, 961, "Down Enter Space Esc", 5},
      {"refused, then sent", false, false, 961, "Down Enter Space " + ToPoint(17, 11) + "Esc", 25},
  };
  for (const auto& c : cases) {
    Harness::StartDayOne(7);
    At(c.minute);
    if (c.lab1Busy) Busy(1);
    if (c.lab2Busy) Busy(2);
    Play(c.keys);
    EXPECT_EQ(World.clock.minute, c.minute + c.cost) << c.what;
  }
}

// Both limits are inclusive: a lab still leaves for a point at 1080 (18:00) and for an enterprise
// at 960 (16:00), and is refused one minute later.
TEST_F(MobileLabTest, LatestDispatchMinutes) {
  const struct {
    int item, minute;
    bool sent;
  } cases[] = {{1, 1080, true}, {1, 1081, false}, {2, 960, true}, {2, 961, false}};
  for (const auto& c : cases) {
    Harness::StartDayOne(7);
    At(c.minute);
    const std::string keys = c.item == 1 ? (c.sent ? ToPoint(17, 11) : "Enter Space ")
                                         : (c.sent ? ToEnterprise(4) : "Down Enter Space ");
    Play(keys + "Esc");
    // With both labs in, lab 2 is the one sent, so its record shows whether the dispatch took
    // place.
    EXPECT_EQ(World.labs[2].task, c.sent ? c.item : 0) << c.minute;
    EXPECT_EQ(World.clock.minute, c.minute + (c.sent ? 20 : 5)) << c.minute;
    EXPECT_EQ(World.sampleLog.size() + World.analysisLog.size(), c.sent ? 1u : 0u) << c.minute;
  }
}

TEST_F(MobileLabTest, LabTwoGoesFirstThenLabOneWithTheirTimetables) {
  At(600);
  // A call made before the dispatch does not change its timetable.
  World.sources[4].labAccepted = 1;
  Play(ToPoint(20, 3) + ToEnterprise(4) + "Space");
  const MobileLab& two = World.labs[2];
  EXPECT_EQ(two.task, 1);
  EXPECT_EQ(two.x, 20);
  EXPECT_EQ(two.y, 3);
  // A trip to a point is 15 minutes out, 30 of sampling and 15 back.
  EXPECT_EQ(two.arriveAt, 615);
  EXPECT_EQ(two.workEndAt, 645);
  EXPECT_EQ(two.backAt, 660);
  const MobileLab& one = World.labs[1];
  EXPECT_EQ(one.task, 2);
  EXPECT_EQ(one.source, 4);
  // The first dispatch moved the clock to 620, and lab 1's times count from there: 620 + 30, then
  // 180 of work, then 30 back.
  EXPECT_EQ(one.arriveAt, 650);
  EXPECT_EQ(one.workEndAt, 830);
  EXPECT_EQ(one.backAt, 860);
  EXPECT_EQ(World.sampleLog, (std::vector<SampleEntry>{{645, 20, 3}}));
  EXPECT_EQ(World.analysisLog, (std::vector<AnalysisEntry>{{830, 4}}));
  EXPECT_EQ(CursorX, 15);
  EXPECT_EQ(CursorY, 8);
  // With both labs gone, the operation ends in the notice that none is free, and no lab stays
  // selected.
  EXPECT_EQ(SelectedLab, 0);
  EXPECT_EQ(World.clock.minute, 640);
}

TEST_F(MobileLabTest, ALabSentToAPointAtSixHundredIsOutUntilSixSixty) {
  At(600);
  World.labs[1].task = 2;
  World.labs[1].backAt = 900;
  Play(ToPoint(17, 11) + "Space");
  EXPECT_FALSE(LabAvailable(2, 660));
  EXPECT_TRUE(LabAvailable(2, 661));

  // A lab is still out at its return minute. At 660 the one Space closes the all-out notice, which
  // costs 5; at 661 the menu opens, and Esc leaves it with lab 2 chosen.
  At(660);
  Play("Space");
  EXPECT_EQ(World.clock.minute, 665);
  At(661);
  Play("Esc");
  EXPECT_EQ(SelectedLab, 2);
}

TEST_F(MobileLabTest, TheMenu) {
  At(600);
  EXPECT_THROW(DispatchMobileLab(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(Harness::Text(14, 6, 20), "╔ВЫ НАПРАВЛЯЕТЕ ПСК ");
  EXPECT_EQ(Harness::Text(15, 7, 44), "На территорию города для взятия проб воздуха");
  EXPECT_EQ(Harness::Text(15, 8, 35), "На предприятие для анализа выбросов");
  EXPECT_EQ(Harness::Text(70, 9, 1), "╝");
  // The lab is chosen before the menu opens, not when a line is picked.
  EXPECT_EQ(SelectedLab, 2);
}

TEST_F(MobileLabTest, WithBothLabsOutOnlyTheNoticeIsShown) {
  Busy(1);
  Busy(2);
  EXPECT_THROW(DispatchMobileLab(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(Harness::Text(7, 11, 27), kAllLabsOut);
  EXPECT_EQ(SelectedLab, 0);
}

TEST_F(MobileLabTest, RefusalNotices) {
  const struct {
    const char* keys;
    int minute;
    Rect window;
    std::vector<std::string> lines;
  } cases[] = {
      {"Enter",
       1081,
       {10, 8, 46, 11},
       {"  К сожалению, направить ПСК для", "взятия проб воздуха невозможно,",
        "так как закончен рабочий день."}},
      {"Down Enter",
       961,
       {10, 9, 60, 12},
       {"   В настоящий момент направить ПСК на", "источник невозможно: для анализа выбросов",
        "недостаточно рабочего времени"}},
  };
  for (const auto& c : cases) {
    Harness each(c.keys);
    Harness::StartDayOne(7);
    At(c.minute);
    const ScreenBytes before = Console.screen;
    EXPECT_THROW(DispatchMobileLab(QuietWatcher()), ScriptEnded);
    const Rect& w = c.window;
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      const int row = w.y1 + static_cast<int>(k);
      EXPECT_EQ(Harness::Text(w.x1, row, w.x2 - w.x1 + 1), PadRight(c.lines[k], w.x2 - w.x1 + 1))
          << c.keys;
    }
    // The three lines leave the fourth row of the window blank.
    EXPECT_EQ(Harness::Text(w.x1, w.y2, w.x2 - w.x1 + 1), std::string(w.x2 - w.x1 + 1, ' '));
    EXPECT_EQ(Harness::Attr(w.x1, w.y1), 0x0E);
    EXPECT_EQ(Harness::Attr(w.x2, w.y2), 0x0E);
    // Beyond the window the lab menu stays as it was drawn over the map.
    EXPECT_EQ(Harness::Text(14, 6, 1), "╔");
    // Both cells lie just past the window and also outside the menu's frame (columns 14 to 70,
    // rows 6 to 9), so they must keep the attributes they had before the call.
    EXPECT_EQ(Harness::Attr(w.x1, w.y2 + 1), AttrOn(before, w.x1, w.y2 + 1));
    EXPECT_EQ(Harness::Attr(w.x2 + 1, w.y2), AttrOn(before, w.x2 + 1, w.y2));
  }
}

TEST_F(MobileLabTest, TheMapComesForThePickAndTheScreensGoBackInOrder) {
  // Read before the mark covers the cell, to know what a freshly drawn map shows there.
  const std::string mapCell = Harness::Text(40, 15, 1);
  const std::string menuCorner = Harness::Text(14, 6, 1);
  // A mark on the map cell: what lay on the screen before the operation.
  PutCell(40, 15, 'X', 0x4F);
  At(600);
  h.Keys("Enter");
  EXPECT_THROW(DispatchMobileLab(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(Harness::Text(40, 15, 1), mapCell) << "the map is drawn afresh for the pick";
  EXPECT_EQ(Harness::Text(14, 6, 1), menuCorner);
  EXPECT_EQ(Harness::Text(1, 24, 50), "Укажите точку,куда следует прибыть ПСК для работы.");
  EXPECT_EQ(Harness::Attr(1, 24), 0x0E);

  // The second Enter sends the lab to the cell under the cursor, and the script ends with the
  // notice still open.
  Harness again("Enter Enter");
  Harness::StartDayOne(7);
  PutCell(40, 15, 'X', 0x4F);
  At(600);
  EXPECT_THROW(DispatchMobileLab(QuietWatcher()), ScriptEnded);
  // The notice stands over the lab menu, not over the map of the pick.
  EXPECT_EQ(Harness::Text(7, 11, 40), "ПСК N 2 выехала для взятия проб воздуха.");
  EXPECT_EQ(Harness::Text(14, 6, 1), "╔");
  // The mark shows again because the screen from before the pick has been put back, not redrawn.
  EXPECT_EQ(Harness::Text(40, 15, 1), "X");

  Harness full(ToPoint(17, 11) + "Esc");
  Harness::StartDayOne(7);
  PutCell(40, 15, 'X', 0x4F);
  At(600);
  const ScreenBytes before = Console.screen;
  DispatchMobileLab(QuietWatcher());
  EXPECT_EQ(SavedScreenDepth(), 0);
  // A row is 160 bytes, two for each of 80 cells, so the offset skips row 1, where the clock has
  // moved on.
  EXPECT_TRUE(std::equal(before.begin() + 160, before.end(), Console.screen.begin() + 160))
      << "everything under the clock line is as before";
  EXPECT_EQ(Harness::Text(63, 1, 15), " 1 Июня   10:20");
}

TEST_F(MobileLabTest, TheEnterprisePromptAndNotice) {
  At(600);
  h.Keys("Down Enter");
  EXPECT_THROW(DispatchMobileLab(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(Harness::Text(1, 24, 53), "Укажите предприятие,куда нужно прибыть ПСК для работы");
  EXPECT_EQ(Harness::Attr(1, 24), 0x0E);

  Harness again("Down Enter " + PickAt(15, 8));
  Harness::StartDayOne(7);
  At(600);
  EXPECT_THROW(DispatchMobileLab(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(Harness::Text(7, 11, 38), " ПСК N  2 выехала для анализа выбросов");
}

TEST_F(MobileLabTest, ALongDayKeepsEverySampleAndAnalysisInDispatchOrder) {
  const int sources[] = {1, 3, 4, 10, 6, 5};
  std::vector<SampleEntry> samples;
  std::vector<AnalysisEntry> analyses;
  int nextPoint = 0;
  int nextSource = 0;
  for (int k = 0; k < 20; ++k) {
    // Both labs back at the centre, the clock moved on.
    World.labs[1].task = 0;
    World.labs[2].task = 0;
    // The last trip leaves at 420 + 25 * 19 = 895, below both limits, so none of the twenty is
    // refused.
    const int minute = 420 + 25 * k;
    At(minute);
    // k = 2, 5, 8, 11, 14 and 17 go to enterprises, one for each entry of sources. The other
    // fourteen go to separate points, x = 1, 3 and so on up to 27.
    if (k % 3 == 2) {
      const int source = sources[nextSource++];
      Play(ToEnterprise(source) + "Esc");
      analyses.push_back({minute + 210, source});
    } else {
      const int x = 1 + 2 * nextPoint++;
      Play(ToPoint(x, 11) + "Esc");
      samples.push_back({minute + 45, x, 11});
    }
  }
  ASSERT_EQ(samples.size(), 14u);
  ASSERT_EQ(analyses.size(), 6u);
  EXPECT_EQ(World.sampleLog, samples);
  EXPECT_EQ(World.analysisLog, analyses);
}

TEST(MobileLabGame, ItemFiveSendsLabTwoToAPoint) {
  // Item 5; the first item; the cell under the cursor; the notice; Esc in the menu offered again.
  Harness h(kStartUpKeys + "Right*4 Enter Enter Enter Space Esc");
  EXPECT_EQ(h.RunGame(3), -1);  // the loop waits for its key after the action
  EXPECT_EQ(World.labs[2].task, 1);
  EXPECT_EQ(World.labs[2].x, 17);
  EXPECT_EQ(World.labs[2].y, 11);
  // The day starts at 420, so the sample is done at 420 + 45 = 465 and the lab is back at 480,
  // while the clock itself moves only by the 20 minutes charged.
  EXPECT_EQ(World.labs[2].backAt, 480);
  EXPECT_EQ(World.labs[1].task, 0);
  EXPECT_EQ(World.sampleLog, (std::vector<SampleEntry>{{465, 17, 11}}));
  EXPECT_EQ(World.clock.minute, 440);
  EXPECT_EQ(Harness::Text(63, 1, 15), " 1 Июня    7:20");
  EXPECT_EQ(SavedScreenDepth(), 0);
}
