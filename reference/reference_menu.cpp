/*
 * Runs the reference menu and opens the chosen screen through a table of functions. The screens
 * charge their own time through ChargeReferenceScreen once their picture is gone.
 */
#include "console/popup_menu.h"
#include "console/scoped_screen.h"
#include "console/screen_image.h"
#include "console/status_clock.h"
#include "reference/reference_screens.h"
#include "reference/screen_cost.h"
#include "run/action_menu.h"
#include "run/time_charging.h"

namespace {

// The screens in the order of the menu's items.
using ReferenceScreen = void (*)();
// Item 1 calls kScreens[0] and item 7 kScreens[6], so a new screen needs its label in
// ReferenceMenu at the same place.
constexpr ReferenceScreen kScreens[] = {
    ShowDispatcherInstructions, ShowPassportData, ShowMpcValues,     ShowStationState,
    ShowCrewLocation,           ShowLabLocation,  ShowCurrentWeather};

MenuSpec ReferenceMenu() {
  return MakeMenu(
      "КАКУЮ СПРАВКУ ВЫ ХОТИТЕ ПОЛУЧИТЬ ?", {14, 5, 70, 13},
      {"Инструкцию диспетчеру", "Паспортные данные источников загрязнения",
       "Значения ПДК для ингредиентов", "Состояние ССК", "Местонахождение ремонтной бригады",
       "Местонахождение ПСК", "Текущие метеоданные"});
}

}  // namespace

// Time is charged first, so that the clock is drawn with the new minute. Called inside an open
// ScopedScreen, the redrawn clock would be lost when the old screen comes back.
void ChargeReferenceScreen() {
  ChargeTime(kReferenceScreenCost);
  ShowClock();
}

void ShowReference() {
  // A visit that showed nothing still costs the time of looking.
  RunActionMenu(ReferenceMenu(), {}, [](int item) { kScreens[item - 1](); });
}

void ShowDispatcherInstructions() {
  {
    const ScopedScreen saved;
    ShowInstructions();
  }
  ChargeReferenceScreen();
}
