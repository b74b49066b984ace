/*
 * Tests the station, repair crew and mobile laboratory screens by writing times straight into
 * World and calling each screen directly. The rows sit on either side of the minute at which a
 * state changes, so they fix which end of each interval is inclusive. Each case starts a new day
 * first, because StartDayOne prepares the world that the case then alters. The screens are called
 * with no keys, so they stop in ScriptEnded with the box still open for ReadBox.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reference/reference_screens.h"
#include "tests/reference/info_box_reading.h"
#include "tests/support/harness.h"
#include "world/predicates.h"
#include "world/world_state.h"

namespace {

using Lines = std::vector<std::string>;

// A station is out from failAt up to, but not including, repairedAt: with 600 and 700 it is faulty
// at 600 and 699 and works again at 700.
void SetStation(int s, int workFrom, int failAt, int repairedAt) {
  ControlStation& station = World.stations[s];
  station.workFrom = workFrom;
  station.failAt = failAt;
  station.repairedAt = repairedAt;
}

// Every station working all day long.
void AllStationsWorking() {
  // Stations are numbered from 1. A failure at minute 5000 lies far beyond the minutes tested
  // here.
  for (int s = 1; s <= kStationCount; ++s) SetStation(s, 0, 5000, kNeverRepaired);
}

TEST(StationStateScreen, FollowsStationWorkingAroundTheBreakdownAndTheRepair) {
  const struct {
    int minute;
    int bottom;
    Lines lines;
  } cases[] = {
      {599, 13, {"         Все станции контроля", "       функционируют исправно."}},
      {600, 14, {"  В настоящий момент среди ССК неисправных  1.", "     Ее номер:    2", ""}},
      {699, 14, {"  В настоящий момент среди ССК неисправных  1.", "     Ее номер:    2", ""}},
      {700, 13, {"         Все станции контроля", "       функционируют исправно."}},
  };
  for (const auto& c : cases) {
    Harness h;
    Harness::StartDayOne();
    AllStationsWorking();
    // Must follow AllStationsWorking, which would overwrite it.
    SetStation(2, 0, 600, 700);
    World.clock.minute = c.minute;
    EXPECT_THROW(ShowStationState(), ScriptEnded);
    const ShownBox box = ReadBox(7, 10, 60);
    EXPECT_EQ(box.title, " СОСТОЯНИЕ ССК: ") << c.minute;
    // The box starts at row 10: two lines put its bottom at 13, and the faulty report's three, the
    // last one empty, at 14.
    EXPECT_EQ(box.bottom, c.bottom) << c.minute;
    EXPECT_EQ(box.lines, c.lines) << c.minute;
    // The screen also refreshes the working flag of each station, so the flags must agree with
    // StationWorking for the same minute.
    for (int s = 1; s <= kStationCount; ++s) {
      EXPECT_EQ(World.stations[s].working, StationWorking(s, c.minute) ? 1 : 0)
          << "station " << s << " at " << c.minute;
    }
  }
}

TEST(StationStateScreen, SeveralFaultyStationsAreListedInAscendingOrder) {
  Harness h;
  Harness::StartDayOne();
  AllStationsWorking();
  SetStation(4, 0, 500, kNeverRepaired);
  SetStation(2, 0, 420, kNeverRepaired);
  // By now both stations have failed and neither is repaired, which gives a count of 2 and the
  // plural wording.
  World.clock.minute = 600;
  EXPECT_THROW(ShowStationState(), ScriptEnded);
  EXPECT_EQ(ReadBox(7, 10, 60).lines, (Lines{"  В настоящий момент среди ССК неисправных  2.",
                                             "     Их номера:    2   4", ""}));
}

TEST(CrewLocationScreen, TheCrewWorksAtBusyUntilAndIsFreeAMinuteLater) {
  const struct {
    // Station 0 means no assignment: at minute 600 the crew is free even though busyUntil is still
    // 800.
    int station, minute;
    int bottom;
    Lines lines;
  } cases[] = {
      {0, 600, 13, {"Ремонтная бригада свободна."}},  // never sent
      {3, 799, 14, {"Ремонтная бригада выполняет работы ", "на станции с номером 3."}},
      {3, 800, 14, {"Ремонтная бригада выполняет работы ", "на станции с номером 3."}},
      {3, 801, 13, {"Ремонтная бригада свободна."}},
  };
  for (const auto& c : cases) {
    Harness h;
    Harness::StartDayOne();
    World.crew.station = c.station;
    World.crew.busyUntil = 800;
    World.clock.minute = c.minute;
    EXPECT_THROW(ShowCrewLocation(), ScriptEnded);
    const ShownBox box = ReadBox(7, 11, 60);
    EXPECT_EQ(box.title, "МЕСТОНАХОЖДЕНИЕ РЕМОНТНОЙ БРИГАДЫ:");
    EXPECT_EQ(box.bottom, c.bottom) << c.minute;
    EXPECT_EQ(box.lines, c.lines) << c.minute;
    // A one-line box, 11 + 1 + 1 = 13, is the "free" message, so its height stands for the answer
    // that CrewFree must match.
    EXPECT_EQ(box.bottom == 13, CrewFree(c.minute)) << "the screen agrees with the dispatch";
  }
}

const Lines kAtTheCentre = {"находится в центре управления."};
const Lines kOnTheWayOut = {"направлена для проведения анализов."};
const Lines kOnTheWayBack = {" возвращается в центр управления."};
const Lines kSampling = {"Проводит анализ воздуха в точке", "с координатами  5,12."};
// The longest of the texts; with its heading it takes five lines for one laboratory.
const Lines kWaitingForTheCall = {"находится на предприятии N: 7,",
                                  "но не может приступить к анализу выбросов",
                                  "ввиду отсутствия Вашего звонка ", "руководству предприятия."};
const Lines kAnalysing = {"Проводит анализ выбросов на", "предприятии N 7."};

TEST(LabLocationScreen, EachLabShowsTheFirstCaseThatHolds) {
  // Lab 1 sent to point (5, 12) at minute 600, or to enterprise 7 at minute 600; lab 2 stays in.
  const struct {
    // Task 0 leaves the laboratory as the day starts it, 1 sends it to a map point and 2 to an
    // enterprise. accepted matters during the stay at the enterprise, not on the way back.
    int task, accepted, minute;
    Lines where;
  } cases[] = {
      {0, 0, 650, kAtTheCentre},       {1, 0, 600, kOnTheWayOut},       {1, 0, 615, kOnTheWayOut},
      {1, 0, 616, kSampling},          {1, 0, 645, kSampling},          {1, 0, 646, kOnTheWayBack},
      {1, 0, 660, kOnTheWayBack},      {1, 0, 661, kAtTheCentre},       {2, 0, 630, kOnTheWayOut},
      {2, 0, 631, kWaitingForTheCall}, {2, 0, 810, kWaitingForTheCall}, {2, 1, 631, kAnalysing},
      {2, 1, 810, kAnalysing},         {2, 1, 811, kOnTheWayBack},      {2, 0, 840, kOnTheWayBack},
      {2, 0, 841, kAtTheCentre},
  };
  for (const auto& c : cases) {
    Harness h;
    Harness::StartDayOne();
    MobileLab& lab = World.labs[1];
    if (c.task == 1) {
      // The last three numbers are the final minutes of the way out, the work and the way back.
      // Each is inclusive: at 615 the laboratory is still travelling, at 616 it is sampling.
      lab = MobileLab{1, 5, 12, 0, 615, 645, 660};
    } else if (c.task == 2) {
      lab = MobileLab{2, 0, 0, 7, 630, 810, 840};
    }
    // Acceptance is stored with the enterprise rather than the laboratory, and it decides between
    // waiting and analysing.
    World.sources[7].labAccepted = c.accepted;
    World.clock.minute = c.minute;
    EXPECT_THROW(ShowLabLocation(), ScriptEnded);
    Lines expected = {"Передвижная станция N  1"};
    expected.insert(expected.end(), c.where.begin(), c.where.end());
    expected.push_back("Передвижная станция N  2");
    expected.insert(expected.end(), kAtTheCentre.begin(), kAtTheCentre.end());
    const ShownBox box = ReadBox(7, 12, 60);
    EXPECT_EQ(box.title, "МЕСТОНАХОЖДЕНИЕ ПСК:");
    EXPECT_EQ(box.lines, expected) << "task " << c.task << " at " << c.minute;
    // Top row, one row per line, then the bottom frame: a waiting laboratory 1 and an idle
    // laboratory 2 make seven lines, so the bottom is row 20.
    EXPECT_EQ(box.bottom, 12 + 1 + static_cast<int>(expected.size()));
  }
}

TEST(LabLocationScreen, TwoLabsAtWorkMakeTheTallestBox) {
  Harness h;
  Harness::StartDayOne();
  World.labs[1] = MobileLab{2, 0, 0, 7, 630, 810, 840};
  World.labs[2] = MobileLab{2, 0, 0, 7, 640, 820, 850};
  // Minute 700 is within both stays, 631 to 810 and 641 to 820, and no call was accepted, so both
  // show the waiting text: ten lines and a bottom at 12 + 10 + 1 = 23.
  World.clock.minute = 700;
  EXPECT_THROW(ShowLabLocation(), ScriptEnded);
  const ShownBox box = ReadBox(7, 12, 60);
  EXPECT_EQ(box.bottom, 23);
  EXPECT_EQ(box.lines.size(), 10u);
  // The first laboratory fills indices 0 to 4, so the second heading comes at 5.
  EXPECT_EQ(box.lines[5], "Передвижная станция N  2");
}

}  // namespace
