#include "frame/day_cycle.h"

#include "console/console.h"
#include "console/main_menu.h"
#include "console/popup_menu.h"
#include "console/scoped_screen.h"
#include "console/status_clock.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "exercise/exercise_game.h"
#include "report/daily_report.h"
#include "run/game_watcher.h"
#include "run/selections.h"
#include "world/daily_update.h"
#include "world/world_state.h"

namespace {

constexpr int kBreakMinutes[5] = {15, 30, 60, 120, 240};

void ShowDayOverNotice() {
  SetWindow(10, 8, 70, 12);
  SetColours(kYellowOnBlack);
  ClearWindow();
  SetWindow(kWholeScreen);
  WriteAt(20, 9, "Рабочий день закончен.");
  WriteAt(12, 10, "А Вы еще не представили справку в санэпидемстанцию.");
  WriteAt(12, 11, "Давайте сделаем это !        Нажмите любую клавишу.");
  // One byte only: an extended key leaves its code for the next read.
  ReadKeyByte();
}

int AskBreakKind() {
  const MenuSpec menu =
      MakeMenu("ВЫ ПРЕРЫВАЕТЕ СВОЮ РАБОТУ", {14, 6, 70, 9}, {"На некоторое время", "До завтра"});
  // Enter only: the trainee has to pick one of the two.
  return PopupMenu(menu, kNoKeys, kEnterOnly).item;
}

int AskBreakLength() {
  const BarMenuSpec menu = MakeBarMenuOfNames(
      "", {16, 8, 72, 10}, {"15 минут ", "30 минут ", "1 час    ", "2 часа   ", "4 часа   "});
  return BarMenu(menu, kNoKeys, kEnterOnly).item;
}

}  // namespace

void EndOfDayCheck(GameWatcher& watcher) {
  GameClock& clock = World.clock;
  if (clock.minute < kDayOverMinute) {
    clock.dayEnded = 0;
    return;
  }
  const std::int32_t closedAt = clock.minute;
  {
    const ScopedScreen saved;
    if (clock.minute != kReportByChoiceMinute) ShowDayOverNotice();
    // The report judges the ending day: day and times not yet moved on.
    DailyReport(watcher);
    clock.dayEnded = 1;
    clock.minute = kDayStartMinute;
    clock.day += 1;
    if (ExerciseGameRunning()) {
      ExerciseDailyUpdate();
    } else {
      DailyUpdate();
    }
  }
  // The restored map still carries the old date and time.
  ShowClock();
  watcher.DayClosed(closedAt);
}

void TakeBreak(GameWatcher& watcher) {
  {
    const ScopedScreen saved;
    MenuChoice = AskBreakKind();
    SetWindow(kWholeScreen);
    if (MenuChoice == 1) {
      BreakChoice = AskBreakLength();
      // A break past 20:00 is noticed by the check before the next main-menu action.
      World.clock.minute += kBreakMinutes[BreakChoice - 1];
    } else {
      World.clock.minute = kDayOverMinute;
      EndOfDayCheck(watcher);
    }
  }
  ShowClock();
}
