#include "analysis/archive.h"

#include "analysis/programs.h"
#include "console/colours.h"
#include "console/keys.h"
#include "console/number_entry.h"
#include "console/popup_menu.h"
#include "console/status_clock.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "run/time_charging.h"
#include "world/world_state.h"

namespace {

constexpr int kAnswerCost = 10;

enum ArchiveItem { kWeatherItem = 1, kStationsItem = 2, kLabsItem = 3 };

// A full hour of today, not later than the present one.
std::int32_t AskHour() {
  SaveScreen();
  SetColours(kYellowOnBlack);
  WriteAt(11, 17, "Соответствующие времени     ");
  const std::int32_t h = EnterNumber(0, {35, 17, 2, 0, World.clock.minute / 60}).value;
  RestoreScreen();
  return h;
}

}  // namespace

void EndArchiveAnswer() {
  RestoreScreen();
  ChargeTime(kAnswerCost);
  ShowClock();
}

void ArchiveMenu() {
  // The mark keeps what the service menu has charged so far.
  SaveScreen();
  const MenuSpec menu = MakeMenu("КАКИЕ ДАННЫЕ ВАС ИНТЕРЕСУЮТ:", {10, 10, 78, 14},
                                 {"Значения метеопараметров", "Замеры ССК", "Замеры ПСК"});
  for (;;) {
    const MenuResult choice = PopupMenu(menu, kNoKeys, kEnterOrEsc);
    SetWindow(kWholeScreen);
    if (choice.key == kKeyEsc) break;
    const std::int32_t h = AskHour();
    const std::int32_t t = h * 60;
    switch (choice.item) {
      case kWeatherItem:
        ArchiveWeather(h, t);
        break;
      case kStationsItem:
        ArchiveStationReadings(h, t);
        break;
      case kLabsItem:
        ArchiveLabMeasurements(h, t);
        break;
      default:
        break;
    }
  }
  ChargeIdleMenu();
  RestoreScreen();
  ShowClock();
}
