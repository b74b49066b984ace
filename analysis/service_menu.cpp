#include "analysis/service_menu.h"

#include "analysis/programs.h"
#include "console/popup_menu.h"
#include "run/action_menu.h"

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
  // The top of the programs: a visit that ran nothing costs time too.
  RunActionMenu(MakeMenu("ВЫЗЫВАЙТЕ ПРОГРАММУ", {9, 4, 75, 10},
                         {
                             "Построение поля загрязнения по известным выбросам предприятий",
                             "Интерполяция поля загрязнения по замерам станций контроля",
                             "Расчет прогноза качества воздуха",
                             "Определение источника,имеющего повышенный выброс",
                             "Работы с банком данных",
                         }),
                {}, RunProgram);
}
