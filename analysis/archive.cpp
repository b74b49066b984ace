#include "analysis/archive.h"

#include "analysis/programs.h"
#include "console/colours.h"
#include "console/number_entry.h"
#include "console/popup_menu.h"
#include "console/scoped_screen.h"
#include "console/status_clock.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "run/action_menu.h"
#include "run/time_charging.h"
#include "world/world_state.h"

namespace {

constexpr int kAnswerCost = 10;

enum ArchiveItem { kWeatherItem = 1, kStationsItem = 2, kLabsItem = 3 };

// A full hour of today, not later than the present one.
std::int32_t AskHour() {
  const ScopedScreen saved;
  SetColours(kYellowOnBlack);
  WriteAt(11, 17, "Соответствующие времени     ");
  return EnterNumber(0, {35, 17, 2, 0, World.clock.minute / 60}).value;
}

void Answer(int item, std::int32_t h, std::int32_t t, GameWatcher& watcher) {
  switch (item) {
    case kWeatherItem:
      ArchiveWeather(h, t, watcher);
      break;
    case kStationsItem:
      ArchiveStationReadings(h, t, watcher);
      break;
    case kLabsItem:
      ArchiveLabMeasurements(h, t, watcher);
      break;
    default:
      break;
  }
}

}  // namespace

std::string ArchiveChoice(const char* data, std::int32_t h) {
  return std::string(data) + " на " + std::to_string(h) + " час";
}

void ArchiveMenu(GameWatcher& watcher) {
  const MenuSpec menu = MakeMenu("КАКИЕ ДАННЫЕ ВАС ИНТЕРЕСУЮТ:", {10, 10, 78, 14},
                                 {"Значения метеопараметров", "Замеры ССК", "Замеры ПСК"});
  // The mark keeps what the service menu has charged so far.
  RunActionMenu(menu, {.mark = TimeMark::kAsFound}, [&watcher](int item) {
    const std::int32_t h = AskHour();
    // The answers only draw and wait; the screen under them comes back here, then the charge.
    {
      const ScopedScreen saved;
      Answer(item, h, h * 60, watcher);
    }
    ChargeTime(kAnswerCost);
    ShowClock();
  });
}
