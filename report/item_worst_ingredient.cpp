/*
 * Asks which ingredient was worst in one square by day, then finds each ingredient's highest
 * daytime concentration there and scores the answer. The square follows from item 2's answer, and
 * is kept in the work record because item 5 examines the same one. The maxima are printed under
 * the labels the trainee chose from.
 */
#include <string>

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

void ReportWorstIngredient(ReportWork& work) {
  BlankRows(8, 14, kQuestionColours);
  WriteAt(2, 8, PadLeft("ПУНКТ 3", 35));
  // A city called normal leaves no square to examine, so one is drawn.
  work.square = ExaminedSquare(work.worstSquareAnswer) - 1;
  // Answers to item 2 count squares from 2 and work.square counts them from 1: answer 4 becomes
  // square 3, letter C.
  WriteAt(2, 9,
          std::string("В квадрате  ") + SquareLetter(work.square) +
              " наихудшие показатели были по ингредиенту:");
  const int ingredient = ChooseLabel(kIngredientLabels.items, 14, 6, 9, 11);

  DrawSingleFrame({1, 14, 80, 19}, kYellow, kBlack);
  UseColours(kAnswerColours);
  WriteAt(2, 15,
          "В выделенном квадрате максимальное загрязнение "
          " каждым ингредиентом составляло:");
  ShowPleaseWait(2);
  ScanScreen screen(ScanPurpose::kMaxima);
  const Concentrations maxima = ScanDaytimeMaxima(DaySquareOrigin(work.square), screen);

  BlankRows(kProgressRow, kProgressRow, kAnswerColours);
  // Each value ends under its ingredient's label.
  MoveCursor(2, 16);
  // With cells of 14 and labels of 6 the chooser ends its first label in column 19, then one every
  // 14 columns. From column 2, a first field of 18 also ends in 19 and the later fields of 14 keep
  // step, so the cell width above and these widths change together.
  for (int j = 1; j <= kIngredientCount; ++j) WriteText(FormatReal(maxima[j], j == 1 ? 18 : 14, 2));
  work.s3 = ScoreWorstIngredient(ingredient, maxima);
  work.ingredientAnswer = ingredient;
  work.maxima = maxima;
  WriteScoreLine(2, 18, " За ТРЕТИЙ ответ Ваш балл  ", work.s3,
                 "                (максимальный балл " + MaximumText(3) + ")");
  // Builds on the percentage item 2 left, which is overwritten here.
  work.dayPercent = DayPercentAfterThree(work.s3, work.dayPercent);
  WriteAt(2, 23,
          "За ТРИ ответа Вы набрали  " + FormatReal(work.dayPercent, 5, 1) +
              "% от максимально возможной суммы");
  ReadKey();
}
