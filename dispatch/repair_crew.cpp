/*
 * Handles one visit to send out the repair crew. DispatchRepairCrew first rules out the cases in
 * which nobody can or need go; otherwise PickFaultyStation supplies a station and SendCrew writes
 * the repair into World.crew and that station. The watcher is told of each outcome before its box
 * appears.
 */
#include "dispatch/repair_crew.h"

#include <string>
#include <vector>

#include "console/boxes.h"
#include "console/city_map.h"
#include "console/notice_window.h"
#include "console/status_clock.h"
#include "console/text_layout.h"
#include "run/action_menu.h"
#include "run/game_watcher.h"
#include "run/selections.h"
#include "run/shown_telling.h"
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

void ShowCrewBusy(GameWatcher& watcher) {
  const std::vector<std::string> notice = {
      "      И З В И Н И Т Е, направить ремонтную бригаду",
      "             Н Е В О З М О Ж Н О ",
      "      Она занята на станции номер  " + FormatInt(World.crew.station, 2) + " .",
      "",
      "      Новое задание ей можно дать только после",
      "      завершения работ на ней."};
  TellRefusal(watcher, notice);
  ShowNoticeWindow({14, 9, 70, 16}, 2, notice);
}

// A one-line refusal in the message box.
void Refuse(const std::string& title, const std::string& text, GameWatcher& watcher) {
  TellRefusal(watcher, {title, text});
  MessageBox(title, text);
}

// The trainee picks on the map as it stands, until a station out of order is found; each
// working one picked costs time.
int PickFaultyStation(GameWatcher& watcher) {
  // The only way out is to pick a station that is not working, so the caller first checks that not
  // all of them work.
  for (;;) {
    const MapPick pick = PickOnGameMap("Укажите курсором неисправную ССК", kPickStation);
    ClearMapPrompt();
    // The clock is read afresh on each round, since the charge for a wrong pick comes between
    // rounds.
    if (!StationWorking(pick.index, World.clock.minute)) return pick.index;
    const std::string title = "Вы невнимательны:";
    const std::string text = "указанная Вами ССК исправна !";
    // Told directly and not through Refuse, which has no place for the station picked.
    watcher.Shown({.kind = ShownKind::kRefusal,
                   .day = World.clock.day,
                   .minute = World.clock.minute,
                   .station = pick.index,
                   .lines = {title, text}});
    MessageBox(title, text);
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
  // The repair time counts from the dispatch: sent at minute 600 with a draw of 0.5, the crew is
  // busy until 600 + 180 = 780.
  crew.busyUntil = World.clock.minute + RoundToInt(kLongestRepair * RandomReal());
  // The station's lifetime after the repair stays as drawn: its next breakdown moves with it.
  station.nextFailAt += crew.busyUntil - station.repairedAt;
  // Must come after the shift above, which needs the old value. With repairedAt 100, nextFailAt
  // 500 and busyUntil 780, the shift is 680 and the next failure 1180, still 400 minutes after the
  // repair.
  station.repairedAt = crew.busyUntil;
  // Charged last, so that busyUntil is reckoned from the minute of dispatch and not from after the
  // charge.
  ChargeTime(kDispatchCost);
}

}  // namespace

void DispatchRepairCrew(GameWatcher& watcher) {
  // No menu: one question, and the visit's charge on leaving when nothing else was charged.
  RunActionVisit([&watcher] {
    // Read once, so that all the tests below judge the same minute.
    const int m = World.clock.minute;
    // The order decides which refusal is shown: with every station working, neither a busy crew
    // nor a late hour is mentioned.
    if (AllStationsWorking(m)) {
      Refuse("Бригаду направлять не нужно:", "Все ССК исправны.", watcher);
    } else if (!CrewFree(m)) {
      ShowCrewBusy(watcher);
    } else if (m > kLatestCrewDispatch) {
      Refuse("Бригаду направить невозможно:", "ее рабочий день завершен.", watcher);
    } else {
      // The pick is complete before SendCrew starts, so the dispatch minute already includes the
      // charges for wrong picks.
      SendCrew(PickFaultyStation(watcher), watcher);
    }
  });
}
