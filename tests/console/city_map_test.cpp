/*
 * Drives PickOnMap with scripted keys over the city map and checks the pick, the cursor, the
 * bottom row and the screen. World must be filled by InitScenario and the map drawn by ShowMap
 * before a pick, and the colours set last, since the bottom row is written in the caller's
 * colours. Snap steps in a script call a hook that copies the screen in the middle of a pick.
 * FindMapObject serves as the link between the drawn picture and the objects in World.
 */
#include "console/city_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/main_menu.h"
#include "console/screen_image.h"
#include "console/text_window.h"
#include "encoding/cp866.h"
#include "frame/game.h"
#include "run/selections.h"
#include "tests/support/harness.h"
#include "world/scenario.h"
#include "world/world_state.h"

namespace {

// Wide enough that no pick in the edge test is refused, whatever the cursor stops on.
constexpr MapKindSet kAnything = 0x0F;

// The city on the screen, the prompt colours set, then one pick.
MapPick PickWith(MapKindSet accepted) {
  return PickOnMap(accepted);
}

void PrepareCity() {
  InitScenario();
  SetWindow(1, 1, 80, 25);
  ShowMap(nullptr);
  SetColours(14, 0);
}

// TextLength counts characters, where size() would count two bytes for each Cyrillic letter and
// pad too little. The text may have at most 80 characters, as the count of blanks must not be
// negative.
std::string Padded(const std::string& text) {
  return text + std::string(static_cast<std::size_t>(80 - TextLength(text)), ' ');
}

// One-digit numbers get a leading blank, so source 7 is expected as " 7" at the start of the row.
std::string Number2(int n) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%2d", n);
  return buffer;
}

TEST(CityMap, TheCursorStopsAtTheEdgesAndCellsBecomeMapPoints) {
  // The cursor starts at (34, 12). A cell's X is its column halved, rounded down, and its Y is 23
  // less the row: (34, 12) is (17, 11) and (61, 3) is (30, 20). Steps beyond an edge are dropped
  // and not remembered, so after 33 steps left from column 34 the cursor is at 2 and one step
  // right brings it to 3.
  const struct {
    const char* keys;
    int column, row, x, y;
  } cases[] = {
      {"Enter", 34, 12, 17, 11},
      {"Right Enter", 35, 12, 17, 11},  // both columns of X = 17
      {"Left*40 Down*20 Enter", 2, 22, 1, 1},
      {"Right*40 Up*20 Enter", 61, 3, 30, 20},
      {"Left*32 Enter", 2, 12, 1, 11},
      {"Left*33 Right Enter", 3, 12, 1, 11},
      {"Right*27 Right Enter", 61, 12, 30, 11},
      {"Up*9 Up Enter", 34, 3, 17, 20},
      {"Down*10 Down Enter", 34, 22, 17, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Harness h(c.keys);
    PrepareCity();
    const MapPick pick = PickWith(kAnything);
    EXPECT_EQ(ScreenCursorColumn(), c.column);
    EXPECT_EQ(ScreenCursorRow(), c.row);
    EXPECT_EQ(pick.x, c.x);
    EXPECT_EQ(pick.y, c.y);
  }
}

// The cursor stands on the object's own cell, the bottom row names it, and the picture shows the
// object's symbol there.
TEST(CityMap, EverySourceAndStationCanBePicked) {
  struct Target {
    MapObjectKind kind;
    int index;
  };
  std::vector<Target> targets;
  // The first six sources are of the first type and 7 to 15 of the second; stations are numbered
  // on their own from 1.
  for (int i = 1; i <= 15; ++i)
    targets.push_back(
        {i <= 6 ? MapObjectKind::FirstTypeSource : MapObjectKind::SecondTypeSource, i});
  for (int s = 1; s <= 4; ++s) targets.push_back({MapObjectKind::Station, s});

  for (const Target& t : targets) {
    SCOPED_TRACE((t.kind == MapObjectKind::Station ? "station " : "source ") +
                 std::to_string(t.index));
    // The harness begins without keys because the path depends on coordinates that exist only
    // after InitScenario.
    Harness h;
    InitScenario();
    const bool station = t.kind == MapObjectKind::Station;
    const Real x = station ? World.stations[t.index].x : World.sources[t.index].x;
    const Real y = station ? World.stations[t.index].y : World.sources[t.index].y;
    // The way back from map to screen: source 5, at X = 11 and Y = 4, stands in column 2 * 11 + 1
    // = 23 and row 23 - 4 = 19.
    const int column = static_cast<int>(2 * x + 1);
    const int row = static_cast<int>(23 - y);
    h.Keys(MapPathTo(column, row) + "Enter");
    SetWindow(1, 1, 80, 25);
    ShowMap(nullptr);
    SetColours(14, 0);

    const MapPick pick = PickWith(station ? kPickStation : kPickSource);

    EXPECT_EQ(pick.kind, t.kind);
    EXPECT_EQ(pick.index, t.index);
    EXPECT_EQ(pick.x, x);
    EXPECT_EQ(pick.y, y);
    EXPECT_EQ(ScreenCursorColumn(), column);
    EXPECT_EQ(ScreenCursorRow(), row);
    const char* what = t.kind == MapObjectKind::FirstTypeSource ? "-й источник первого типа"
                       : t.kind == MapObjectKind::SecondTypeSource
                           ? "-й источник второго типа"
                           : "-я стационарная станция контроля";
    EXPECT_EQ(Harness::Row(25), Padded(Number2(t.index) + what));
    EXPECT_EQ(Harness::Attr(1, 25), 0x0E) << "in the caller's colours";
    EXPECT_EQ(Harness::Attr(80, 25), 0x0E);
    const char* symbol = t.kind == MapObjectKind::FirstTypeSource    ? "▲"
                         : t.kind == MapObjectKind::SecondTypeSource ? "♦"
                                                                     : "☼";
    EXPECT_EQ(Harness::Text(column, row, 1), symbol);
  }
}

// The legend's symbols mean what it says: inside the cursor area each one stands on an object of
// its kind, and nowhere else.
TEST(CityMap, TheMapSymbolsStandOnlyOnObjects) {
  Harness h;
  InitScenario();
  SetWindow(1, 1, 80, 25);
  ShowMap(nullptr);
  int objects = 0;
  for (int row = kMapFirstRow; row <= kMapLastRow; ++row) {
    for (int column = kMapFirstColumn; column <= kMapLastColumn; ++column) {
      const std::string cell = Harness::Text(column, row, 1);
      // Each cell is checked in both directions: an object must show its kind's symbol, and a cell
      // without one must show none of the three.
      const MapObject found = FindMapObject(column, row);
      const std::string expected = found.kind == MapObjectKind::FirstTypeSource    ? "▲"
                                   : found.kind == MapObjectKind::SecondTypeSource ? "♦"
                                   : found.kind == MapObjectKind::Station          ? "☼"
                                                                                   : "";
      if (!expected.empty()) ++objects;
      if (expected.empty()) {
        EXPECT_TRUE(cell != "▲" && cell != "♦" && cell != "☼")
            << cell << " at " << column << ", " << row << " stands on no object";
      } else {
        EXPECT_EQ(cell, expected) << "at " << column << ", " << row;
      }
    }
  }
  // Fifteen sources and four stations; the full count also shows that no two of them share a cell,
  // as FindMapObject returns one object per cell.
  EXPECT_EQ(objects, 19);
}

TEST(CityMap, ObjectsAreFoundSourcesFirstAndOnlyAtWholeNumbers) {
  Harness h;
  InitScenario();
  // With both on one cell the source must win, which fixes the order of the search. The source at
  // X = 10.25 would need column 21.5, so neither column 21 nor 22 finds it.
  World.stations[2].x = World.sources[5].x;  // a station under source 5
  World.stations[2].y = World.sources[5].y;
  World.sources[3].x = 10.25;  // between two cells: no cell is 2X + 1
  const MapObject under = FindMapObject(23, 19);
  EXPECT_EQ(under.kind, MapObjectKind::FirstTypeSource);
  EXPECT_EQ(under.index, 5);
  EXPECT_EQ(FindMapObject(21, 10).kind, MapObjectKind::Point);
  EXPECT_EQ(FindMapObject(22, 10).kind, MapObjectKind::Point);
  EXPECT_EQ(FindMapObject(24, 19).kind, MapObjectKind::Point) << "the second column of X = 11";
}

struct Refusal {
  const char* name;
  int column, row;  // where Enter is pressed
  MapKindSet accepted;
};

// Enter on a kind the caller does not accept: the box, then the map exactly as it was, the cursor
// still there; the pick goes on.
TEST(CityMap, ARefusedPickLeavesTheMapAsItWas) {
  const Refusal refusals[] = {
      {"a source when only points are accepted", 45, 5, kPickPoint},
      {"a station when only sources are accepted", 53, 14, kPickSource},
      {"an empty cell when only stations are accepted", 40, 16, kPickStation},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    // The three snaps show the map before the refusal, the box, and the map after Space has closed
    // it. Home neither moves the cursor nor ends the pick, so the script runs out while the pick
    // is still waiting for a key.
    Harness h(MapPathTo(r.column, r.row) + "snap Enter snap Space snap Home");
    PrepareCity();
    std::vector<ScreenBytes> screens;
    std::vector<std::pair<int, int>> cursors;
    // Runs at each snap, while PickWith is still in its loop; the vectors must therefore outlive
    // that call.
    h.terminal().SetHook([&](ScriptStep::Kind) {
      screens.push_back(Console.screen);
      cursors.emplace_back(ScreenCursorColumn(), ScreenCursorRow());
    });
    const std::uint8_t colours = CurrentAttribute();

    EXPECT_THROW(PickWith(r.accepted), ScriptEnded) << "refused, the pick goes on";
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_TRUE(screens[0] == screens[2]) << "the map is as before the box";
    EXPECT_EQ(cursors[2], cursors[0]) << "the cursor stays on the refused cell";
    EXPECT_EQ(cursors[0], std::make_pair(r.column, r.row));
    EXPECT_EQ(CurrentAttribute(), colours);
  }
}

TEST(CityMap, TheRefusalBoxAsksForTheCursorToBePutRight) {
  // The first Enter, on a source, is refused. Two steps left lead from column 45 to 43, which is X
  // = 21, and row 5 is Y = 18, an empty point.
  Harness h(MapPathTo(45, 5) + "Enter snap Space Left Left Enter");
  PrepareCity();
  std::string boxRow;
  h.terminal().SetHook([&boxRow](ScriptStep::Kind) { boxRow = Harness::Text(6, 11, 51); });

  const MapPick pick = PickWith(kPickPoint);

  EXPECT_NE(boxRow.find("Поставьте курсор правильно ! ! !"), std::string::npos) << boxRow;
  EXPECT_EQ(pick.kind, MapObjectKind::Point);
  EXPECT_EQ(pick.x, 21);
  EXPECT_EQ(pick.y, 18);
  EXPECT_EQ(Harness::Row(25), std::string(80, ' ')) << "a plain point leaves the row blank";
  // No key is left over, so the box took Space alone and passed the arrows on to the map.
  EXPECT_EQ(h.terminal().KeysLeft(), 0u);
}

TEST(CityMap, OtherKeysOnlyRefreshTheBottomRow) {
  // Ordinary and extended keys are mixed here; none of them may move the cursor from its start or
  // close the map, yet the old text in row 25 must go.
  Harness h("x Home PgDn Esc Del snap Enter");
  PrepareCity();
  MoveCursor(1, 25);
  WriteText("старая подсказка");
  std::string bottom;
  std::pair<int, int> cursor;
  h.terminal().SetHook([&](ScriptStep::Kind) {
    bottom = Harness::Row(25);
    cursor = {ScreenCursorColumn(), ScreenCursorRow()};
  });

  const MapPick pick = PickWith(kPickPoint);

  EXPECT_EQ(bottom, std::string(80, ' '));
  EXPECT_EQ(cursor, std::make_pair(34, 12));
  EXPECT_EQ(pick.x, 17);
  EXPECT_EQ(pick.y, 11);
}

TEST(CityMap, ShowMapDrawsRowsThreeToTwentyFiveAndTheTitleLine) {
  Harness h;
  InitScenario();
  BuildMainMenu();
  SetWindow(1, 1, 80, 25);
  SetColours(0, 3);
  ClearWindow();
  MoveCursor(1, 2);
  WriteText("строка меню");
  // With a menu item given, its title goes on row 1 in the item's colours; the tests that pass
  // nullptr need no title.
  ShowMap(&MainMenuSpec.items[3]);

  EXPECT_EQ(Harness::Row(2), Padded("строка меню")) << "row 2 keeps the menu bar";
  EXPECT_EQ(Harness::Attr(1, 2), 0x30);
  EXPECT_EQ(Harness::Text(1, 1, 21), "ЗАПРОСИТЬ МЕТЕОСВОДКУ");
  // The title's 21 characters and 41 blanks fill columns 1 to 62, up to where the clock begins.
  EXPECT_EQ(Harness::Text(22, 1, 41), std::string(41, ' '));
  EXPECT_EQ(Harness::Attr(1, 1), 0x1C) << "item 3's light red on blue";
  EXPECT_EQ(Harness::Attr(62, 1), 0x1C);
  EXPECT_EQ(Harness::Text(63, 1, 15), " 1 Июня    7: 0") << "the clock";
  const ScreenImage map = ReadScreenImage("Karta.Col");
  // A cell takes two bytes, character and attribute, so a row is 160 bytes: 320 is the start of
  // row 3 and 4000 the end of row 25.
  for (std::size_t at = 320; at < 4000; ++at)
    ASSERT_EQ(Console.screen[at], map.cells[at]) << "screen byte " << at;
}

}  // namespace
