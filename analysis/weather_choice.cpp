/*
 * Asks which weather program 1 should compute with and makes it current. ChooseFieldWeather sends
 * item 1 to a moment of today and any other item to a forecast; both paths call WeatherAt for its
 * effect on the current weather and return the minute, counted from today's midnight. A forecast
 * goes through only if ForecastRequested finds a report in World that reaches far enough.
 */
#include "analysis/weather_choice.h"

#include <string>

#include "console/boxes.h"
#include "console/colours.h"
#include "console/number_entry.h"
#include "console/scoped_screen.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "run/shown_telling.h"
#include "world/weather.h"
#include "world/world_state.h"

namespace {

// Any forecast at least as far ahead serves: the 6-day report covers days 1..6, the 3-day one
// days 1..3, tomorrow's day 1 only.
bool ForecastRequested(int days) {
  const auto& taken = World.meteoReportTaken;
  // For day 2 a report in slot 5 or 6 will do; slot 4 counts for day 1 alone.
  return (days == 1 && taken[4] == 1) || (days <= 3 && taken[5] == 1) ||
         (days <= 6 && taken[6] == 1);
}

std::int32_t AskMomentToday(int menuTop) {
  const ScopedScreen saved;
  const int row = menuTop + 2;
  SetColours(kYellowOnBlack);
  WriteAt(14, row, "Укажите нужное Вам время    час    мин");
  const std::int32_t hours = EnterNumber(0, {.x = 39, .y = row, .width = 2, .max = 24}).value;
  const std::int32_t minutes = EnterNumber(0, {.x = 46, .y = row, .width = 2, .max = 60}).value;
  const std::int32_t t = hours * 60 + minutes;
  // A moment still to come is a question like any other.
  WeatherAt(t);
  return t;
}

std::int32_t AskForecast(int menuTop, GameWatcher& watcher) {
  const ScopedScreen saved;
  const int row = menuTop + 3;
  SetColours(kYellowOnBlack);
  WriteAt(14, row, "УКАЖИТЕ НУЖНЫЕ ВАМ СУТКИ   ");
  const std::int32_t days =
      EnterNumber(1, {.x = 39, .y = row, .width = 1, .min = 1, .max = 6}).value;
  if (!ForecastRequested(days)) {
    // Names the shortest report that would have covered the days: 2 gives the 3-day one, 4 the
    // 6-day one.
    const char* ahead = days == 1 ? "завтра" : days <= 3 ? "3 суток" : "6 суток";
    const std::string notice = std::string("ВЫ не запрашивали прогноза на ") + ahead;
    TellRefusal(watcher, {notice}, 1, FieldWeatherWords(2, days * kMinutesPerDay + 1));
    MessageBox("", notice);
    return 0;
  }
  // One minute past the midnight that opens the chosen day; the whole-number division in
  // FieldWeatherWords drops that minute and gives the days back.
  const std::int32_t t = days * kMinutesPerDay + 1;
  WeatherAt(t);
  return t;
}

}  // namespace

std::int32_t ChooseFieldWeather(int item, int menuTop, GameWatcher& watcher) {
  return item == 1 ? AskMomentToday(menuTop) : AskForecast(menuTop, watcher);
}

std::string FieldWeatherWords(int item, std::int32_t t) {
  if (item == 1) return "метеоусловия на " + ClockWords(t);
  return "прогноз погоды через " + std::to_string(t / kMinutesPerDay) + " сут.";
}
