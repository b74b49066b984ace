#include "dispatch/mobile_lab.h"

#include <string>

#include "console/boxes.h"
#include "console/city_map.h"
#include "console/keys.h"
#include "console/notice_window.h"
#include "console/popup_menu.h"
#include "console/status_clock.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "run/selections.h"
#include "run/time_charging.h"
#include "world/predicates.h"
#include "world/world_state.h"

namespace {

constexpr int kDispatchCost = 20;
constexpr int kRefusalCost = 5;

// A sample needs a quarter of an hour on the road and half an hour at the point.
constexpr int kLatestPointDispatch = 1080;
constexpr int kPointArrival = 15;
constexpr int kPointWork = 45;
constexpr int kPointReturn = 15;

// An emission analysis keeps the lab out for four hours.
constexpr int kLatestEnterpriseDispatch = 960;
constexpr int kEnterpriseArrival = 30;
constexpr int kEnterpriseWork = 210;
constexpr int kEnterpriseReturn = 30;

// The last free lab counts, so lab 2 goes out first; 0 when both are out.
int ChooseLab() {
  int chosen = 0;
  for (int l = 1; l <= kLabCount; ++l) {
    if (LabAvailable(l, World.clock.minute)) chosen = l;
  }
  return chosen;
}

MenuResult AskTarget() {
  const MenuSpec menu = MakeMenu(
      "ВЫ НАПРАВЛЯЕТЕ ПСК ", {14, 6, 70, 9},
      {"На территорию города для взятия проб воздуха", "На предприятие для анализа выбросов"});
  return PopupMenu(menu, kNoKeys, kEnterOrEsc);
}

// The map is drawn afresh for the pick and taken away again with the saved screen.
MapPick PickTarget(const std::string& prompt, MapKindSet accepted) {
  SaveScreen();
  ShowGameMap();
  const MapPick pick = PickOnGameMap(prompt, accepted);
  return pick;
}

}  // namespace

void DispatchMobileLab() {
  ClearTimeCharged();
  SaveScreen();
  for (;;) {
    SelectedLab = ChooseLab();
    if (SelectedLab == 0) {
      MessageBox("", "        Все ПСК на объектах");
      break;
    }
    const MenuResult choice = AskTarget();
    SetWindow(kWholeScreen);
    if (choice.key == kKeyEsc) break;
    if (choice.item == 1) SendLabToPoint();
    if (choice.item == 2) SendLabToEnterprise();
  }
  RestoreScreen();
  ChargeIdleMenu();
  ShowClock();
}

void SendLabToPoint() {
  SaveScreen();
  if (World.clock.minute > kLatestPointDispatch) {
    ShowNoticeWindow({10, 8, 46, 11}, 1,
                     {"  К сожалению, направить ПСК для", "взятия проб воздуха невозможно,",
                      "так как закончен рабочий день."});
    ChargeTime(kRefusalCost);
  } else {
    PickTarget("Укажите точку,куда следует прибыть ПСК для работы.", kPickPoint);
    const int m = World.clock.minute;
    MobileLab& lab = World.labs[SelectedLab];
    lab.x = CursorX;
    lab.y = CursorY;
    lab.arriveAt = m + kPointArrival;
    lab.workEndAt = m + kPointWork;
    lab.backAt = lab.workEndAt + kPointReturn;
    lab.task = 1;
    World.sampleLog.push_back({lab.workEndAt, CursorX, CursorY});
    RestoreScreen();
    MessageBox("", "ПСК N" + FormatInt(SelectedLab, 2) + " выехала для взятия проб воздуха.");
    ChargeTime(kDispatchCost);
  }
  RestoreScreen();
  ShowClock();
}

void SendLabToEnterprise() {
  SaveScreen();
  if (World.clock.minute > kLatestEnterpriseDispatch) {
    ShowNoticeWindow(
        {10, 9, 60, 12}, 1,
        {"   В настоящий момент направить ПСК на", "источник невозможно: для анализа выбросов",
         "недостаточно рабочего времени"});
    ChargeTime(kRefusalCost);
  } else {
    const MapPick pick =
        PickTarget("Укажите предприятие,куда нужно прибыть ПСК для работы", kPickSource);
    const int m = World.clock.minute;
    MobileLab& lab = World.labs[SelectedLab];
    // The ordinary timetable, whether or not the enterprise has been told already.
    lab.source = pick.index;
    lab.arriveAt = m + kEnterpriseArrival;
    lab.workEndAt = m + kEnterpriseWork;
    lab.backAt = lab.workEndAt + kEnterpriseReturn;
    lab.task = 2;
    World.analysisLog.push_back({lab.workEndAt, pick.index});
    RestoreScreen();
    MessageBox("", " ПСК N " + FormatInt(SelectedLab, 2) + " выехала для анализа выбросов");
    ChargeTime(kDispatchCost);
  }
  RestoreScreen();
  ShowClock();
}
