/*
 * Answers whether the city's air will exceed permitted levels, either 1 to 6 days ahead or at an
 * hour from 8 to 24 today. Each question first needs its weather report: a set flag in
 * World.meteoReportTaken lets it go on, an unset one leads to a refusal notice and a smaller time
 * charge. An answered question leaves its forecast weather in World.weather, and the verdict
 * counts map squares under that weather, so the question has to run before the verdict.
 */
#include "analysis/air_quality_forecast.h"

#include "analysis/programs.h"
#include "console/boxes.h"
#include "console/colours.h"
#include "console/notice_window.h"
#include "console/number_entry.h"
#include "console/popup_menu.h"
#include "console/scoped_screen.h"
#include "console/status_clock.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "run/action_menu.h"
#include "run/shown_telling.h"
#include "run/time_charging.h"
#include "world/dispersion.h"
#include "world/weather.h"
#include "world/world_state.h"

namespace {

constexpr int kAnswerCost = 20;
constexpr int kRefusalCost = 5;
// Items are numbered by menu line, with continuation lines counted, so the second question is item
// 3.
constexpr int kDaysItem = 1;
constexpr int kHourItem = 3;
constexpr int kDaysVerdictTop = 12;
constexpr int kHourVerdictTop = 14;
constexpr int kProgram = 3;

std::string DaysChoice(std::int32_t d) {
  return "на " + std::to_string(d) + " сут. вперёд";
}

std::string HourChoice(std::int32_t h) {
  return "на " + std::to_string(h) + " час сегодня";
}

// Each range of days has a report of its own: a longer forecast does not stand in for it.
bool DaysReportTaken(int d) {
  if (d == 1) return World.meteoReportTaken[4] != 0;
  if (d <= 3) return World.meteoReportTaken[5] != 0;
  return World.meteoReportTaken[6] != 0;
}

// Same split as DaysReportTaken: 1 day gives 4, 2 or 3 days give 5, longer gives 6. If the two
// drifted apart, a question could pass on one report and be answered with another's weather.
int DaysWeatherPoint(int d) {
  if (d == 1) return 4;
  return d <= 3 ? 5 : 6;
}

// Flag 1 covers hour 8, flag 2 hours 9 to 15, flag 3 hours 16 to 24. The lower bound of 8 comes
// from the entry field in AskHourToday; a smaller hour would fall into the second group here.
bool HourReportTaken(int h) {
  if (h == 8) return World.meteoReportTaken[1] != 0;
  if (h <= 15) return World.meteoReportTaken[2] != 0;
  return World.meteoReportTaken[3] != 0;
}

void Refuse(const Rect& window, const std::string& firstLine, const std::string& choice,
            GameWatcher& watcher) {
  {
    const ScopedScreen saved;
    const std::vector<std::string> notice = {firstLine, "  поэтому расчеты невозможны"};
    TellRefusal(watcher, notice, kProgram, choice);
    ShowNoticeWindow(window, 1, notice);
  }
  // The block above has ended, so the notice is gone and the old screen is back before ShowClock
  // draws; inside it, the restored screen would cover the new time.
  ChargeTime(kRefusalCost);
  ShowClock();
}

void ShowVerdict(int top, const std::string& title, const std::string& choice,
                 GameWatcher& watcher) {
  const std::vector<std::string> lines = VerdictLines(ExceedingSquares());
  InfoBoxSpec box;
  // The bottom edge follows the text: with top 12, one verdict line ends the frame at row 14 and
  // two lines at row 15.
  box.frame = {8, top, 78, top + 1 + static_cast<int>(lines.size())};
  box.lines[++box.count] = title;
  for (const std::string& line : lines) box.lines[++box.count] = line;
  TellProgramAnswer(watcher, kProgram, choice, BoxLines(box));
  InfoBox(box);
}

// The questions go with their answers.
std::int32_t AskDaysAhead() {
  const ScopedScreen saved;
  SetColours(kYellowOnBlack);
  WriteAt(12, 11, "  Укажите,на сколько дней вперед произвести расчеты    ");
  return EnterNumber(1, {64, 11, 1, 1, 6}).value;
}

std::int32_t AskHourToday() {
  const ScopedScreen saved;
  SetColours(kYellowOnBlack);
  WriteAt(12, 13, "  Укажите,на какой час сегодняшнего дня ");
  WriteAt(12, 14, "  произвести расчет/от 8 до 24/    ");
  return EnterNumber(8, {44, 14, 2, 8, 24}).value;
}

}  // namespace

ForecastAnswer ForecastDaysAhead(GameWatcher& watcher) {
  const std::int32_t d = AskDaysAhead();
  if (!DaysReportTaken(d)) {
    Refuse({10, 11, 60, 12},
           "  Вы не запрашивали сегодня метеосводку на " + FormatInt(d, 2) + " суток вперед",
           DaysChoice(d), watcher);
    return {false, d};
  }
  WeatherAtPoint(DaysWeatherPoint(d));
  // A forecast knows no rain interval; the calm minutes stay as last evaluated.
  World.weather.raining = 0;
  ChargeTime(kAnswerCost);
  ShowClock();
  return {true, d};
}

ForecastAnswer ForecastHourToday(GameWatcher& watcher) {
  const std::int32_t h = AskHourToday();
  if (!HourReportTaken(h)) {
    Refuse({10, 13, 60, 14}, "  Вы не запрашивали метеосводку на " + FormatInt(h, 2) + " час",
           HourChoice(h), watcher);
    return {false, h};
  }
  WeatherAt(h * 60);
  // The hour's answer charges its time without the mark, so leaving the menu still costs 5.
  World.clock.minute += kAnswerCost;
  ShowClock();
  return {true, h};
}

// Takes the city as squares of 10 by 10, three across and two up, and tests their centres: a = 2
// and b = 1 give the point 25, 15. The contributions of all sources are summed for each
// ingredient, and a sum equal to the MPC does not count.
int ExceedingSquares() {
  int count = 0;
  for (int a = 0; a <= 2; ++a) {
    for (int b = 0; b <= 1; ++b) {
      const DilutionFactors k = Dispersion(10 * a + 5, 10 * b + 5);
      for (int j = 1; j <= kIngredientCount; ++j) {
        Real concentration = 0;
        for (int i = 1; i <= kSourceCount; ++i)
          concentration = World.sources[i].emission[j] * k[i] + concentration;
        if (concentration > World.ingredients[j].mpc) {
          ++count;
          // One ingredient is enough; without the break a square with two of them too high would
          // count twice.
          break;
        }
      }
    }
  }
  return count;
}

std::vector<std::string> VerdictLines(int exceedingSquares) {
  if (exceedingSquares <= 2) return {"Oтсутствие превышения ПДК по всему району города"};
  if (exceedingSquares <= 5) return {"Незначительное превышение ПДК в отдельных районах города"};
  if (exceedingSquares <= 11) {
    return {"Неустойчивое состояние воздуха.Примерно на половине территории",
            "города возможно превышение ПДК по разным ингредиентам"};
  }
  if (exceedingSquares <= 15) {
    return {"Неудовлетворительное качество воздуха-на большей части",
            "территории города ожидается превышение  ПДК"};
  }
  return {"Очень тяжелое состояние-на всей территории города", "ожидается превышение ПДК"};
}

void AirQualityForecast(GameWatcher& watcher) {
  const MenuSpec menu =
      MakeMenu("ПРОГРАММОЙ РАСЧЕТ ПРОГНОЗА КАЧЕСТВА ВОЗДУХА", {10, 8, 73, 13},
               {" Программа оценивает качество воздуха на несколько дней вперед",
                Continued(" полагая,что выбросы предприятий не превысят предельных норм"),
                " Либо Вам требуется оценка качества воздуха",
                Continued(" на несколько часов вперед,но сегодняшнего дня")});
  // The mark keeps what the service menu has charged so far.
  RunActionMenu(menu, {.mark = TimeMark::kAsFound}, [&watcher](int item) {
    if (item == kDaysItem) {
      const ForecastAnswer answer = ForecastDaysAhead(watcher);
      // After a refusal nothing more is shown, since Refuse has already given the notice and
      // charged for it.
      if (answer.answered) {
        ShowVerdict(kDaysVerdictTop,
                    "Через " + FormatInt(answer.value, 1) + " суток прогнозируется:",
                    DaysChoice(answer.value), watcher);
      }
    } else if (item == kHourItem) {
      const ForecastAnswer answer = ForecastHourToday(watcher);
      if (answer.answered) {
        ShowVerdict(kHourVerdictTop, "На " + FormatInt(answer.value, 2) + " час прогнозируется:",
                    HourChoice(answer.value), watcher);
      }
    }
  });
}
