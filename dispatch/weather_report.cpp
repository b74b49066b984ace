/*
 * Turns the current weather series into one of six reports chosen from a menu. The chosen number k
 * runs through everything: it picks the title, the series point and the rain rule, and places the
 * box. Each report is passed to the watcher, put on the screen, marked as taken and then charged
 * to the clock.
 */
#include "dispatch/weather_report.h"

#include "console/boxes.h"
#include "console/console.h"
#include "console/popup_menu.h"
#include "console/status_clock.h"
#include "console/text_layout.h"
#include "run/action_menu.h"
#include "run/game_watcher.h"
#include "run/time_charging.h"
#include "world/rounding.h"
#include "world/wind_words.h"

namespace {

constexpr int kReportCost = 15;

const char* const kReportTitles[kWeatherPoints] = {
    "СЕГОДНЯ В 8.00 ОЖИДАЕТСЯ:", "СЕГОДНЯ В 15.00  ОЖИДАЕТСЯ:", "СЕГОДНЯ В 22.00 ОЖИДАЕТСЯ:",
    "ЗАВТРА В 15.00 ОЖИДАЕТСЯ:", "ЧЕРЕЗ 3 ДНЯ ОЖИДАЕТСЯ:",      "ЧЕРЕЗ 6 ДНЕЙ ОЖИДАЕТСЯ:",
};

MenuSpec ReportMenu() {
  return MakeMenu(
      "КАКУЮ МЕТЕОСВОДКУ ВЫ ЗАПРАШИВАЕТЕ?", {14, 6, 70, 13},
      {"На 8.00 текущего дня;", "На 15.00 текущего дня;", "На 22.00 текущего дня;",
       "На 15.00 завтрашнего дня;", "Прогноз на трое суток;", "Прогноз на шесть суток;"});
}

// Today's points are told from the day's actual rain interval, compared with the two hours after
// the report's moment; the later points only have a forecast share of rain.
std::string PrecipitationLine(int k) {
  const WeatherSeries& series = World.weatherSeries;
  if (k <= 3) {
    const Real start = series.rain[1];
    const Real end = series.rain[2];
    // Minutes of the day: k = 2 gives 900 to 1020, that is 15:00 to 17:00. Both ends count, so
    // rain starting exactly at 17:00 is still reported as possible.
    const int windowStart = 420 * k + 60;
    const int windowEnd = 420 * k + 180;
    return start <= windowEnd && end >= windowStart ? "возможен дождь" : "дождь не ожидается";
  }
  // Must stay below the branch for today, because rain[1] and rain[2] hold minutes there, not
  // shares. A share of exactly 0.1 already counts as short rain.
  const Real share = series.rain[k];
  if (share < 0.1) return "Без осадков";
  if (share < 0.5) return "Кратковременный дождь";
  if (share < 0.8) return "дождь";
  return "непрерывный дождь";
}

InfoBoxSpec ReportBox(int k) {
  const WeatherSeries& series = World.weatherSeries;
  const Real speed = series.windSpeed[k];
  const bool windy = speed > kCalmReportSpeed;
  const std::string windLine =
      windy ? "Ветер " + WindDirectionName(series.windDirection[k]) : "Безветрие";
  const std::string speedLine =
      windy ? "Скорость ветра около " + FormatReal(speed, 3, 1) + " м/сек" : "";
  // Titles are indexed from 0 but points from 1, hence k - 1. In calm weather the speed line is
  // left empty rather than dropped, so the box keeps five lines.
  return MakeInfoBox(
      {5, 7 + k, 65, 13 + k}, kReportTitles[k - 1],
      {"Температура около " + FormatInt(RoundToInt(series.temperature[k]), 3) + " градусов",
       "Давление " + FormatInt(RoundToInt(series.pressure[k]), 3) + " мм.рт.ст.", windLine,
       speedLine, PrecipitationLine(k)});
}

}  // namespace

void RequestWeatherReport(GameWatcher& watcher) {
  RunActionMenu(ReportMenu(), {}, [&watcher](int k) {
    const InfoBoxSpec box = ReportBox(k);
    // Told before the charge below, so the recorded minute is the one at which the report was
    // requested.
    watcher.Shown({.kind = ShownKind::kWeatherReport,
                   .day = World.clock.day,
                   .minute = World.clock.minute,
                   .report = k,
                   .lines = BoxLines(box)});
    InfoBox(box);
    // The analysis programs trust only the points whose reports were asked for today.
    World.meteoReportTaken[k] = 1;
    ChargeTime(kReportCost);
    ShowClock();
  });
}

std::string WindDirectionName(Real d) {
  return std::string(WindWordFor(d));
}
