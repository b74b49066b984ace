/*
 * Asks for each square whether the past night exceeded the limit, then scans the night and scores
 * the answers against what was found. The answers are all taken before the scan, whose results are
 * laid out under the same column letters. Answers, scan and score go into the work record for the
 * items that follow.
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

namespace {

// The title of a table column and the letters A-F in columns of ten.
std::string LetterRow(const char* title) {
  // Written from column 2, the title ends in column 14 and letter d stands in column 14 + 10 d, so
  // A is in 24. The choosers start at 10 d + 9 and are 9 wide, which puts a four-letter word in
  // columns 24-27 for A. A change to either width must be matched in the other.
  std::string row = PadLeft(title, 13);
  for (int d = 1; d <= kSquareCount; ++d) row += PadLeft(std::string(1, SquareLetter(d)), 10);
  return row;
}

}  // namespace

void ReportPastNight(ReportWork& work) {
  BlankRows(8, 14, kQuestionColours);
  WriteAt(2, 8, PadLeft("ПУНКТ 1", 35));
  WriteAt(2, 9, "Квадраты, на территории которых прошедшей  Н О Ч Ь Ю ");
  WriteAt(2, 10, " было превышение ПДК хотя бы по одному ингредиенту:");
  WriteAt(2, 11, LetterRow("КВАДРАТ"));
  SquareAnswers answers;
  // Each option word starts under its square's letter.
  for (int d = 1; d <= kSquareCount; ++d) answers[d] = ChooseExceedance(10 * d + 9, 12, 9);

  DrawSingleFrame({1, 14, 80, 22}, kYellow, kBlack);
  UseColours(kAnswerColours);
  WriteAt(2, 15, "Сверьте ВАШИ ответы с таблицей, где указаны площади (в %) квадрата,");
  WriteAt(2, 16, "на которых   Н О Ч Ь Ю    Б Ы Л А   одна из трех указанных ситуаций");
  WriteAt(2, 18, LetterRow("квадрат"));
  for (int c = 1; c <= kNightClassNames.size; ++c)
    WriteAt(2, 18 + c, PadLeft(kNightClassNames[c], 13));

  ShowPleaseWait(1);
  ScanScreen screen(ScanPurpose::kScoring);
  const SquareTable night = ScanNight(screen);
  work.s1 = ScoreNight(answers, night);
  work.nightAnswers = answers;
  work.night = night;

  // Removes the waiting message from the progress row and leaves the answer colours set for the
  // score line.
  BlankRows(kProgressRow, kProgressRow, kAnswerColours);
  WriteScoreLine(2, 25, "В итоге за первый ответ ВЫ получаете балл  ", work.s1,
                 "          (максимум - " + MaximumText(1) + " )");
  // For now this holds plain points out of 6, not a percentage; ReportWorstSquare works the
  // percentage out afresh from s1 and s2.
  work.dayPercent = work.s1;
  ReadKey();
}
