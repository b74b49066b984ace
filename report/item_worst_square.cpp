/*
 * Asks which square was worst by day, or whether the whole city was normal, then scans the squares
 * and scores the answer by how bad each one really was. The answer stays in the work record, where
 * item 3 uses it to pick its square. The percentage needs item 1's score, so that item has to come
 * first.
 */
#include "console/boxes.h"
#include "console/console.h"
#include "console/text_layout.h"
#include "report/grades.h"
#include "report/item_points.h"
#include "report/report_choosers.h"
#include "report/report_items.h"
#include "report/report_screen.h"
#include "report/report_truth.h"
#include "report/report_words.h"
#include "report/scan_screen.h"

void ReportWorstSquare(ReportWork& work) {
  BlankRows(8, 13, kQuestionColours);
  WriteAt(2, 8, PadLeft("ПУНКТ 2", 35));
  WriteAt(2, 9,
          " Квадрат, в котором Д Н Е М  Б Ы Л А  наихудшая"
          " экологическая обстановка.");
  WriteAt(2, 10,
          "НОРМА означает,что ДНЕМ всюду концентрации всех ингредиентов "
          "были не выше ПДК  ");
  // The label's position is the answer itself: 1 for normal, 2..7 for the squares. Seven cells of
  // 10 in a frame from column 9 end at 9 + 70 + 1 = 80, the last column, so there is no room for
  // wider cells.
  work.worstSquareAnswer = ChooseLabel(kWorstSquareLabels.items, 10, 6, 9, 11);

  DrawSingleFrame({1, 14, 80, 19}, kYellow, kBlack);
  UseColours(kAnswerColours);
  WriteAt(2, 15,
          "Свой ответ оцените по степени тяжести РЕАЛЬНОЙ обстановки"
          " в каждом квадрате:");
  ShowPleaseWait(1);
  ScanScreen screen(ScanPurpose::kBadness);
  // The scan also reports each square's total to the screen object as soon as it is known.
  const BadnessTable badness = ScanDaytimeBadness(screen);

  BlankRows(kProgressRow, kProgressRow, kAnswerColours);
  work.s2 = ScoreWorstSquare(work.worstSquareAnswer, badness);
  work.badness = badness;
  WriteScoreLine(2, 18, "За ВТОРОЙ ответ Ваш балл  ", work.s2,
                 "             (максимум - " + MaximumText(2) + ")");
  // Computed from the two scores alone, replacing the plain points item 1 had left in dayPercent.
  work.dayPercent = DayPercentAfterTwo(work.s1, work.s2);
  WriteAt(2, 23,
          "За два ответа Вы набрали " + FormatReal(work.dayPercent, 5, 1) +
              "% от максимально возможной суммы");
  ReadKey();
}
