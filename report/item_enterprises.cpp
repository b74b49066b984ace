/*
 * Asks and scores the report's fourth question, on how the enterprises did over the past day. A
 * menu picks one of three answers and each has its own screen: the first is judged from the tally
 * alone, while the other two collect one answer per enterprise and then show the real state under
 * them. Each branch returns its score to ReportEnterprises, which stores it in the shared work
 * record and joins it to the running percentage. That percentage must already hold the result of
 * the first three items.
 */
#include <string>

#include "console/boxes.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/popup_menu.h"
#include "console/text_layout.h"
#include "report/enterprise_state.h"
#include "report/grades.h"
#include "report/item_points.h"
#include "report/report_choosers.h"
#include "report/report_items.h"
#include "report/report_screen.h"
#include "report/report_words.h"
#include "run/selections.h"

namespace {

// The numbers 1..15 over the enterprises' answer columns: 1 right after the title, enterprise k
// at column 5 k + shift.
void NumberEnterprises(int row, const char* title, int shift) {
  // The title's length and shift go together, so that the 1 lands where the loop would have put
  // it. "N  " is 3 long with shift -3: the 1 ends in column 2 + 3 + 2 - 1 = 6, and the 2, five
  // wide from column 7, ends in 11. A title of another length needs shift = length - 6.
  WriteAt(2, row, title + FormatInt(1, 2));
  for (int k = 2; k <= kSourceCount; ++k) WriteAt(5 * k + shift, row, FormatInt(k, 5));
}

Real AnswerNoExceedance(const EnterpriseTally& tally) {
  const Real s4 = ScoreNoExceedance(tally);
  DrawSingleFrame({1, 11, 80, 13}, kYellow, kBlack);
  UseColours(kAnswerColours);
  // Full marks need all the enterprises within the limit; a single one outside it leads to the
  // other branch.
  if (tally.withinMpe == kSourceCount) {
    WriteAt(6, 12, "Ваш ответ ПРАВИЛЕН. За него Вы получаете максимальный балл   ");
    WriteBlinking(" " + MaximumText(4) + " ");
  } else {
    // The explanation needs two more rows than the praise, so the frame is drawn again, taller,
    // over the first one.
    DrawSingleFrame({1, 11, 80, 15}, kYellow, kBlack);
    WriteAt(6, 12, "  Ваш ответ НЕВЕРЕН:  ");
    MoveCursor(6, 13);
    if (tally.exceeded > 0) {
      WriteText(" Число предприятий, на которых было превышение ");
      WriteText("без аварий -   ");
      WriteBlinking(std::to_string(tally.exceeded));
      // The cursor moves down only when this count was written; with no such enterprises the
      // accident count takes row 13 itself.
      MoveCursor(6, 14);
    }
    if (tally.accident > 0) {
      WriteText(" Число предприятий, на которых были аварии -   ");
      WriteBlinking(std::to_string(tally.accident));
    }
    // Besides clearing the rows, this leaves the answer colours set, and the score line below is
    // written in them.
    BlankRows(23, 24, kAnswerColours);
    WriteScoreLine(2, 23, " Вы получаете балл  ", s4,
                   "                 (максимальный балл " + MaximumText(4) + ")");
  }
  WaitAtBottom();
  return s4;
}

Real AnswerExceedanceList(EnterpriseAnswers& answers) {
  BlankRows(12, 13, kQuestionColours);
  WriteAt(2, 12, "Перечень предприятий, на которых было  превышение ПДВ ");
  NumberEnterprises(13, "N  ", -3);
  BlankArea({8, 14, 78, 15}, kOptionColours);
  // A chooser takes four columns for the word and one for its bar, which fills the step of 5
  // exactly: enterprise 1 has columns 4-8, enterprise 2 has 9-13. All the answers are in before
  // any truth is drawn.
  for (int k = 1; k <= kSourceCount; ++k) answers[k] = ChooseExceedance(5 * k - 1, 14, 4);

  DrawSingleFrame({1, 16, 80, 21}, kYellow, kBlack);
  for (int k = 1; k <= kSourceCount; ++k) {
    const EnterpriseClass truth = ClassifyEnterprise(k);
    const char* label = EnterpriseClassWord(truth);
    const bool wrong = ExceedanceAnswerWrong(truth, answers[k]);
    MoveCursor(5 * k - 2, 17);
    // Five wide from 5 k - 2, the true word ends in column 5 k + 2, the same column where the
    // answer above it ends.
    WriteInColours(PadLeft(label, 5), wrong ? kWrongColours : kAnswerColours);
  }
  const Real s4 = ScoreExceedanceList(answers);
  UseColours(kAnswerColours);
  WriteAt(2, 18, "Сопоставьте свои ответы с реальным положением.");
  WriteScoreLine(2, 20, " Вы получаете балл   ", s4,
                 "              (максимальный балл " + MaximumText(4) + ") ");
  return s4;
}

Real AnswerAccidentStates(EnterpriseAnswers& answers) {
  UseColours(kQuestionColours);
  WriteAt(6, 13, " Для каждого предприятия укажите: ");
  ClearToEndOfLine();
  WriteAt(1, 14, " НЕТ  - аварии на предприятии не было и нет,");
  WriteAt(46, 14, " ВЗН  - авария возникла сегодня,");
  WriteAt(1, 15, " ПРД  - авария продолжается больше суток,");
  WriteAt(46, 15, " УСТР - авария сегодня устранена.");
  NumberEnterprises(16, "ПРЕД.", -1);
  BlankArea({6, 17, 80, 20}, kOptionColours);
  // Each chooser leaves its choice on row 17 and blanks the three rows below, which is why the
  // frame drawn next can start at row 18.
  for (int k = 1; k <= kSourceCount; ++k) answers[k] = ChooseAccidentState(5 * k + 1, 17);

  DrawSingleFrame({1, 18, 80, 22}, kYellow, kBlack);
  for (int k = 1; k <= kSourceCount; ++k) {
    // The state serves both as index of the label and as the value compared with the answer, so it
    // must be numbered 1..4 just as ChooseAccidentState numbers its rows.
    const int truth = AccidentState(k);
    MoveCursor(5 * k + 1, 19);
    WriteInColours(kAccidentStateLabels[truth],
                   answers[k] == truth ? kAnswerColours : kWrongColours);
  }
  // The colours above tell only a match from a mismatch; what a mismatch costs is settled here.
  const Real s4 = ScoreAccidentStates(answers);
  UseColours(kAnswerColours);
  WriteAt(10, 20, "А  ЭТО  РЕАЛЬНО  БЫЛО");
  WriteScoreLine(3, 21, "За ответ Вы получаете балл  ", s4,
                 "                (максимальный балл " + MaximumText(4) + ")");
  return s4;
}

}  // namespace

void ReportEnterprises(ReportWork& work) {
  BlankRows(8, 16, kQuestionColours);
  WriteAt(2, 8, PadLeft("ПУНКТ 4", 35));
  const EnterpriseTally tally = CountEnterprises();
  MenuSpec menu =
      MakeMenu(" В течение прошедших суток : ", {6, 9, 70, 13},
               {kEnterprisesAnswers[1], kEnterprisesAnswers[2], kEnterprisesAnswers[3]});
  UseReportMenuColours(menu.colours);
  // The choice goes through the global MenuChoice2 and is then copied into the work record, so
  // both hold the same number.
  MenuChoice2 = PopupMenu(menu, kNoKeys, kEnterOnly).item;
  work.enterprisesAnswer = MenuChoice2;
  // The menu leaves its window at its inside; the answers are laid out on the whole screen.
  SetConsoleWindow(kWholeScreen);

  if (MenuChoice2 == kAnswerNoExceedance) {
    work.s4 = AnswerNoExceedance(tally);
  } else if (MenuChoice2 == kAnswerExceedanceList) {
    work.s4 = AnswerExceedanceList(work.enterpriseAnswers);
  } else {
    work.s4 = AnswerAccidentStates(work.enterpriseAnswers);
  }

  // Takes the percentage left by item 3 and replaces it, so this must run once, after that item.
  work.dayPercent = DayPercentAfterFour(work.s4, work.dayPercent);
  UseColours(kAnswerColours);
  WriteAt(10, 24,
          "За 4 ответа Вы набрали " + FormatReal(work.dayPercent, 6, 1) +
              "% от максимально возможной суммы");
  WaitAtBottom();
}
