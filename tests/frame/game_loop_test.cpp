#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"

#include "console/main_menu.h"
#include "console/text_layout.h"
#include "report/report_record.h"
#include "run/game_watcher.h"
#include "run/selections.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

TEST(GameLoop, EscThenEndLeavesWithoutAnyAction) {
  Harness h(kStartUpKeys + "Esc End Enter");
  EXPECT_EQ(h.RunGame(0), 0);
  EXPECT_EQ(World.clock.minute, 420);
  EXPECT_EQ(World.clock.day, 1);
  EXPECT_EQ(h.terminal().KeysLeft(), 1u);
}

TEST(GameLoop, OnlyTheExtendedEndKeyEndsTheGame) {
  // A capital Latin O has the End key's code but is an ordinary key: the loop goes on.
  Harness h(kStartUpKeys + "Esc O Esc Space Esc End");
  EXPECT_EQ(h.RunGame(0), 0);
  EXPECT_EQ(h.terminal().KeysLeft(), 0u);
}

TEST(GameLoop, AnyOtherKeyAfterAnActionReturnsToTheMenu) {
  Harness h(kStartUpKeys + "Esc Down Esc Left Esc x");
  EXPECT_EQ(h.RunGame(0), -1);  // the script ran out in the main menu
  EXPECT_EQ(World.clock.day, 1);
}

TEST(GameLoop, TheMainMenuDefinitionHoldsTheNineItems) {
  Harness h(kStartUpKeys);
  h.RunGame(0);
  ASSERT_EQ(MainMenuSpec.count, 9);
  EXPECT_EQ(MainMenuSpec.title, " Что Вы намерены сделать сейчас ?");
  EXPECT_EQ(MainMenuSpec.items[4].name, "С С К   ");
  EXPECT_EQ(MainMenuSpec.items[8].description,
            "ПРЕДСТАВИТЬ СПРАВКУ СЭС ОБ ЭКОЛОГИЧЕСКОЙ ОБСТАНОВКЕ");
  EXPECT_EQ(MainMenuSpec.items[9].foreground, 4);
  EXPECT_EQ(MainMenuSpec.items[9].background, 7);
  EXPECT_EQ(MainMenuSpec.frame, (Rect{18, 9, 70, 19}));
}

TEST(GameLoop, EqualClockSumsPlayTheSameGame) {
  Harness a(kStartUpKeys);
  a.RunGame(37);
  const WorldState first = World;
  Harness b(kStartUpKeys);
  b.RunGame(37);
  EXPECT_EQ(World, first);
  Harness c(kStartUpKeys);
  c.RunGame(38);
  EXPECT_FALSE(World == first);
}

TEST(GameLoop, TheSeedIsTheSumOfTheClockReadings) {
  Harness fromSeed(kStartUpKeys);
  fromSeed.RunGame(10 + 20 + 30 + 99);
  const WorldState expected = World;
  Harness fromClock(kStartUpKeys);
  fromClock.terminal().SetNow(TimeOfDay{10, 20, 30, 99});
  fromClock.RunGameFromClock();
  EXPECT_EQ(World, expected);
}

TEST(GameLoop, AfterAnActionAnArrowReturnsToTheMenuAndEndLeavesAtOnce) {
  // Item 9, a break of 15 minutes; Down after it is an extended key that is not End.
  Harness h(kStartUpKeys + "Left Enter Enter Enter Down Left Enter Enter Enter End Esc");
  EXPECT_EQ(h.RunGame(0), 0);
  EXPECT_EQ(World.clock.minute, 450);
  EXPECT_EQ(h.terminal().KeysLeft(), 1u);
}

TEST(GameLoop, StartDayOneLeavesTheWorldAndScreenAsStartUpDoes) {
  Harness played(kStartUpKeys);
  played.RunGame(5);
  const WorldState world = World;
  const std::int32_t seed = RandomSeed;
  const ScreenBytes screen = Console.screen;
  Harness direct;
  Harness::StartDayOne(5);
  EXPECT_EQ(World, world);
  EXPECT_EQ(RandomSeed, seed);
  // The loop has drawn its menu bar over rows 1-3 since; the map below is the same.
  EXPECT_TRUE(std::equal(screen.begin() + 3 * 160, screen.end(), Console.screen.begin() + 3 * 160));
}

namespace {

// A break until tomorrow, then the report with every first answer and its closing key.
// One key a token, so that a test can cut it short.
const std::string kOneDayKeys =
    "Right Right Right Right Right Right Right Right Enter Down Enter Space "
    "Enter Enter Enter Enter Enter Enter Space Enter Space Enter Space Enter Space Space Enter "
    "Enter Space Space";

std::string WithoutLastKeys(const std::string& keys, std::size_t count) {
  std::string cut = keys;
  for (std::size_t i = 0; i < count; ++i) cut.erase(cut.find_last_of(' '));
  return cut;
}

// What the watcher heard, and what the game showed when it heard it.
class DayWatch : public GameWatcher {
 public:
  explicit DayWatch(const ScriptedTerminal& terminal) : terminal_(terminal) {}
  void DayReported(const DayReport& report) override {
    reports.push_back(report);
    averageShown = Harness::Text(52, 11, 6);
    averageThen = AverageGrade;
    keysLeftAtReport = terminal_.KeysLeft();
  }
  void DayClosed(std::int32_t closedAt) override {
    closed.push_back(closedAt);
    dayAtClose = World.clock.day;
  }

  std::vector<DayReport> reports;
  std::vector<std::int32_t> closed;
  std::string averageShown;
  Real averageThen = -1;
  std::size_t keysLeftAtReport = 0;
  std::int32_t dayAtClose = 0;

 private:
  const ScriptedTerminal& terminal_;
};

}  // namespace

TEST(GameLoop, TheWatcherHearsOfTheScoredReportThenOfTheClosedDay) {
  Harness h(kStartUpKeys + kOneDayKeys + " Esc");
  DayWatch watch(h.terminal());
  EXPECT_EQ(h.RunGame(3, watch), -1);
  ASSERT_EQ(watch.reports.size(), 1u);
  EXPECT_EQ(watch.reports[0].day, 1);
  // The grade and the new average are known and drawn before the watcher is told.
  EXPECT_EQ(watch.reports[0].averageGrade, watch.averageThen);
  EXPECT_EQ(watch.averageShown, FormatReal(watch.averageThen, 6, 2));
  EXPECT_EQ(watch.closed, std::vector<std::int32_t>{1200});
  EXPECT_EQ(watch.dayAtClose, 2) << "the next day is prepared first";
}

TEST(GameLoop, AScriptEndingOnTheClosingScreenStillHasItsReport) {
  Harness whole(kStartUpKeys + kOneDayKeys);
  DayWatch first(whole.terminal());
  whole.RunGame(3, first);
  ASSERT_EQ(first.reports.size(), 1u);
  // The same keys without the closing screen's key and those after it.
  Harness cut(kStartUpKeys + WithoutLastKeys(kOneDayKeys, first.keysLeftAtReport));
  DayWatch second(cut.terminal());
  EXPECT_EQ(cut.RunGame(3, second), -1);
  ASSERT_EQ(second.reports.size(), 1u);
  EXPECT_EQ(second.reports[0].averageGrade, first.reports[0].averageGrade);
  EXPECT_TRUE(second.closed.empty());
}
