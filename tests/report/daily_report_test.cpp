/*
 * Runs DailyReport on scripted keys against a world set up from seed 3 and checks what it leaves
 * on the screen and in the shared state. When the keys run out the report throws ScriptEnded, so a
 * script cut short freezes the report at the chosen wait, and the screen can be read there. The
 * tests build the harness first, then set the world, then run the report. The last two go in from
 * outside, through EndOfDayCheck and RunGame, to check the map, the clock and the averaging of
 * grades over two days.
 */
#include "report/daily_report.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/status_clock.h"
#include "console/text_window.h"
#include "frame/day_cycle.h"
#include "platform/data_files.h"
#include "platform/fatal.h"
#include "run/game_watcher.h"
#include "run/selections.h"
#include "tests/report/report_test_support.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace {

// The report's keys up to the wait that ends item n (1..5), the first option everywhere.
const char* const kKeysToItemEnd[6] = {
    "",
    "Enter*6 ",
    "Enter*6 Space Enter ",
    "Enter*6 Space Enter Space Enter ",
    "Enter*6 Space Enter Space Enter Space Enter Space ",
    "Enter*6 Space Enter Space Enter Space Enter Space Space Enter Enter ",
};

// One step of the random generator, so that a test can tell exactly one draw from none: seed 0
// gives 6925. The largest seed, 32767, gives a sum of 428500984, which still fits in 32 bits.
std::int32_t NextSeed(std::int32_t seed) {
  return (seed * 13077 + 6925) % 32768;
}

// Day 1 of seed 3 with the city's air known everywhere: only source 1 emits, above two MPC
// wherever it runs at multiplier 1, and every enterprise within its MPE all day, no accidents.
void KnownDay() {
  Harness::StartDayOne(3);
  StillAirEverywhere();
  // Comes after the still air because the emission is scaled by the dispersion at the city's
  // centre. Level 3 leaves a wide margin over two MPC, so slight unevenness of the patch cannot
  // change a point's class.
  OnlySourceOneEmits(3);
  for (int k = 1; k <= kSourceCount; ++k) {
    // Equal regimes make every scan of the day see the same air, whatever minute it looks at.
    SetRegimes(k, 1, 1, 1, 1);
    World.sources[k].accidentStart = kNoAccident;
    World.sources[k].accidentEnd = kNoAccident;
  }
}

// The fallback text contains none of the fragments searched for, so a report that ends without a
// fatal error fails the caller's check.
std::string FatalMessage() {
  try {
    DailyReport(QuietWatcher());
  } catch (const FatalError& e) {
    return e.what();
  }
  return "(no fatal error)";
}

}  // namespace

TEST(DailyReport, GivesBackTheScreenTheSavedScreensAndTheWorld) {
  Harness h(kReportKeys);
  Harness::StartDayOne(3);
  SetWindow(10, 8, 70, 12);  // as the end-of-day notice leaves them
  SetColours(14, 0);
  // Puts one screen on the stack before the report starts. A depth of 1 at the end then shows that
  // the report removed its own saved screens and not its caller's.
  SaveScreen();
  const ScreenBytes screen = Console.screen;
  const TextWindow recorded = RecordedWindow;
  const WorldState world = World;
  DailyReport(QuietWatcher());
  EXPECT_EQ(SavedScreenDepth(), 1);
  EXPECT_TRUE(Console.screen == screen);
  EXPECT_EQ(RecordedWindow, recorded);
  EXPECT_EQ(CurrentAttribute(), 0x0E);
  // The report's scans leave the weather of the minutes they judged, so the weather is taken out
  // of the comparison and the rest must match exactly.
  World.weather = world.weather;
  EXPECT_EQ(World, world) << "the regimes borrowed by the last item are back";
  EXPECT_EQ(MenuChoice2, 1);
  EXPECT_EQ(h.terminal().KeysLeft(), 0u) << "every key was read";
}

TEST(DailyReport, TheOpeningIsTheBackgroundWithTheHeading) {
  Harness h;
  Harness::StartDayOne(3);
  World.clock.day = 7;
  EXPECT_THROW(DailyReport(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(Harness::Text(10, 5, 1), "╔");
  EXPECT_EQ(Harness::Text(60, 7, 1), "╝");
  EXPECT_EQ(Harness::Text(12, 6, 46), "СПРАВКА ОБ ЭКОЛОГИЧЕСКОЙ ОБСТАНОВКЕ ЗА  7 июня");
  EXPECT_EQ(Harness::Attr(12, 6), 0x1F);
  EXPECT_EQ(SavedScreenDepth(), 2) << "what lay under the report, and its background";
  EXPECT_EQ(Harness::Text(1, 8, 36), "                             ПУНКТ 1");
}

// The grade is the mean of five item percentages, with items 1 and 2 sharing one percentage.
// Calling the city normal gives (50 + 50 + 100 + 100 + 0) / 5 = 60, and naming a square gives (100
// + 100 + 100 + 100 + 0) / 5 = 80.
TEST(DailyReport, AKnownDayScoresAsItsTruth) {
  const struct {
    const char* worstSquare;
    const char* dayGrade;
  } cases[] = {
      // All six squares above two MPC all day: "НОРМА" loses item 2 and draws a square; naming
      // one (all tie) keeps it. The tomorrow item calls the square normal and loses both halves.
      {"Enter ", " 60.00"},
      {"Right*5 Enter ", " 80.00"},
  };
  for (const auto& c : cases) {
    // The last Space leaves item 5's score for the closing screen, where the script ends and both
    // grades can be read.
    Harness h(std::string("Enter*6 Space ") + c.worstSquare +
              "Space Enter Space Enter Space Space Enter Enter Space");
    KnownDay();
    EXPECT_THROW(DailyReport(QuietWatcher()), ScriptEnded);
    EXPECT_EQ(Harness::Text(12, 10, 46),
              " ВАША ОЦЕНКА ЗА ПРОШЕДШИЙ РАБОЧИЙ ДЕНЬ  " + std::string(c.dayGrade))
        << c.worstSquare;
    // After the first day the mean over all days equals that day's grade.
    EXPECT_EQ(Harness::Text(12, 11, 46),
              " А ЗА  В С Е  ПРЕДЫДУЩИЕ  ДНИ           " + std::string(c.dayGrade));
    EXPECT_EQ(Harness::Text(12, 12, 57),
              " Отдохните и начните новый трудовой день. ЖЕЛАЮ УДАЧИ !  ");
    EXPECT_EQ(Harness::Attr(12, 10), 0x1F);
  }
}

TEST(DailyReport, ItemOneTableAndScore) {
  // The first option says "exceeded" for each square. All 50 points are above two MPC, so the
  // table shows 100 per cent in its last row and the answers lose nothing.
  Harness h(kKeysToItemEnd[1]);
  KnownDay();
  EXPECT_THROW(DailyReport(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(Harness::Text(2, 19, 73),
            "        НОРМА         0         0         0         0         0"
            "         0");
  EXPECT_EQ(Harness::Text(2, 21, 73),
            "   ВЫШЕ 2 ПДК       100       100       100       100       100"
            "       100");
  EXPECT_EQ(Harness::Text(2, 25, 78),
            "В итоге за первый ответ ВЫ получаете балл        6.00          (максимум - 6 )");
  // 0x8E is yellow on black, 0x0E, with the blink bit 0x80 added.
  for (int x = 45; x <= 54; ++x) EXPECT_EQ(Harness::Attr(x, 25), 0x8E) << "the score blinks";
  EXPECT_EQ(Harness::Attr(44, 25), 0x0E);
  EXPECT_EQ(Harness::Row(23), std::string(80, ' ')) << "the counters are gone";
}

TEST(DailyReport, TheSquareIsDrawnOnlyAfterTheCityWasCalledNormal) {
  {
    Harness h(kKeysToItemEnd[2]);
    Harness::StartDayOne(3);
    // A fixed seed makes the draw predictable, and the seed staying at 0 proves that no draw was
    // made.
    RandomSeed = 0;
    EXPECT_THROW(DailyReport(QuietWatcher()), ScriptEnded);
    EXPECT_EQ(RandomSeed, 0) << "item 2 has been answered \"НОРМА\", nothing drawn yet";
    h.Keys("Space");
    EXPECT_THROW(DailyReport(QuietWatcher()), ScriptEnded);
  }
  {
    // The draw comes when item 3 opens: 6925 / 32768 = 0.21 picks square B.
    Harness h(std::string(kKeysToItemEnd[2]) + "Space");
    Harness::StartDayOne(3);
    RandomSeed = 0;
    EXPECT_THROW(DailyReport(QuietWatcher()), ScriptEnded);
    EXPECT_EQ(RandomSeed, NextSeed(0));
    EXPECT_EQ(Harness::Text(2, 9, 14), "В квадрате  B ");
  }
  {
    // Three steps right of "НОРМА" is the fourth option, square C.
    Harness h(std::string("Enter*6 Space Right*3 Enter Space"));
    Harness::StartDayOne(3);
    RandomSeed = 0;
    EXPECT_THROW(DailyReport(QuietWatcher()), ScriptEnded);
    EXPECT_EQ(RandomSeed, 0) << "a named square draws nothing";
    EXPECT_EQ(Harness::Text(2, 9, 14), "В квадрате  C ");
  }
}

TEST(DailyReport, TheLastItemsBoxScrollsTheScreenAndTheSquaresFiguresStandInIt) {
  // The first options call tomorrow's square normal under both emission assumptions, while all its
  // points are above two MPC. Each half therefore scores 1 - 50/50 = 0.
  Harness h(kKeysToItemEnd[5]);
  KnownDay();
  EXPECT_THROW(DailyReport(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(Harness::Text(10, 4, 1), "╔") << "the heading moved up a row";
  EXPECT_EQ(Harness::Text(1, 16, 1), "┌");
  EXPECT_EQ(Harness::Text(80, 24, 1), "┘");
  EXPECT_EQ(Harness::Row(25), std::string(80, ' '));
  EXPECT_EQ(Harness::Attr(1, 25), 0x0E);
  EXPECT_EQ(Harness::Text(2, 21, 58), "СВЫШЕ ДВУХ ПДК           100                           100");
  EXPECT_EQ(Harness::Text(2, 22, 72),
            " За этот ответ Вы получаете балл        0.00              (максимум 10) ");
  EXPECT_EQ(Harness::Text(2, 23, 54), "За все ответы Вы набрали   60.0% от максимальной суммы");
}

TEST(DailyReport, TheEnterprisesAnswerIsKeptInTheSharedChoice) {
  // The third option of item 4 asks about each enterprise in turn, hence Enter*15. The first
  // answer, no accident, is true for all of them on the known day and earns the full 12. Four
  // items then give (50 + 50 + 100 + 100) / 4 = 75 per cent.
  Harness h("Enter*6 Space Enter Space Enter Space Down*2 Enter Enter*15");
  KnownDay();
  EXPECT_THROW(DailyReport(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(MenuChoice2, 3);
  EXPECT_EQ(Harness::Text(10, 20, 21), "А  ЭТО  РЕАЛЬНО  БЫЛО");
  EXPECT_EQ(Harness::Text(3, 21, 76),
            "За ответ Вы получаете балл       12.00                (максимальный балл 12)");
  EXPECT_EQ(Harness::Text(10, 24, 61),
            "За 4 ответа Вы набрали   75.0% от максимально возможной суммы");
}

TEST(DailyReport, AMissingOrShortBackgroundEndsTheGameNamingTheFile) {
  Harness h(kReportKeys);
  Harness::StartDayOne(3);
  // The empty folder becomes the only data directory, so the background cannot be found anywhere
  // else.
  TempFolder data;
  SetDataDirectories({data.path()});
  EXPECT_NE(FatalMessage().find("\"fone.tmp\" not found"), std::string::npos);
  // The file is now found, so the complaint changes from its absence to its size.
  data.Write("fone.tmp", std::string(4003, ' '));
  EXPECT_NE(FatalMessage().find(data.File("fone.tmp") + " is 4003 bytes"), std::string::npos);
}

TEST(DailyReport, GoldenScreens) {
  {
    Harness h(kKeysToItemEnd[1]);
    // The golden screens use the ordinary weather and emissions of seed 3, not the evened-out
    // known day.
    Harness::StartDayOne(3);
    EXPECT_THROW(DailyReport(QuietWatcher()), ScriptEnded);
    ExpectGoldenScreen("report_past_night");
  }
  {
    Harness h(std::string(kKeysToItemEnd[5]) + "Space");
    Harness::StartDayOne(3);
    EXPECT_THROW(DailyReport(QuietWatcher()), ScriptEnded);
    ExpectGoldenScreen("report_closing");
  }
}

TEST(DailyReportDayEnd, TheMapAndTheClockComeBackAfterTheReport) {
  Harness h(kReportKeys);
  Harness::StartDayOne(3);
  MainMenuItem = 8;
  ShowGameMap();
  ShowClock();
  const ScreenBytes before = Console.screen;
  // Moves the clock to the minute at which EndOfDayCheck runs the report.
  World.clock.minute = kReportByChoiceMinute;
  EndOfDayCheck(QuietWatcher());
  EXPECT_EQ(SavedScreenDepth(), 0);
  EXPECT_EQ(World.clock.day, 2);
  EXPECT_EQ(Harness::Text(63, 1, 15), " 2 Июня    7: 0");
  // Every cell but the clock's (columns 63-77 of row 1) is as it was.
  for (std::size_t i = 0; i < before.size(); ++i) {
    // A cell takes two bytes and a row 160, so column 63 starts at byte 124 and column 77 ends at
    // byte 153.
    if (i >= 2 * 62 && i < 2 * 77) continue;
    ASSERT_EQ(Console.screen[i], before[i]) << "cell " << i / 2 % 80 + 1 << ", " << i / 160 + 1;
  }
}

TEST(DailyReportDayEnd, TwoDaysThroughTheMainMenuAndTheMeanOfTheirGrades) {
  const std::string dayEnd = "Right*7 Enter " + kReportKeys + "x ";
  std::string firstGrade;
  {
    // Up to the first closing screen.
    Harness h(kStartUpKeys + "Right*7 Enter " + kKeysToItemEnd[5] + "Space");
    EXPECT_EQ(h.RunGame(3), -1);
    // The grade line starts at column 12 and is 46 wide, so its last six cells, 52 to 57, hold the
    // number.
    firstGrade = Harness::Text(52, 10, 6);
    EXPECT_EQ(Harness::Text(52, 11, 6), firstGrade) << "the mean of one day is that day";
  }
  {
    // The same seed and first-day answers replay the first day, so firstGrade from the run above
    // also holds here.
    Harness h(kStartUpKeys + dayEnd + "Right*7 Enter " + kKeysToItemEnd[5] + "Space");
    EXPECT_EQ(h.RunGame(3), -1);
    EXPECT_EQ(Harness::Text(12, 6, 46), "СПРАВКА ОБ ЭКОЛОГИЧЕСКОЙ ОБСТАНОВКЕ ЗА  2 июня");
    // Parsing skips the blanks that pad the number on the left.
    const Real second = std::stod(Harness::Text(52, 10, 6));
    const Real mean = std::stod(Harness::Text(52, 11, 6));
    EXPECT_NEAR(mean, (std::stod(firstGrade) + second) / 2, 0.0051);
  }
  {
    Harness h(kStartUpKeys + dayEnd + "Right*7 Enter " + kReportKeys);
    EXPECT_EQ(h.RunGame(3), -1);
    EXPECT_EQ(World.clock.day, 3);
    EXPECT_EQ(SavedScreenDepth(), 0);
    EXPECT_EQ(Harness::Text(1, 1, 40), "ПРЕДСТАВИТЬ СПРАВКУ СЭС ОБ ЭКОЛОГИЧЕСКОЙ");
    EXPECT_EQ(Harness::Text(63, 1, 15), " 3 Июня    7: 0");
    EXPECT_EQ(Harness::Text(1, 3, 1), "╔") << "the map is back under the menu bar";
  }
}
