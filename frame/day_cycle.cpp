#include "frame/day_cycle.h"

#include "console/console.h"
#include "console/main_menu.h"
#include "console/popup_menu.h"
#include "console/status_clock.h"
#include "console/text_window.h"
#include "report/daily_report.h"
#include "world/daily_update.h"
#include "world/world_state.h"

namespace {

constexpr int kDayStart = 420;         // 07:00
constexpr int kDayOver = 1200;         // 20:00
constexpr int kReportByChoice = 1222;  // main-menu item 8: no notice

MenuSpec BreakMenu;
BarMenuSpec BreakLengthMenu;

constexpr int kBreakMinutes[5] = {15, 30, 60, 120, 240};

void ShowDayOverNotice() {
  SetWindow(10, 8, 70, 12);
  SetColours(14, 0);
  ClearWindow();
  SetWindow(1, 1, 80, 25);
  MoveCursor(20, 9);
  WriteText("Рабочий день закончен.");
  MoveCursor(12, 10);
  WriteText("А Вы еще не представили справку в санэпидемстанцию.");
  MoveCursor(12, 11);
  WriteText("Давайте сделаем это !        Нажмите любую клавишу.");
  // One byte only: an extended key leaves its code for the next read.
  ReadKeyByte();
}

int AskBreakKind() {
  BreakMenu = MenuSpec{};
  BreakMenu.title = "ВЫ ПРЕРЫВАЕТЕ СВОЮ РАБОТУ";
  BreakMenu.count = 2;
  BreakMenu.items[1].text = "На некоторое время";
  BreakMenu.items[2].text = "До завтра";
  BreakMenu.x1 = 14;
  BreakMenu.x2 = 70;
  BreakMenu.y1 = 6;
  BreakMenu.y2 = 9;
  BreakMenu.colours = kStandardColours;
  // Enter only: the trainee has to pick one of the two.
  return PopupMenu(BreakMenu, KeySet{}, KeySet{kKeyEnter}).item;
}

int AskBreakLength() {
  BreakLengthMenu = BarMenuSpec{};
  BreakLengthMenu.count = 5;
  const char* names[5] = {"15 минут ", "30 минут ", "1 час    ", "2 часа   ", "4 часа   "};
  for (int j = 1; j <= 5; ++j) BreakLengthMenu.items[j].name = names[j - 1];
  BreakLengthMenu.x1 = 16;
  BreakLengthMenu.x2 = 72;
  BreakLengthMenu.y1 = 8;
  BreakLengthMenu.y2 = 10;
  BreakLengthMenu.colours = kStandardColours;
  return BarMenu(BreakLengthMenu, KeySet{}, KeySet{kKeyEnter}).item;
}

}  // namespace

void EndOfDayCheck() {
  GameClock& clock = World.clock;
  if (clock.minute < kDayOver) {
    clock.dayEnded = 0;
    return;
  }
  SaveScreen();
  if (clock.minute != kReportByChoice) ShowDayOverNotice();
  // The report judges the ending day: day and times not yet moved on.
  DailyReport();
  clock.dayEnded = 1;
  clock.minute = kDayStart;
  clock.day += 1;
  DailyUpdate();
  RestoreScreen();
  // The restored map still carries the old date and time.
  ShowClock();
}

void TakeBreak() {
  SaveScreen();
  MenuChoice = AskBreakKind();
  SetWindow(1, 1, 80, 25);
  if (MenuChoice == 1) {
    BreakChoice = AskBreakLength();
    // A break past 20:00 is noticed by the check before the next main-menu action.
    World.clock.minute += kBreakMinutes[BreakChoice - 1];
  } else {
    World.clock.minute = kDayOver;
    EndOfDayCheck();
  }
  RestoreScreen();
  ShowClock();
}
