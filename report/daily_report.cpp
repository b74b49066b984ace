#include "report/daily_report.h"

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen_image.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "report/grades.h"
#include "report/report_items.h"
#include "report/report_screen.h"
#include "run/game_watcher.h"
#include "world/world_state.h"

namespace {

// The background with the heading; every item starts on it.
void ShowBackground() {
  UseColours(kOpeningColours);
  SetConsoleWindow(kWholeScreen);
  ClearWindow();
  LoadScreenImage("fone.tmp");
  DrawDoubleFrame({10, 5, 60, 7}, kWhite, kBlue);
  WriteAt(12, 6,
          "СПРАВКА ОБ ЭКОЛОГИЧЕСКОЙ ОБСТАНОВКЕ ЗА " + FormatInt(World.clock.day, 2) + " июня");
}

// The item's screen goes; the clean background is kept again for the next one.
void NextItem() {
  RestoreScreen();
  SaveScreen();
}

void ShowGrades(const ReportWork& work, Real average) {
  DrawSingleFrame({1, 8, 80, 13}, kWhite, kBlue);
  WriteAt(12, 9, " СПРАВКА В САНЭПИДСТАНЦИЮ СОСТАВЛЕНА.       ");
  WriteAt(12, 10, " ВАША ОЦЕНКА ЗА ПРОШЕДШИЙ РАБОЧИЙ ДЕНЬ  " + FormatReal(work.dayPercent, 6, 2));
  WriteAt(12, 11, " А ЗА  В С Е  ПРЕДЫДУЩИЕ  ДНИ           " + FormatReal(average, 6, 2));
  WriteAt(12, 12, " Отдохните и начните новый трудовой день. ЖЕЛАЮ УДАЧИ !  ");
}

}  // namespace

void DailyReport(GameWatcher& watcher) {
  const std::int32_t seedAtStart = RandomSeed;
  // Two levels: what lay under the report, and the report's background.
  SaveScreen();
  ShowBackground();
  SaveScreen();
  ReportWork work;
  ReportPastNight(work);
  NextItem();
  ReportWorstSquare(work);
  NextItem();
  ReportWorstIngredient(work);
  NextItem();
  ReportEnterprises(work);
  NextItem();
  ReportTomorrow(work);
  RestoreScreen();
  // The day being closed is the day-th of the game.
  AverageGrade = UpdatedAverageGrade(AverageGrade, work.dayPercent, World.clock.day);
  ShowGrades(work, AverageGrade);
  // Told before the closing key, so that a session that stops there still has its last report.
  watcher.DayReported(DayReport{World.clock.day, work, AverageGrade, seedAtStart});
  WaitAtBottom();
  RestoreScreen();
}
