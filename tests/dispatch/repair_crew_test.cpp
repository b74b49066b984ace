#include "dispatch/repair_crew.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/text_window.h"
#include "encoding/cp866.h"
#include "run/game_watcher.h"
#include "run/selections.h"
#include "tests/support/harness.h"
#include "world/predicates.h"
#include "world/random_real.h"
#include "world/rounding.h"
#include "world/world_state.h"

namespace {

// Arrow keys from the map cursor's starting cell (34, 12) to station s, then Enter.
std::string PickStation(int s) {
  const ControlStation& st = World.stations[s];
  return MapPathToPoint(static_cast<int>(st.x), static_cast<int>(st.y)) + "Enter ";
}

// A wrong pick and the key that closes its notice.
std::string WrongPick(int s) {
  return PickStation(s) + "Space ";
}

constexpr int kLifetime = 4321;

void Working(int s) {
  ControlStation& st = World.stations[s];
  st.workFrom = -1440;
  st.failAt = 3000;
  st.repairedAt = kNeverRepaired;
  st.nextFailAt = kNeverRepaired + kLifetime;
}

void Faulty(int s) {
  Working(s);
  World.stations[s].failAt = 400;
}

void CrewBusyAt(int s) {
  World.crew.station = s;
  World.crew.busyUntil = 1300;
  World.stations[s].repairedAt = 1300;
}

// The text stands on the screen from this cell.
bool Shows(int column, int row, const std::string& text) {
  return Harness::Text(column, row, TextLength(text)) == text;
}

// A message box's title sits on the top line of its frame.
bool ShowsBoxTitle(const std::string& title) {
  return Harness::Row(10).find("  " + title + "  ") != std::string::npos;
}

// A seed whose next draw gives a repair of this many minutes.
std::int32_t SeedGivingRepair(int minutes) {
  for (std::int32_t seed = 0; seed < 32768; ++seed) {
    RandomSeed = seed;
    if (RoundToInt(360 * RandomReal()) == minutes) return seed;
  }
  ADD_FAILURE() << "no seed gives " << minutes;
  return 0;
}

class RepairCrewTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // Day one with every station working and the crew never sent.
  static void Reset() {
    Harness::StartDayOne(7);
    for (int s = 1; s <= kStationCount; ++s) Working(s);
    World.crew = {};
  }
  static void At(int minute) { World.clock.minute = minute; }
  void Play(const std::string& keys) {
    h.Keys(keys);
    DispatchRepairCrew(QuietWatcher());
    EXPECT_EQ(h.terminal().KeysLeft(), 0u) << keys;
    EXPECT_EQ(SavedScreenDepth(), 0) << keys;
  }
  Harness h;
};

}  // namespace

TEST_F(RepairCrewTest, RefusalsComeInTheirOrderAndCostFiveMinutes) {
  const struct {
    const char* what;
    bool faulty, busy;
    int minute;
    std::string title;  // of a message box; the busy notice has none
    std::string text;
  } cases[] = {
      {"all working wins over busy and late", false, true, 1100,
       "Бригаду направлять не нужно:", "Все ССК исправны."},
      {"all working", false, false, 600, "Бригаду направлять не нужно:", "Все ССК исправны."},
      {"busy wins over late", true, true, 1100, "", "             Н Е В О З М О Ж Н О "},
      {"late", true, false, 1021, "Бригаду направить невозможно:", "ее рабочий день завершен."},
  };
  const auto prepare = [](const auto& c) {
    Reset();
    if (c.faulty) Faulty(2);
    if (c.busy) CrewBusyAt(4);
    At(c.minute);
  };
  for (const auto& c : cases) {
    {
      Harness look;
      prepare(c);
      EXPECT_THROW(DispatchRepairCrew(QuietWatcher()), ScriptEnded);
      if (c.title.empty()) {
        EXPECT_TRUE(Shows(14, 11, c.text)) << c.what;
      } else {
        EXPECT_TRUE(ShowsBoxTitle(c.title)) << c.what;
        EXPECT_TRUE(Shows(7, 11, c.text)) << c.what;
      }
    }
    Harness play;
    prepare(c);
    const WorldState before = World;
    const std::int32_t seed = RandomSeed;
    play.Keys("Space");
    DispatchRepairCrew(QuietWatcher());
    EXPECT_EQ(play.terminal().KeysLeft(), 0u) << c.what;
    EXPECT_EQ(SavedScreenDepth(), 0) << c.what;
    EXPECT_EQ(World.clock.minute, c.minute + 5) << c.what;
    World.clock = before.clock;
    EXPECT_EQ(World, before) << c.what << ": only the clock moves";
    EXPECT_EQ(RandomSeed, seed) << c.what << ": nothing is drawn";
  }
}

TEST_F(RepairCrewTest, TheBusyNoticeNamesTheCrewsStation) {
  Faulty(2);
  CrewBusyAt(3);
  At(600);
  const ScreenBytes before = Console.screen;
  EXPECT_THROW(DispatchRepairCrew(QuietWatcher()), ScriptEnded);
  EXPECT_TRUE(Shows(14, 9, std::string(57, ' ')));
  EXPECT_TRUE(Shows(14, 10, "      И З В И Н И Т Е, направить ремонтную бригаду"));
  EXPECT_TRUE(Shows(14, 11, "             Н Е В О З М О Ж Н О "));
  EXPECT_TRUE(Shows(14, 12, "      Она занята на станции номер   3 ."));
  EXPECT_TRUE(Shows(14, 13, std::string(57, ' ')));
  EXPECT_TRUE(Shows(14, 14, "      Новое задание ей можно дать только после"));
  EXPECT_TRUE(Shows(14, 15, "      завершения работ на ней."));
  EXPECT_TRUE(Shows(14, 16, std::string(57, ' ')));
  EXPECT_EQ(Harness::Attr(14, 9), 0x0E);
  EXPECT_EQ(Harness::Attr(70, 16), 0x0E);
  // Around the window the map is untouched.
  const auto cell = [&before](int column, int row) {
    return before[static_cast<std::size_t>(2 * (80 * (row - 1) + column - 1) + 1)];
  };
  EXPECT_EQ(Harness::Attr(13, 9), cell(13, 9));
  EXPECT_EQ(Harness::Attr(71, 16), cell(71, 16));
  EXPECT_EQ(Harness::Attr(14, 17), cell(14, 17));
  EXPECT_EQ(Harness::Attr(14, 8), cell(14, 8));
}

TEST_F(RepairCrewTest, SeventeenHundredIsTheLatestDispatch) {
  for (const int minute : {1020, 1021}) {
    Reset();
    Faulty(3);
    At(minute);
    const bool sent = minute == 1020;
    Play(sent ? PickStation(3) + "Space" : "Space");
    EXPECT_EQ(World.crew.station, sent ? 3 : 0) << minute;
    EXPECT_EQ(World.clock.minute, minute + (sent ? 15 : 5)) << minute;
  }
}

TEST_F(RepairCrewTest, WrongPicksCostFiveEachAndTheDrawComesAtTheAdvancedMinute) {
  Faulty(3);
  At(600);
  RandomSeed = SeedGivingRepair(120);
  Play(WrongPick(1) + WrongPick(2) + PickStation(3) + "Space");
  EXPECT_EQ(World.clock.minute, 625);
  EXPECT_EQ(World.crew.station, 3);
  EXPECT_EQ(World.crew.busyUntil, 610 + 120);
  EXPECT_EQ(World.stations[3].repairedAt, 730);
}

TEST_F(RepairCrewTest, AStationThatBreaksDuringTheWrongPicksCanBePickedThen) {
  Faulty(3);
  World.stations[2].failAt = 605;
  At(600);
  Play(WrongPick(2) + PickStation(2) + "Space");
  EXPECT_EQ(World.crew.station, 2);
  EXPECT_EQ(World.clock.minute, 620);
}

TEST_F(RepairCrewTest, WrongPicksPastSeventeenHundredDoNotStopTheDispatch) {
  Faulty(3);
  At(1015);
  RandomSeed = SeedGivingRepair(50);
  Play(WrongPick(4) + WrongPick(4) + PickStation(3) + "Space");
  EXPECT_EQ(World.crew.station, 3);
  // The pick leaves the cursor's map point where every pick does.
  EXPECT_EQ(CursorX, static_cast<int>(World.stations[3].x));
  EXPECT_EQ(CursorY, static_cast<int>(World.stations[3].y));
  EXPECT_EQ(World.crew.busyUntil, 1025 + 50);
  EXPECT_EQ(World.clock.minute, 1040);
}

TEST_F(RepairCrewTest, TheRepairMovesTheStationsScheduleWithIt) {
  const struct {
    int minute, repair;
    std::int32_t repairedAt;  // before the dispatch
    int lifetime;             // from the repair to the next breakdown
  } cases[] = {
      {800, 100, kNeverRepaired, kLifetime},
      {600, 200, kNeverRepaired - 3 * 1440, 2000},  // left unrepaired for three days
      {600, 0, kNeverRepaired, 6000},               // a draw of nothing: working again at once
  };
  for (const auto& c : cases) {
    Reset();
    Faulty(3);
    World.stations[3].repairedAt = c.repairedAt;
    World.stations[3].nextFailAt = c.repairedAt + c.lifetime;
    At(c.minute);
    RandomSeed = SeedGivingRepair(c.repair);
    Play(PickStation(3) + "Space");
    const int end = c.minute + c.repair;
    EXPECT_EQ(World.crew.busyUntil, end) << c.minute;
    EXPECT_EQ(World.stations[3].repairedAt, end) << c.minute;
    EXPECT_EQ(World.stations[3].nextFailAt, end + c.lifetime) << c.minute;
    EXPECT_FALSE(CrewFree(end)) << c.minute;
    EXPECT_TRUE(CrewFree(end + 1)) << c.minute;
    EXPECT_TRUE(StationWorking(3, end)) << c.minute;
    if (c.repair > 0) {
      EXPECT_FALSE(StationWorking(3, end - 1)) << c.minute;
    }
  }
}

TEST_F(RepairCrewTest, ThePickIsMadeOnTheMapAsItStands) {
  Faulty(3);
  At(600);
  // A mark on the map: the operation must not draw the map afresh.
  PutCell(40, 15, 'X', 0x4F);
  EXPECT_THROW(DispatchRepairCrew(QuietWatcher()), ScriptEnded);
  EXPECT_TRUE(Shows(40, 15, "X"));
  EXPECT_TRUE(Shows(1, 24, "Укажите курсором неисправную ССК"));
  EXPECT_EQ(Harness::Attr(1, 24), 0x0E);
}

TEST_F(RepairCrewTest, AWrongPickIsToldOffAndTheClockMovesOn) {
  Faulty(3);
  At(600);
  h.Keys(PickStation(1));
  EXPECT_THROW(DispatchRepairCrew(QuietWatcher()), ScriptEnded);
  EXPECT_TRUE(ShowsBoxTitle("Вы невнимательны:"));
  EXPECT_TRUE(Shows(7, 11, "указанная Вами ССК исправна !"));
  EXPECT_TRUE(Shows(1, 24, std::string(80, ' '))) << "the prompt is gone";

  Harness again(PickStation(1) + "Space");
  Reset();
  Faulty(3);
  At(600);
  EXPECT_THROW(DispatchRepairCrew(QuietWatcher()), ScriptEnded);
  EXPECT_TRUE(Shows(63, 1, " 1 Июня   10: 5"));
  EXPECT_TRUE(Shows(1, 24, "Укажите курсором неисправную ССК")) << "and the trainee picks again";
}

TEST_F(RepairCrewTest, ASentCrewLeavesTheScreenAsItWasFound) {
  Faulty(3);
  At(600);
  h.Keys(PickStation(3));
  EXPECT_THROW(DispatchRepairCrew(QuietWatcher()), ScriptEnded);
  EXPECT_TRUE(Shows(7, 11, "Бригада направлена на указанную Вами ССК"));
  EXPECT_EQ(World.crew.station, 0) << "the crew goes once the notice is read";

  Harness again(PickStation(3) + "Space");
  Reset();
  Faulty(3);
  At(600);
  const ScreenBytes before = Console.screen;
  DispatchRepairCrew(QuietWatcher());
  EXPECT_EQ(SavedScreenDepth(), 0);
  EXPECT_TRUE(std::equal(before.begin() + 160, before.end(), Console.screen.begin() + 160))
      << "everything under the clock line is as before";
  EXPECT_TRUE(Shows(63, 1, " 1 Июня   10:15"));
}
