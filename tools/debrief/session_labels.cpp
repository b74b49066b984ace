#include "tools/debrief/session_labels.h"

#include "tools/debrief/html_text.h"

namespace {

template <std::size_t N>
std::string Pick(const char* const (&labels)[N], int oneBased) {
  return oneBased >= 1 && oneBased <= static_cast<int>(N) ? labels[oneBased - 1] : "?";
}

}  // namespace

std::string ExceedanceLabel(int answer) {
  static const char* const labels[] = {"ПРЕВ", "НОРМ"};
  return Pick(labels, answer);
}

std::string WorstSquareLabel(int answer) {
  static const char* const labels[] = {"НОРМА",  "КВАД.A", "КВАД.B", "КВАД.C",
                                       "КВАД.D", "КВАД.E", "КВАД.F"};
  return Pick(labels, answer);
}

std::string IngredientLabel(int ingredient) {
  static const char* const labels[] = {"СЕРА", "АЗОТ", "УГЛЕР.", "ПЫЛЬ", "АММИАК"};
  return Pick(labels, ingredient);
}

std::string EnterprisesAnswerLabel(int answer) {
  static const char* const labels[] = {"КАЖДОЕ ПРЕДПРИЯТИЕ НЕ ПРЕВЫШАЛО ПДВ",
                                       "ПРЕВЫШЕНИЕ ПДВ БЫЛО, НО НЕ БЫЛО АВАРИЙ",
                                       "НА ПРЕДПРИЯТИЯХ БЫЛИ АВАРИИ"};
  return Pick(labels, answer);
}

std::string ForecastClassLabel(int prevailing) {
  static const char* const labels[] = {"НОРМА", "ОТ НОРМЫ ДО ДВУХ ПДК", "СВЫШЕ ДВУХ ПДК"};
  return Pick(labels, prevailing);
}

std::string EnterpriseClassLabel(EnterpriseClass c) {
  switch (c) {
    case EnterpriseClass::kWithinMpe:
      return "НОРМ";
    case EnterpriseClass::kExceeded:
      return "ПРЕВ";
    case EnterpriseClass::kAccident:
      break;
  }
  return "АВАР";
}

std::string AccidentStateLabel(int state) {
  return state >= 1 && state <= kAccidentStateCount ? Trimmed(kAccidentStateLabels[state - 1])
                                                    : "?";
}

std::string MomentLabel(const ReportMoment& moment) {
  switch (moment.emissions) {
    case ReportEmissions::kNight:
      return "ночь, 6:30 (пункт 1)";
    case ReportEmissions::kDaytime:
      return ClockText(moment.minute) + ", дневные выбросы (пункты 2, 3)";
    case ReportEmissions::kPresent:
      return "завтра 15:00, выбросы как сейчас (пункт 5)";
    case ReportEmissions::kPassport:
      break;
  }
  return "завтра 15:00, паспортные выбросы (пункт 5)";
}
