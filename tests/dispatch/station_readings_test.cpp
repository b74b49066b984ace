#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/text_window.h"
#include "dispatch/station_readings.h"
#include "run/selections.h"
#include "tests/support/harness.h"
#include "world/dispersion.h"
#include "world/world_state.h"

namespace {

// On this day at 10:00 all four stations work; station 1 lies outside every plume, and some of
// the others' readings are above their MPCs.
constexpr int kSeed = 1;
constexpr int kMinute = 600;

constexpr int kYellowCell = 0x0E;
constexpr int kRedCell = 0x04;

const std::string kAllStations = "Down Enter ";
// The cursor starts at column 34, row 12; station 2 stands at column 29, row 6.
const std::string kStationTwo = "Enter Left*5 Up*6 Enter ";

const char* const kNotice = "         СТАНЦИЯ НЕИСПРАВНА        ";

void StartDay() {
  Harness::StartDayOne(kSeed);
  World.clock.minute = kMinute;
}

Concentrations Truth(int s) {
  return ConcentrationAt(World.stations[s].x, World.stations[s].y, World.clock.minute);
}

// The truth as a mode-1 row shows it; none of this day's readings needs the display clamps.
std::string NumbersRow(const Concentrations& c) {
  std::string row;
  for (int j = 1; j <= kIngredientCount; ++j) row += " │ " + FormatReal(c[j], 7, 3) + "   ";
  return row;
}

void Broken(int s) {
  World.stations[s].failAt = World.clock.minute;
}

// Column of cell j's field in a row that starts at column first.
int FieldColumn(int first, int j) {
  return first + 13 * (j - 1) + 3;
}

// One station's row written on the blank row 24 from column 3.
std::string RowAt24(int s, int mode) {
  SetConsoleWindow(1, 1, 80, 25);
  MoveCursor(1, 24);
  ClearToEndOfLine();
  MoveCursor(3, 24);
  WriteStationRow(s, mode);
  return Harness::Text(3, 24, 65);
}

void ScaleEmissions(int j, Real factor) {
  for (int i = 1; i <= kSourceCount; ++i) World.sources[i].emission[j] *= factor;
}

std::string Clock() {
  return Harness::Text(63, 1, 15);
}

// The screen below the clock line while the operation waits after these keys.
std::vector<std::string> ScreenAfter(const std::string& keys) {
  Harness h(keys);
  StartDay();
  EXPECT_THROW(ShowStationReadings(), ScriptEnded);
  std::vector<std::string> rows = Harness::Rows();
  rows.erase(rows.begin());
  return rows;
}

}  // namespace

TEST(StationReadings, TimeCosts) {
  const struct {
    std::string keys;
    int cost;
  } cases[] = {
      {"Esc", 5},
      {kAllStations + "Esc Esc", 10},
      {kStationTwo + "Esc Esc", 10},
      {kAllStations + "Enter Space Down Enter Space Esc Esc", 40},
      {kStationTwo + "Enter Space Esc Esc", 20},
      // Once a table has been read, no menu of the visit charges for itself.
      {kAllStations + "Esc " + kAllStations + "Enter Space Esc Esc", 25},
      {kAllStations + "Enter Space Esc " + kStationTwo + "Esc Esc", 20},
      {kAllStations + "Esc " + kStationTwo + "Esc Esc", 15},
  };
  for (const auto& c : cases) {
    Harness h(c.keys);
    StartDay();
    ShowStationReadings();
    EXPECT_EQ(World.clock.minute, kMinute + c.cost) << c.keys;
    EXPECT_EQ(SavedScreenDepth(), 0) << c.keys;
  }
}

TEST(StationReadings, TheAllStationsTableShowsTheTruthAtTheStations) {
  Harness h(kAllStations + "Enter");
  StartDay();
  EXPECT_THROW(ShowStationReadings(), ScriptEnded);
  EXPECT_EQ(Harness::Text(6, 15, 67),
            " N | ОКСИД СЕРЫ | ДИОКС.АЗОТ | ОКСИД УГЛ. | НЕОРГ.ПЫЛЬ | АММИАК    ");
  std::string rule;
  for (int i = 0; i < 67; ++i) rule += "─";
  EXPECT_EQ(Harness::Text(6, 16, 68), rule + " ");
  for (int s = 1; s <= kStationCount; ++s) {
    const Concentrations c = Truth(s);
    const int row = 16 + s;
    EXPECT_EQ(Harness::Text(6, row, 68), " " + std::to_string(s) + NumbersRow(c) + " ") << s;
    for (int j = 1; j <= kIngredientCount; ++j) {
      const bool above = c[j] > World.ingredients[j].mpc;
      EXPECT_EQ(Harness::Attr(FieldColumn(8, j), row), above ? kRedCell : kYellowCell) << s << j;
      EXPECT_EQ(Harness::Attr(FieldColumn(8, j) - 2, row), kYellowCell);
    }
  }
  EXPECT_EQ(Harness::Text(5, 21, 1), "└");
  EXPECT_EQ(Harness::Text(74, 21, 1), "┘");
  EXPECT_EQ(Harness::Attr(74, 21), kYellowCell);
}

TEST(StationReadings, ABrokenStationShowsTheNoticeInItsRow) {
  Harness h(kAllStations + "Enter");
  StartDay();
  Broken(3);
  EXPECT_THROW(ShowStationReadings(), ScriptEnded);
  EXPECT_EQ(Harness::Text(6, 19, 37), std::string(" 3") + kNotice);
  for (int column = 8; column < 8 + 35; ++column) EXPECT_EQ(Harness::Attr(column, 19), kRedCell);
  EXPECT_EQ(Harness::Text(43, 19, 31), std::string(31, ' '));
  for (int s : {1, 2, 4}) EXPECT_EQ(Harness::Text(8, 16 + s, 3), " │ ") << s;
  ExpectGoldenScreen("station_table_all");
}

TEST(StationReadings, TheFaultNoticeFollowsTheStationsCycle) {
  Harness h;
  StartDay();
  const struct {
    int minute, repairedAt;
    bool working;
  } cases[] = {
      {599, kNeverRepaired, true},
      {600, kNeverRepaired, false},
      {649, 650, false},
      {650, 650, true},
  };
  for (const auto& c : cases) {
    World.stations[2].failAt = 600;
    World.stations[2].repairedAt = c.repairedAt;
    World.clock.minute = c.minute;
    for (int mode : {1, 2}) {
      const std::string row = RowAt24(2, mode);
      EXPECT_EQ(row.starts_with(" │ "), c.working) << c.minute << " " << mode;
      EXPECT_EQ(row.starts_with(kNotice), !c.working) << c.minute << " " << mode;
      EXPECT_EQ(CurrentAttribute(), kYellowCell);
    }
  }
}

TEST(StationReadings, AReadingEqualToTheMpcIsNotAboveIt) {
  Harness h;
  StartDay();
  const Concentrations c = Truth(3);
  for (int j = 1; j <= kIngredientCount; ++j) World.ingredients[j].mpc = c[j];
  EXPECT_EQ(RowAt24(3, 2), " │    НОРМА   │    НОРМА   │    НОРМА   │    НОРМА   │    НОРМА  ");
  for (int mode : {1, 2}) {
    RowAt24(3, mode);
    for (int j = 1; j <= kIngredientCount; ++j)
      EXPECT_EQ(Harness::Attr(FieldColumn(3, j), 24), kYellowCell) << mode << j;
  }
  for (int j = 1; j <= kIngredientCount; ++j)
    World.ingredients[j].mpc = std::nextafter(c[j], Real{0});
  EXPECT_EQ(RowAt24(3, 2), " │  ВЫШЕ ПДК  │  ВЫШЕ ПДК  │  ВЫШЕ ПДК  │  ВЫШЕ ПДК  │  ВЫШЕ ПДК ");
  for (int mode : {1, 2}) {
    RowAt24(3, mode);
    for (int j = 1; j <= kIngredientCount; ++j) {
      EXPECT_EQ(Harness::Attr(FieldColumn(3, j), 24), kRedCell) << mode << j;
      EXPECT_EQ(Harness::Attr(FieldColumn(3, j) - 2, 24), kYellowCell) << "the bar stays yellow";
    }
  }
}

TEST(StationReadings, DisplayedValuesAreClampedButColouredByTheTrueValue) {
  const struct {
    Real target, mpc;
    const char* field;
    int colour;
  } cases[] = {
      {0.0009, 0.5, "  0.000", kYellowCell}, {0.0009, 0.0005, "  0.000", kRedCell},
      {0.0011, 0.5, "  0.001", kYellowCell}, {99998.5, 1e6, "99998.500", kYellowCell},
      {2e5, 0.5, "99999.000", kRedCell},
  };
  for (const auto& c : cases) {
    Harness h;
    StartDay();
    // Ingredient 5 is the last cell, so a wide value pushes nothing after it.
    ScaleEmissions(5, c.target / Truth(3)[5]);
    World.ingredients[5].mpc = c.mpc;
    const std::string row = RowAt24(3, 1);
    const int column = FieldColumn(3, 5);
    const int width = static_cast<int>(std::string(c.field).size());
    EXPECT_EQ(Harness::Text(column, 24, width + 3), std::string(c.field) + "   ") << c.target;
    EXPECT_EQ(Harness::Attr(column, 24), c.colour) << c.target;
    EXPECT_EQ(Harness::Attr(column + width + 2, 24), c.colour) << "the blanks after the value";
  }
}

TEST(StationReadings, OneStationIsPickedOnTheMapWithThePrompt) {
  Harness h("Enter Left*5 Up*6");
  StartDay();
  const std::vector<std::string> map = Harness::Rows();
  EXPECT_THROW(ShowStationReadings(), ScriptEnded);
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(Harness::Row(row), map[row - 1]) << row;
  EXPECT_EQ(Harness::Text(1, 24, 59),
            "Укажите курсором станцию,показания которой Вы запрашиваете ");
  EXPECT_EQ(Harness::Attr(1, 24), kYellowCell);
  EXPECT_EQ(Harness::Attr(80, 24), kYellowCell);
}

TEST(StationReadings, TheOneStationTableHasOneRowUnderItsMenu) {
  Harness h(kStationTwo + "Down Enter");
  StartDay();
  EXPECT_THROW(ShowStationReadings(), ScriptEnded);
  EXPECT_EQ(CursorX, 14);
  EXPECT_EQ(CursorY, 17);
  // The menu after "Одной станции" stands on rows 8-11.
  EXPECT_EQ(Harness::Text(16, 8, 1), "╔");
  EXPECT_EQ(Harness::Text(51, 11, 1), "╝");
  EXPECT_EQ(Harness::Text(5, 14, 1), "┌");
  EXPECT_EQ(Harness::Text(74, 18, 1), "┘");
  const Concentrations c = Truth(2);
  std::string expected = " 2";
  for (int j = 1; j <= kIngredientCount; ++j)
    expected +=
        std::string(" │ ") + (c[j] > World.ingredients[j].mpc ? " ВЫШЕ ПДК " : "   НОРМА  ");
  EXPECT_EQ(Harness::Text(6, 17, 67), expected);
  EXPECT_EQ(Harness::Text(6, 18, 1), "─") << "the bottom line follows the only row";
}

TEST(StationReadings, TheAllStationsMenuStandsOneRowLower) {
  ScreenAfter(kAllStations);
  EXPECT_EQ(Harness::Text(16, 9, 1), "╔");
  EXPECT_EQ(Harness::Text(51, 12, 1), "╝");
  EXPECT_EQ(Harness::Text(17, 9, 14), "ВАМ НЕОБХОДИМА");
  EXPECT_EQ(Harness::Text(17, 10, 26), "Полная числовая информация");
  EXPECT_EQ(Harness::Text(17, 11, 33), "Сравнение показания станций с ПДК");
}

TEST(StationReadings, EachMenuComesBackAsItWasWithTheClockMovedOn) {
  // After a table the inner menu waits again over the same screen; after the inner menu's Esc
  // the outer menu does.
  EXPECT_EQ(ScreenAfter(kAllStations + "Enter Space"), ScreenAfter(kAllStations));
  ScreenAfter(kAllStations + "Enter Space");
  EXPECT_EQ(Clock(), " 1 Июня   10:20");
  EXPECT_EQ(ScreenAfter(kAllStations + "Esc"), ScreenAfter(""));
  ScreenAfter(kAllStations + "Esc");
  EXPECT_EQ(Clock(), " 1 Июня   10: 5");
}

TEST(StationReadings, LeavingGivesBackTheMap) {
  Harness h(kAllStations + "Enter Space Esc Esc");
  StartDay();
  std::vector<std::string> before = Harness::Rows();
  const TextWindow window = RecordedWindow;
  ShowStationReadings();
  std::vector<std::string> after = Harness::Rows();
  EXPECT_EQ(Clock(), " 1 Июня   10:20");
  before.erase(before.begin());
  after.erase(after.begin());
  EXPECT_EQ(after, before);
  EXPECT_EQ(RecordedWindow, window);
}
