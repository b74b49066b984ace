#include "dispatch/repair_crew.h"

#include "console/boxes.h"
#include "console/city_map.h"
#include "console/notice_window.h"
#include "console/status_clock.h"
#include "console/text_layout.h"
#include "run/action_menu.h"
#include "run/game_watcher.h"
#include "run/selections.h"
#include "run/time_charging.h"
#include "world/predicates.h"
#include "world/random_real.h"
#include "world/rounding.h"
#include "world/world_state.h"

namespace {

constexpr int kDispatchCost = 15;
constexpr int kWrongPickCost = 5;
constexpr int kLongestRepair = 360;

bool AllStationsWorking(int m) {
  for (int s = 1; s <= kStationCount; ++s) {
    if (!StationWorking(s, m)) return false;
  }
  return true;
}

void ShowCrewBusy() {
  ShowNoticeWindow(
      {14, 9, 70, 16}, 2,
      {"      И З В И Н И Т Е, направить ремонтную бригаду", "             Н Е В О З М О Ж Н О ",
       "      Она занята на станции номер  " + FormatInt(World.crew.station, 2) + " .", "",
       "      Новое задание ей можно дать только после", "      завершения работ на ней."});
}

// The trainee picks on the map as it stands, until a station out of order is found; each
// working one picked costs time.
int PickFaultyStation() {
  for (;;) {
    const MapPick pick = PickOnGameMap("Укажите курсором неисправную ССК", kPickStation);
    ClearMapPrompt();
    if (!StationWorking(pick.index, World.clock.minute)) return pick.index;
    MessageBox("Вы невнимательны:", "указанная Вами ССК исправна !");
    ChargeTime(kWrongPickCost);
    ShowClock();
  }
}

void SendCrew(int s, GameWatcher& watcher) {
  watcher.Shown({.kind = ShownKind::kCrewSent,
                 .day = World.clock.day,
                 .minute = World.clock.minute,
                 .station = s});
  MessageBox("", "Бригада направлена на указанную Вами ССК");
  RepairCrew& crew = World.crew;
  ControlStation& station = World.stations[s];
  crew.station = s;
  crew.busyUntil = World.clock.minute + RoundToInt(kLongestRepair * RandomReal());
  // The station's lifetime after the repair stays as drawn: its next breakdown moves with it.
  station.nextFailAt += crew.busyUntil - station.repairedAt;
  station.repairedAt = crew.busyUntil;
  ChargeTime(kDispatchCost);
}

}  // namespace

void DispatchRepairCrew(GameWatcher& watcher) {
  // No menu: one question, and the visit's charge on leaving when nothing else was charged.
  RunActionVisit([&watcher] {
    const int m = World.clock.minute;
    if (AllStationsWorking(m)) {
      MessageBox("Бригаду направлять не нужно:", "Все ССК исправны.");
    } else if (!CrewFree(m)) {
      ShowCrewBusy();
    } else if (m > kLatestCrewDispatch) {
      MessageBox("Бригаду направить невозможно:", "ее рабочий день завершен.");
    } else {
      SendCrew(PickFaultyStation(), watcher);
    }
  });
}
