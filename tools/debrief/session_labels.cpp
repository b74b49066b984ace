/*
 * Turns the numbers of answers, truths and menu items into the words the game shows. Most
 * functions pass their table to Pick, which checks the range and trims the blanks, so a number
 * outside a table becomes "?" instead of a read past its end.
 */
#include "tools/debrief/session_labels.h"

#include "frame/main_menu_items.h"
#include "report/report_words.h"
#include "tools/debrief/html_text.h"

namespace {

// N comes from the table's own type, so the range follows the table when its length changes. The
// tables count from 1, and an answer of 0 gives "?".
template <int N>
std::string Pick(const OneBased<const char*, N>& words, int oneBased) {
  return oneBased >= 1 && oneBased <= N ? Trimmed(words[oneBased]) : "?";
}

}  // namespace

std::string ExceedanceLabel(int answer) {
  return Pick(kExceedanceWords, answer);
}

std::string NightClassLabel(int pointClassPlusOne) {
  return Pick(kNightClassNames, pointClassPlusOne);
}

std::string WorstSquareLabel(int answer) {
  return Pick(kWorstSquareLabels, answer);
}

std::string IngredientLabel(int ingredient) {
  return Pick(kIngredientLabels, ingredient);
}

std::string EnterprisesAnswerLabel(int answer) {
  return Pick(kEnterprisesAnswers, answer);
}

std::string ForecastClassLabel(int prevailing) {
  return Pick(kPrevailingClassAnswers, prevailing);
}

std::string EnterpriseClassLabel(EnterpriseClass c) {
  return EnterpriseClassWord(c);
}

std::string AccidentStateLabel(int state) {
  return Pick(kAccidentStateLabels, state);
}

std::string MomentLabel(const ReportMoment& moment) {
  switch (moment.emissions) {
    case ReportEmissions::kNight:
      return "ночь, 6:30 (пункт 1)";
    case ReportEmissions::kDaytime:
      // The daytime emissions are used at more than one time of day, so the time is taken from the
      // moment itself.
      return ClockText(moment.minute) + ", дневные выбросы (пункты 2, 3)";
    case ReportEmissions::kPresent:
      return "завтра 15:00, выбросы как сейчас (пункт 5)";
    case ReportEmissions::kPassport:
      // The passport case leaves the switch for the return below, which gives every path a value.
      break;
  }
  return "завтра 15:00, паспортные выбросы (пункт 5)";
}

std::string ActionName(int item) {
  // The menu's entries are records with a name and not plain strings, so the range check of Pick
  // is repeated here.
  if (item < 1 || item > kMainMenuItems.size) return "?";
  return Trimmed(kMainMenuItems[item].name);
}
