#include "analysis/service_menu.h"

#include "analysis/programs.h"
#include "console/keys.h"
#include "console/popup_menu.h"
#include "console/status_clock.h"
#include "console/text_window.h"
#include "run/time_charging.h"

namespace {

void RunProgram(int item) {
  switch (item) {
    case 1:
      FieldFromEmissions();
      break;
    case 2:
      FieldInterpolation();
      break;
    case 3:
      AirQualityForecast();
      break;
    case 4:
      SourceDetection();
      break;
    case 5:
      ArchiveMenu();
      break;
    default:
      break;
  }
}

}  // namespace

void ServiceMenu() {
  SaveScreen();
  ClearTimeCharged();
  const MenuSpec menu =
      MakeMenu("ВЫЗЫВАЙТЕ ПРОГРАММУ", {9, 4, 75, 10},
               {
                   "Построение поля загрязнения по известным выбросам предприятий",
                   "Интерполяция поля загрязнения по замерам станций контроля",
                   "Расчет прогноза качества воздуха",
                   "Определение источника,имеющего повышенный выброс",
                   "Работы с банком данных",
               });
  for (;;) {
    const MenuResult choice = PopupMenu(menu, kNoKeys, kEnterOrEsc);
    SetWindow(kWholeScreen);
    if (choice.key == kKeyEsc) break;
    RunProgram(choice.item);
  }
  RestoreScreen();
  // A visit that ran nothing costs time too.
  ChargeIdleMenu();
  ShowClock();
}
