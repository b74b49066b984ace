#include "dispatch/mobile_lab.h"

#include <string>
#include <vector>

#include "console/boxes.h"
#include "console/city_map.h"
#include "console/notice_window.h"
#include "console/popup_menu.h"
#include "console/scoped_screen.h"
#include "console/status_clock.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "run/action_menu.h"
#include "run/game_watcher.h"
#include "run/selections.h"
#include "run/shown_telling.h"
#include "run/time_charging.h"
#include "world/predicates.h"
#include "world/world_state.h"

namespace {

constexpr int kDispatchCost = 20;
constexpr int kRefusalCost = 5;

// The last free lab counts, so lab 2 goes out first; 0 when both are out.
int ChooseLab() {
  int chosen = 0;
  for (int l = 1; l <= kLabCount; ++l) {
    if (LabAvailable(l, World.clock.minute)) chosen = l;
  }
  return chosen;
}

MenuSpec TargetMenu() {
  return MakeMenu(
      "ВЫ НАПРАВЛЯЕТЕ ПСК ", {14, 6, 70, 9},
      {"На территорию города для взятия проб воздуха", "На предприятие для анализа выбросов"});
}

// The last free lab is taken for the next dispatch; with none left the visit ends.
bool LabFree(GameWatcher& watcher) {
  SelectedLab = ChooseLab();
  if (SelectedLab != 0) return true;
  const std::string notice = "        Все ПСК на объектах";
  TellRefusal(watcher, {notice});
  MessageBox("", notice);
  return false;
}

// A notice that the day is too far gone, told and shown; it costs the refusal's minutes.
void RefuseLate(const Rect& window, const std::vector<std::string>& notice, GameWatcher& watcher) {
  TellRefusal(watcher, notice);
  ShowNoticeWindow(window, 1, notice);
  ChargeTime(kRefusalCost);
}

}  // namespace

void DispatchMobileLab(GameWatcher& watcher) {
  // Besides Esc, the visit ends once no lab is free.
  RunActionMenu(TargetMenu(), {.stillOpen = [&watcher] { return LabFree(watcher); }},
                [&watcher](int item) {
                  if (item == 1) SendLabToPoint(watcher);
                  if (item == 2) SendLabToEnterprise(watcher);
                });
}

void SendLabToPoint(GameWatcher& watcher) {
  {
    const ScopedScreen saved;
    if (World.clock.minute > kLatestPointDispatch) {
      RefuseLate({10, 8, 46, 11},
                 {"  К сожалению, направить ПСК для", "взятия проб воздуха невозможно,",
                  "так как закончен рабочий день."},
                 watcher);
    } else {
      // The map is drawn afresh for the pick and goes again before the message that the lab has
      // left, in the middle of the dialog: a pair, not a scope.
      SaveScreen();
      ShowGameMap();
      PickOnGameMap("Укажите точку,куда следует прибыть ПСК для работы.", kPickPoint);
      const int m = World.clock.minute;
      MobileLab& lab = World.labs[SelectedLab];
      lab.x = CursorX;
      lab.y = CursorY;
      lab.arriveAt = m + kPointArrival;
      lab.workEndAt = m + kPointWork;
      lab.backAt = lab.workEndAt + kPointReturn;
      lab.task = 1;
      World.sampleLog.push_back({lab.workEndAt, CursorX, CursorY});
      watcher.Shown({.kind = ShownKind::kLabToPoint,
                     .day = World.clock.day,
                     .minute = m,
                     .lab = SelectedLab,
                     .x = CursorX,
                     .y = CursorY,
                     .sampleAt = lab.workEndAt});
      RestoreScreen();
      MessageBox("", "ПСК N" + FormatInt(SelectedLab, 2) + " выехала для взятия проб воздуха.");
      ChargeTime(kDispatchCost);
    }
  }
  ShowClock();
}

void SendLabToEnterprise(GameWatcher& watcher) {
  {
    const ScopedScreen saved;
    if (World.clock.minute > kLatestEnterpriseDispatch) {
      RefuseLate({10, 9, 60, 12},
                 {"   В настоящий момент направить ПСК на",
                  "источник невозможно: для анализа выбросов", "недостаточно рабочего времени"},
                 watcher);
    } else {
      // The map goes before the message, as for a point.
      SaveScreen();
      ShowGameMap();
      const MapPick pick =
          PickOnGameMap("Укажите предприятие,куда нужно прибыть ПСК для работы", kPickSource);
      const int m = World.clock.minute;
      MobileLab& lab = World.labs[SelectedLab];
      // The ordinary timetable, whether or not the enterprise has been told already.
      lab.source = pick.index;
      lab.arriveAt = m + kEnterpriseArrival;
      lab.workEndAt = m + kEnterpriseWork;
      lab.backAt = lab.workEndAt + kEnterpriseReturn;
      lab.task = 2;
      World.analysisLog.push_back({lab.workEndAt, pick.index});
      watcher.Shown({.kind = ShownKind::kLabToEnterprise,
                     .day = World.clock.day,
                     .minute = m,
                     .enterprise = pick.index,
                     .lab = SelectedLab,
                     .arriveAt = lab.arriveAt});
      RestoreScreen();
      MessageBox("", " ПСК N " + FormatInt(SelectedLab, 2) + " выехала для анализа выбросов");
      ChargeTime(kDispatchCost);
    }
  }
  ShowClock();
}
