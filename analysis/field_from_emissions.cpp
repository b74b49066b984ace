#include "analysis/field_tables.h"
#include "analysis/percentage_table.h"
#include "analysis/programs.h"
#include "analysis/weather_choice.h"
#include "console/keys.h"
#include "console/popup_menu.h"
#include "console/status_clock.h"
#include "console/text_window.h"
#include "run/time_charging.h"

// Three menus, one inside the other: the emission condition, the weather, the output. Each is
// shown again after its action until it is left with Esc, and what a menu sets (the scale, the
// weather) holds for everything asked from the menus below it.

namespace {

// Each menu sits one row lower for every earlier choice of a second item.
void AskOutput(int condition, int weatherItem, const EmissionScale& scale) {
  const int top = 8 + condition + weatherItem;
  const MenuSpec menu =
      MakeMenu("ВЫ ХОТИТЕ ПОЛУЧИТЬ КОНЦЕНТРАЦИЮ КАЖДОГО ИНГРEДИЕНТА", {12, top, 69, top + 3},
               {"В одной точке района города", "или в каждом квадрате"});
  SaveScreen();
  for (;;) {
    const MenuResult choice = PopupMenu(menu, kNoKeys, kEnterOrEsc);
    SetWindow(kWholeScreen);
    if (choice.key == kKeyEsc) break;
    if (choice.item == 1) {
      ShowPointField(top, scale);
    } else {
      ShowSquaresField(top, scale);
    }
  }
  ChargeIdleMenu();
  RestoreScreen();
  ShowClock();
}

void AskWeather(int condition, const EmissionScale& scale) {
  const int top = condition == 1 ? 8 : 9;
  const MenuSpec menu =
      MakeMenu("ПРИ МЕТЕОУСЛОВИЯХ,СООТВЕТСТВУЮШИХ:", {11, top, 70, top + 3},
               {"Моменту времени текущих суток ", "Прогнозу на завтра,через 3 суток или 6"});
  SaveScreen();
  for (;;) {
    const MenuResult choice = PopupMenu(menu, kNoKeys, kEnterOrEsc);
    SetWindow(kWholeScreen);
    if (choice.key == kKeyEsc) break;
    // No weather, no question about point or squares, and no time charged.
    if (ChooseFieldWeather(choice.item, top) == 0) continue;
    AskOutput(condition, choice.item, scale);
  }
  ChargeIdleMenu();
  RestoreScreen();
  ShowClock();
}

}  // namespace

void FieldFromEmissions() {
  // The flag tells whether this program has charged anything, whatever ran before it.
  ClearTimeCharged();
  SaveScreen();
  const MenuSpec menu = MakeMenu("ВЫ ХОТИТЕ ПОЛУЧИТЬ КОНЦЕНТРАЦИЮ ПРИ УСЛОВИИ,ЧТО:", {10, 6, 71, 9},
                                 {"У всех источников выбросы паспортные",
                                  "Паспортные выбросы отдельных источников Вы сейчас замените"});
  for (;;) {
    const MenuResult choice = PopupMenu(menu, kNoKeys, kEnterOrEsc);
    SetWindow(kWholeScreen);
    if (choice.key == kKeyEsc) break;
    EmissionScale scale;
    if (choice.item == 1) {
      for (int i = 1; i <= kSourceCount; ++i) scale[i] = 1.0;
    } else {
      scale = AskEmissionPercentages();
    }
    AskWeather(choice.item, scale);
  }
  ChargeIdleMenu();
  RestoreScreen();
  ShowClock();
}
