#include <gtest/gtest.h>

#include "console/console.h"
#include "console/keys.h"
#include "console/text_window.h"
#include "frame/day_cycle.h"
#include "run/game_watcher.h"
#include "run/selections.h"
#include "run/time_charging.h"
#include "tests/support/harness.h"
#include "world/daily_update.h"
#include "world/scenario.h"
#include "world/world_state.h"

namespace {

// Main-menu choices, each followed by the key the loop waits for after the action.
// Every question of a report answered with its first option, and its closing screen.
const std::string kReportKeys =
    "Enter*6 Space  Enter Space  Enter Space  Enter Space Space  Enter Enter Space  Space ";
const std::string kReportNow = "Right*7 Enter " + kReportKeys;
const std::string kFourHourBreak = "Right*8 Enter Enter Left Enter x ";

const char* const kNotice[3] = {
    "Рабочий день закончен.",
    "А Вы еще не представили справку в санэпидемстанцию.",
    "Давайте сделаем это !        Нажмите любую клавишу.",
};

bool NoticeShown() {
  return Harness::Text(20, 9, 22) == kNotice[0] && Harness::Text(12, 10, 51) == kNotice[1] &&
         Harness::Text(12, 11, 51) == kNotice[2];
}

std::string Clock() {
  return Harness::Text(63, 1, 15);
}

// A world on day 1 as start-up leaves it, and a screen to come back to.
class DayCycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RandomSeed = 17;
    InitScenario();
    DailyUpdate();
    SetWindow(1, 1, 80, 25);
    SetColours(1, 15);
    ClearWindow();
    for (int row = 2; row <= 25; ++row) {
      MoveCursor(1, row);
      WriteText("карта " + std::to_string(row));
    }
  }
  void At(int minute) { World.clock.minute = minute; }
  Harness h;
};

}  // namespace

TEST_F(DayCycleTest, BeforeTwentyHundredNothingHappens) {
  At(1199);
  World.clock.dayEnded = 1;
  const ScreenBytes screen = Console.screen;
  const WorldState world = World;
  EndOfDayCheck(QuietWatcher());  // no key is read: the script is empty
  EXPECT_EQ(World.clock.dayEnded, 0);
  World.clock.dayEnded = 1;
  EXPECT_EQ(World, world);
  EXPECT_TRUE(Console.screen == screen);
  EXPECT_EQ(SavedScreenDepth(), 0);
}

TEST_F(DayCycleTest, FromTwentyHundredTheNoticeComesFirst) {
  At(1200);
  EXPECT_THROW(EndOfDayCheck(QuietWatcher()), ScriptEnded);
  EXPECT_TRUE(NoticeShown());
  EXPECT_EQ(Harness::Attr(10, 8), 0x0E);  // the cleared notice area, columns 10-70, rows 8-12
  EXPECT_EQ(Harness::Attr(70, 12), 0x0E);
  EXPECT_EQ(Harness::Attr(71, 12), 0x71);
  EXPECT_EQ(Harness::Text(1, 8, 9), "карта 8  ");
  EXPECT_EQ(World.clock.day, 1) << "the report and the new day wait for the key";
}

TEST_F(DayCycleTest, AfterTheKeyTheNextDayStartsAtSevenAndTheMapIsBack) {
  h.Keys("Space " + kReportKeys);
  At(1300);  // an action may carry the clock well past 20:00
  const std::int32_t seed = RandomSeed;
  EndOfDayCheck(QuietWatcher());
  EXPECT_EQ(World.clock.day, 2);
  EXPECT_EQ(World.clock.minute, 420);
  EXPECT_EQ(World.clock.dayEnded, 1);
  EXPECT_NE(RandomSeed, seed) << "the daily update draws the new day";
  EXPECT_EQ(Harness::Text(1, 9, 8), "карта 9 ");
  EXPECT_EQ(Clock(), " 2 Июня    7: 0");
  EXPECT_EQ(SavedScreenDepth(), 0);
}

TEST_F(DayCycleTest, AReportFiledByChoiceShowsNoNotice) {
  h.Keys(kReportKeys);
  At(1222);
  EndOfDayCheck(QuietWatcher());  // only the report reads keys
  EXPECT_EQ(World.clock.day, 2);
  EXPECT_EQ(World.clock.minute, 420);
  EXPECT_EQ(World.clock.dayEnded, 1);
  EXPECT_FALSE(NoticeShown());
}

TEST_F(DayCycleTest, TheNoticeReadsOneByteSoAnExtendedKeyLeavesItsCode) {
  h.Keys("Down");
  At(1200);
  EXPECT_THROW(EndOfDayCheck(QuietWatcher()), ScriptEnded);
  // The report's first chooser read the code that was left and took it for a plain key.
  EXPECT_FALSE(Console.pendingCode);
  EXPECT_EQ(World.clock.day, 1);
}

TEST_F(DayCycleTest, BreakLengths) {
  const struct {
    const char* keys;
    int choice, minutes;
  } cases[] = {
      {"Enter Enter", 1, 15},           {"Enter Right Enter", 2, 30},
      {"Enter Right*2 Enter", 3, 60},   {"Enter Right*3 Enter", 4, 120},
      {"Esc Enter Left Enter", 5, 240},  // Esc does not leave the first menu; Left wraps
  };
  for (const auto& c : cases) {
    h.Keys(c.keys);
    At(600);
    TakeBreak(QuietWatcher());
    EXPECT_EQ(MenuChoice, 1) << c.keys;
    EXPECT_EQ(BreakChoice, c.choice) << c.keys;
    EXPECT_EQ(World.clock.minute, 600 + c.minutes) << c.keys;
    EXPECT_EQ(World.clock.day, 1) << c.keys;
    EXPECT_EQ(SavedScreenDepth(), 0);
  }
}

TEST_F(DayCycleTest, AFourHourBreakAtNineteenHundredShowsTwentyThreeHours) {
  h.Keys("Enter Left Enter");
  At(1140);
  TakeBreak(QuietWatcher());
  EXPECT_EQ(World.clock.minute, 1380);
  EXPECT_EQ(World.clock.day, 1) << "the break itself does not close the day";
  EXPECT_EQ(Clock(), " 1 Июня   23: 0");
  EXPECT_EQ(Harness::Text(1, 7, 8), "карта 7 ");
}

TEST_F(DayCycleTest, TheBreakMenus) {
  At(600);
  EXPECT_THROW(TakeBreak(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(Harness::Text(14, 6, 26), "╔ВЫ ПРЕРЫВАЕТЕ СВОЮ РАБОТУ");
  EXPECT_EQ(Harness::Text(15, 7, 18), "На некоторое время");
  EXPECT_EQ(Harness::Text(15, 8, 9), "До завтра");
  EXPECT_EQ(Harness::Text(70, 9, 1), "╝");

  Harness again("Enter Right");
  SetUp();
  EXPECT_THROW(TakeBreak(QuietWatcher()), ScriptEnded);
  // The lengths share the 55 inner columns of the frame from column 16 to 72: 11 each.
  EXPECT_EQ(Harness::Text(16, 9, 57), "║15 минут   30 минут   1 час      2 часа     4 часа     ║");
  EXPECT_EQ(Harness::Attr(27, 9), 0x30);
  EXPECT_EQ(Harness::Attr(28, 9), 0x1F);
  EXPECT_EQ(Harness::Attr(37, 9), 0x30);
}

TEST_F(DayCycleTest, UntilTomorrowAlwaysShowsTheNotice) {
  At(425);
  h.Keys("Down Enter");
  EXPECT_THROW(TakeBreak(QuietWatcher()), ScriptEnded);
  EXPECT_TRUE(NoticeShown());
  EXPECT_EQ(World.clock.minute, 1200);

  Harness again("Down Enter Space " + kReportKeys);
  SetUp();
  At(425);
  TakeBreak(QuietWatcher());
  EXPECT_EQ(MenuChoice, 2);
  EXPECT_EQ(World.clock.day, 2);
  EXPECT_EQ(World.clock.minute, 420);
  EXPECT_EQ(Clock(), " 2 Июня    7: 0");
  EXPECT_EQ(Harness::Text(1, 8, 8), "карта 8 ");
  EXPECT_EQ(SavedScreenDepth(), 0);
}

TEST(TimeCharging, AMenuLeftWithoutAnActionCostsFiveMinutes) {
  Harness h;
  World.clock.minute = 600;
  World.timeCharged = 1;
  ClearTimeCharged();
  ChargeIdleMenu();
  EXPECT_EQ(World.clock.minute, 605);

  ClearTimeCharged();
  ChargeTime(15);
  ChargeTime(15);
  ChargeIdleMenu();
  EXPECT_EQ(World.clock.minute, 635);
  EXPECT_EQ(World.timeCharged, 1);
}

TEST(DayCycleGame, ReportNowGoesStraightToTheNextMorning) {
  Harness h(kStartUpKeys + "Right*2 Enter Esc x " + kReportNow);
  EXPECT_EQ(h.RunGame(3), -1);  // the script ran out where the loop waits after the action
  EXPECT_EQ(World.clock.day, 2);
  EXPECT_EQ(World.clock.minute, 420);
  EXPECT_EQ(World.clock.dayEnded, 1);
  EXPECT_FALSE(NoticeShown());
  EXPECT_EQ(Clock(), " 2 Июня    7: 0");
}

TEST(DayCycleGame, BreaksUntilTwentyThreeHoursThenTheNextChoiceClosesTheDay) {
  std::string script = kStartUpKeys;
  for (int i = 0; i < 4; ++i) script += kFourHourBreak;
  {
    Harness h(script);
    h.RunGame(3);
    EXPECT_EQ(World.clock.day, 1);
    EXPECT_EQ(World.clock.minute, 1380);
    // The main menu is up again with the clock at 23 hours and 0 minutes.
    EXPECT_EQ(Clock(), " 1 Июня   23: 0");
    EXPECT_EQ(Harness::Text(1, 1, 10), " Что Вы на");
  }
  {
    // A fifth break: the day closes first (notice, key), and the break opens at 07:00.
    Harness h(script + "Right*8 Enter");
    h.RunGame(3);
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(World.clock.day, 1);
  }
  {
    Harness h(script + "Right*8 Enter Space " + kReportKeys);
    h.RunGame(3);
    EXPECT_EQ(World.clock.day, 2);
    EXPECT_EQ(World.clock.minute, 420);
    EXPECT_EQ(Harness::Text(15, 6, 25), "ВЫ ПРЕРЫВАЕТЕ СВОЮ РАБОТУ");
    EXPECT_EQ(Clock(), " 2 Июня    7: 0");
  }
}

TEST(DayCycleGame, UntilTomorrowFromTheMainMenu) {
  Harness h(kStartUpKeys + "Right*8 Enter Down Enter Space " + kReportKeys);
  EXPECT_EQ(h.RunGame(3), -1);
  EXPECT_EQ(World.clock.day, 2);
  EXPECT_EQ(World.clock.minute, 420);
  EXPECT_EQ(Clock(), " 2 Июня    7: 0");
}
