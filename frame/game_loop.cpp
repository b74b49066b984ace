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
#include "exercise/exercise_game.h"
#include "frame/day_cycle.h"
#include "frame/game.h"
#include "reference/reference_screens.h"
#include "reference/title_screen.h"
#include "run/selections.h"
#include "world/daily_update.h"
#include "world/scenario.h"
#include "world/world_state.h"

namespace {

void StartUp(const GameOptions& options, GameWatcher& watcher) {
  ShowTitleScreen();
  ShowIntroduction();
  SetTextMode(80);
  EmptySavedScreens();
  // The clock gives one of at most 241 sequences; equal sums play the same game.
  const TimeOfDay now = ReadTimeOfDay();
  RandomSeed = now.hour + now.minute + now.second + now.hundredths;
  if (options.seed) RandomSeed = *options.seed;
  if (options.exercise) RandomSeed = options.exercise->seed;
  watcher.SeedChosen(RandomSeed);
  SetWindow(kWholeScreen);
  // Backgrounds take colours 0..7 only, so 15 shows as light grey.
  SetColours(kBlue, kWhite);
  ClearWindow();
  ShowInstructions();
  InitScenario();
  DailyUpdate();
  if (options.exercise) StartExerciseGame(*options.exercise);
  BuildMainMenu();
  ShowGameMap();
}

void RunAction(int item, GameWatcher& watcher) {
  switch (item) {
    case 1:
      ServiceMenu(watcher);
      break;
    case 2:
      ShowReference();
      break;
    case 3:
      RequestWeatherReport(watcher);
      break;
    case 4:
      ShowStationReadings(watcher);
      break;
    case 5:
      DispatchMobileLab(watcher);
      break;
    case 6:
      DispatchRepairCrew(watcher);
      break;
    case 7:
      ContactEnterprise(watcher);
      break;
    case 8:
      // This minute tells the check that the report is filed by choice: no end-of-day notice.
      World.clock.minute = kReportByChoiceMinute;
      EndOfDayCheck(watcher);
      break;
    case 9:
      TakeBreak(watcher);
      break;
    default:
      break;
  }
}

}  // namespace

int RunGame(const GameOptions& options) {
  GameWatcher& watcher = options.watcher ? *options.watcher : QuietWatcher();
  ResetRun();
  // An exercise without hints has no help line from its title page on.
  if (options.exercise) ShowHelpLine(options.exercise->hints);
  StartUp(options, watcher);
  for (;;) {
    ShowClock();
    watcher.AtMainMenu();
    const MenuResult choice = MainMenu(MainMenuSpec, kNoKeys, kEnterOrEsc);
    LastKey = choice.key;
    MainMenuItem = choice.item;
    if (LastKey != kKeyEsc) {
      EndOfDayCheck(watcher);
      watcher.ActionStarts(MainMenuItem);
      RunAction(MainMenuItem, watcher);
      watcher.ActionEnds(MainMenuItem);
    }
    // The key after an action is dropped; the help line says so, and that End leaves.
    const KeyPress key = ReadKey(KeyWait::kDroppedKey);
    LastKey = key.code;
    // Only the extended End key leaves: a capital Latin O (the same code, typed) must not throw
    // the whole game away.
    if (key.extended && key.code == kKeyEnd) return 0;
  }
}
