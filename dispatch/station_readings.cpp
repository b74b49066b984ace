#include "dispatch/station_readings.h"

#include <utility>

#include "console/boxes.h"
#include "console/city_map.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/popup_menu.h"
#include "console/scoped_screen.h"
#include "console/screen_rows.h"
#include "console/status_clock.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "run/action_menu.h"
#include "run/game_watcher.h"
#include "run/selections.h"
#include "world/dispersion.h"
#include "world/predicates.h"
#include "world/world_state.h"

namespace {

constexpr int kTableCost = 20;

constexpr int kOneStation = 1;  // the outer menu's first item
// The station number that stands for all four in the table and the readings menu.
constexpr int kAllStations = 0;

// Displayed values stay within the field's reach; the colour is judged before this.
Real DisplayedValue(Real c) {
  if (c < 0.001) return 0;
  if (c > 99999) return 99999;
  return c;
}

int PickStation() {
  const ScopedScreen saved;
  ShowGameMap();
  return PickOnGameMap("Укажите курсором станцию,показания которой Вы запрашиваете", kPickStation)
      .index;
}

int TableBottom(int station) {
  return station == kAllStations ? 21 : 18;
}

void ShowTable(int station, int mode) {
  const int bottom = TableBottom(station);
  DrawSingleFrame({5, 14, 74, bottom}, kYellow, kBlack);
  // Straight to the console: the recorded window stays the whole screen the frame left.
  SetConsoleWindow(6, 15, 73, bottom - 1);
  MoveCursor(1, 1);
  WriteText(" N");
  for (int j = 1; j <= kIngredientCount; ++j)
    WriteText(" | " + PadRight(World.ingredients[j].name, 10));
  MoveCursor(1, 2);
  for (int i = 0; i < 67; ++i) WriteText("─");
  const int first = station == kAllStations ? 1 : station;
  const int last = station == kAllStations ? kStationCount : station;
  int row = 3;
  for (int s = first; s <= last; ++s) {
    MoveCursor(1, row++);
    WriteText(FormatInt(s, 2));
    WriteStationRow(s, mode);
  }
}

// The readings keep their own record of the visit instead of the time mark: once any table
// has been read, leaving either menu costs nothing more.
ActionMenuRules ReadingsVisit(const bool& tableShown) {
  return {.mark = TimeMark::kUnused, .charged = &tableShown};
}

// The table's rows inside its frame, as drawn.
void TellTable(int station, int mode, GameWatcher& watcher) {
  ScreenRows rows = ReadScreenRows({6, 15, 73, TableBottom(station) - 1});
  watcher.Shown({.kind = ShownKind::kStationTable,
                 .day = World.clock.day,
                 .minute = World.clock.minute,
                 .station = station,
                 .mode = mode,
                 .lines = std::move(rows.lines),
                 .alarms = std::move(rows.alarms)});
}

void ReadingsMenu(int station, bool& tableShown, GameWatcher& watcher) {
  // Under the outer menu's item that led here.
  const int top = station == kAllStations ? 9 : 8;
  const MenuSpec menu =
      MakeMenu("ВАМ НЕОБХОДИМА", {16, top, 51, top + 3},
               {"Полная числовая информация", "Сравнение показания станций с ПДК"});
  RunActionMenu(menu, ReadingsVisit(tableShown), [&](int mode) {
    {
      const ScopedScreen saved;
      ShowTable(station, mode);
      TellTable(station, mode, watcher);
      ReadKey();
    }
    World.clock.minute += kTableCost;
    tableShown = true;
    ShowClock();
  });
}

}  // namespace

void ShowStationReadings(GameWatcher& watcher) {
  bool tableShown = false;
  const MenuSpec menu =
      MakeMenu("ВЫ ЗАПРАШИВАЕТЕ ПОКАЗАНИЯ", {14, 6, 45, 9}, {"Одной станции", "Всех станций"});
  RunActionMenu(menu, ReadingsVisit(tableShown), [&](int item) {
    const int station = item == kOneStation ? PickStation() : kAllStations;
    ReadingsMenu(station, tableShown, watcher);
  });
}

void WriteStationRow(int s, int mode) {
  const std::int32_t t = World.clock.minute;
  if (!StationWorking(s, t)) {
    WriteInColours("         СТАНЦИЯ НЕИСПРАВНА        ", kRedOnBlack);
    SetAttribute(AttributeOf(kYellowOnBlack));
    return;
  }
  const ControlStation& station = World.stations[s];
  const Concentrations c = ConcentrationAt(station.x, station.y, t);
  for (int j = 1; j <= kIngredientCount; ++j) {
    const bool above = c[j] > World.ingredients[j].mpc;
    const ColourPair colours = above ? kRedOnBlack : kYellowOnBlack;
    WriteInColours(" │ ", kYellowOnBlack);
    if (mode == 1) {
      WriteInColours(FormatReal(DisplayedValue(c[j]), 7, 3) + "   ", colours);
    } else {
      WriteInColours(above ? " ВЫШЕ ПДК " : "   НОРМА  ", colours);
    }
  }
  SetAttribute(AttributeOf(kYellowOnBlack));
}
