/*
 * Asks which class of pollution will prevail in one square tomorrow, once for present emissions
 * and once for passport ones, then runs both forecasts and scores each answer against its own
 * scan. Both questions come before either scan, so no figure is on the screen while the trainee
 * chooses. The square is the one item 3 put into the work record, so that item must have run
 * first. The two half scores are joined into s5 and carried into the day's final percentage.
 */
#include <string>

#include "console/boxes.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/popup_menu.h"
#include "console/text_layout.h"
#include "report/grades.h"
#include "report/item_points.h"
#include "report/report_items.h"
#include "report/report_screen.h"
#include "report/report_truth.h"
#include "report/report_words.h"
#include "report/scan_screen.h"

namespace {

// Which class of points will prevail; 1..3 for normal, up to two MPC, above two MPC.
int AskPrevailingClass(const Rect& frame) {
  MenuSpec menu = MakeMenu(
      "ПРЕИМУЩЕСТВЕННО ", frame,
      {kPrevailingClassAnswers[1], kPrevailingClassAnswers[2], kPrevailingClassAnswers[3]});
  UseReportMenuColours(menu.colours);
  const int answer = PopupMenu(menu, kNoKeys, kEnterOnly).item;
  // The menu leaves the console window at its own inside, while the callers write at whole-screen
  // coordinates.
  SetConsoleWindow(kWholeScreen);
  return answer;
}

}  // namespace

void ReportTomorrow(ReportWork& work) {
  const std::string letter(1, SquareLetter(work.square));
  // Both forecasts use this one origin, so their figures describe the same square and differ only
  // by the emissions.
  const SquareOrigin origin = DaySquareOrigin(work.square);
  BlankRows(8, 16, kQuestionColours);
  WriteAt(1, 8, PadLeft(" ПУНКТ 5 ", 35));
  WriteAt(1, 9, " ЗАВТРА в 15 час ожидается экологическая обстановка в квадрате " + letter + " :");
  WriteAt(2, 10, "при сохранении имеющихся     ");
  WriteAt(2, 11, "сейчас выбросов предприятий ");
  const int present = AskPrevailingClass({2, 12, 35, 16});
  // The first menu was drawn in its own colours; the question colours have to be set again for the
  // text beside it.
  UseColours(kQuestionColours);
  WriteAt(40, 10, "при паспортных выбросах     ");
  WriteAt(40, 11, "    всех предприятий        ");
  const int passport = AskPrevailingClass({40, 12, 79, 16});

  // The box ends in the screen's last cell, so the whole screen moves up a row under it and the
  // box stands on rows 16-24; what follows is written at the rows as they are now.
  DrawSingleFrame({1, 17, 80, 25}, kYellow, kBlack);
  UseColours(kAnswerColours);
  WriteAt(2, 17, " Теоретические расчеты прогнозируют, что   ");
  WriteAt(2, 18, " в квадрате  " + letter + "  будет такой % площади: ");
  WriteAt(2, 19, "НОРМА");
  WriteAt(2, 20, "ДО ДВУХ ПДК");
  WriteAt(2, 21, "СВЫШЕ ДВУХ ПДК");

  // One screen object watches both scans; only its column changes between them, 20 for present
  // emissions and 50 for passport ones, beside the three labels on rows 19-21.
  ScanScreen screen(ScanPurpose::kTable);
  ShowPleaseWait(2);
  screen.TabulateIn(20);
  work.present = ScanTomorrowPresent(origin, screen);
  // The answer 1..3 is scored against the counts just scanned, before the second scan begins; the
  // counts stay in the work record.
  const Real presentHalf = ScoreForecastHalf(present, work.present);
  ShowPleaseWait(2);
  screen.TabulateIn(50);
  // This scan lends each source's night multiplier the value 1 and puts the old one back before it
  // returns.
  work.passport = ScanTomorrowPassport(origin, screen);
  const Real passportHalf = ScoreForecastHalf(passport, work.passport);
  work.presentAnswer = present;
  work.passportAnswer = passport;
  work.s5 = ScoreTomorrow(presentHalf, passportHalf);

  // The screen shows five times s5, so 1.5 appears as 7.50 out of 10, but the percentage below is
  // given s5 itself.
  WriteScoreLine(2, 22, " За этот ответ Вы получаете балл  ", TomorrowShownPoints(work.s5),
                 "              (максимум " + MaximumText(5) + ") ");
  work.dayPercent = DayPercentAfterFive(work.s5, work.dayPercent);
  WriteAt(
      2, 23,
      "За все ответы Вы набрали " + FormatReal(work.dayPercent, 6, 1) + "% от максимальной суммы");
  WaitAtBottom();
}
