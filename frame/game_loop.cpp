#include "analysis/service_menu.h"
#include "console/city_map.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/main_menu.h"
#include "console/screen_image.h"
#include "console/status_clock.h"
#include "console/text_window.h"
#include "dispatch/enterprise_contact.h"
#include "dispatch/mobile_lab.h"
#include "dispatch/repair_crew.h"
#include "dispatch/station_readings.h"
#include "dispatch/weather_report.h"
#include "frame/day_cycle.h"
#include "frame/game.h"
#include "frame/selections.h"
#include "reference/reference_screens.h"
#include "reference/title_screen.h"
#include "report/report_record.h"
#include "world/daily_update.h"
#include "world/scenario.h"
#include "world/world_state.h"

namespace {

void StartUp(const GameOptions& options) {
  ShowTitleScreen();
  ShowIntroduction();
  SetTextMode(80);
  EmptySavedScreens();
  // The clock gives one of at most 241 sequences; equal sums play the same game.
  const TimeOfDay now = ReadTimeOfDay();
  RandomSeed = now.hour + now.minute + now.second + now.hundredths;
  if (options.seed) RandomSeed = *options.seed;
  if (options.watcher) options.watcher->SeedChosen(RandomSeed);
  SetWindow(kWholeScreen);
  // Backgrounds take colours 0..7 only, so 15 shows as light grey.
  SetColours(kBlue, kWhite);
  ClearWindow();
  ShowInstructions();
  InitScenario();
  DailyUpdate();
  BuildMainMenu();
  ShowGameMap();
}

void RunAction(int item) {
  switch (item) {
    case 1:
      ServiceMenu();
      break;
    case 2:
      ShowReference();
      break;
    case 3:
      RequestWeatherReport();
      break;
    case 4:
      ShowStationReadings();
      break;
    case 5:
      DispatchMobileLab();
      break;
    case 6:
      DispatchRepairCrew();
      break;
    case 7:
      ContactEnterprise();
      break;
    case 8:
      // This minute tells the check that the report is filed by choice: no end-of-day notice.
      World.clock.minute = kReportByChoiceMinute;
      EndOfDayCheck();
      break;
    case 9:
      TakeBreak();
      break;
    default:
      break;
  }
}

// The watcher hears of the reports and the closed days for as long as the game runs, however it
// ends (a test's key script ends it by unwinding).
class WatcherTold {
 public:
  explicit WatcherTold(GameWatcher* watcher) {
    if (watcher == nullptr) return;
    SetReportObserver([watcher](const DayReport& r) { watcher->DayReported(r); });
    DayClosedHook = [watcher](std::int32_t closedAt) { watcher->DayClosed(closedAt); };
  }
  ~WatcherTold() {
    SetReportObserver(nullptr);
    DayClosedHook = nullptr;
  }
  WatcherTold(const WatcherTold&) = delete;
  WatcherTold& operator=(const WatcherTold&) = delete;
};

}  // namespace

int RunGame(const GameOptions& options) {
  ResetRun();
  const WatcherTold told(options.watcher);
  StartUp(options);
  for (;;) {
    ShowClock();
    if (options.watcher) options.watcher->AtMainMenu();
    const MenuResult choice = MainMenu(MainMenuSpec, kNoKeys, kEnterOrEsc);
    LastKey = choice.key;
    MainMenuItem = choice.item;
    if (LastKey != kKeyEsc) {
      EndOfDayCheck();
      if (options.watcher) options.watcher->ActionStarts(MainMenuItem);
      RunAction(MainMenuItem);
      if (options.watcher) options.watcher->ActionEnds(MainMenuItem);
    }
    const KeyPress key = ReadKey();
    LastKey = key.code;
    // Only the extended End key leaves: a capital Latin O (the same code, typed) must not throw
    // the whole game away.
    if (key.extended && key.code == kKeyEnd) return 0;
  }
}
