#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/weather_report.h"
#include "reference/reference_screens.h"
#include "tests/reference/info_box_reading.h"
#include "tests/support/harness.h"
#include "world/weather.h"
#include "world/world_state.h"

namespace {

using Lines = std::vector<std::string>;

// Points 1 (08:00) and 2 (15:00) of the day's series; rain from minute 480 to 480.
void SetPoints(Real speed1, Real speed2) {
  WeatherSeries& w = World.weatherSeries;
  w.temperature[1] = 17.4;
  w.temperature[2] = 27.4;
  w.pressure[1] = 748.6;
  w.pressure[2] = 768.6;
  w.windDirection[1] = 1.0;
  w.windDirection[2] = 3.0;
  w.windSpeed[1] = speed1;
  w.windSpeed[2] = speed2;
  w.rain[1] = 480;
  w.rain[2] = 480;
}

TEST(CurrentWeatherScreen, TheWeatherOfTheCurrentMinute) {
  const struct {
    int minute;
    Real speed1, speed2;
    Lines lines;
  } cases[] = {
      // At 08:00 exactly point 1, and the zero-length rain falls.
      {480,
       3.24,
       3.24,
       {"Температура воздуха -  17 градусов ", "Давление - 749 мм.рт.ст.",
        "Ветер " + WindDirectionName(1.0), "его скорость - 3.2 м/сек", "Идет дождь."}},
      // Halfway to 15:00, interpolated.
      {690,
       2.0,
       4.0,
       {"Температура воздуха -  22 градусов ", "Давление - 759 мм.рт.ст.",
        "Ветер " + WindDirectionName(2.0), "его скорость - 3.0 м/сек", "Ясно,без осадков."}},
      // A speed of 0.5 is wind; below it is calm, and the speed line stays.
      {480,
       0.5,
       0.5,
       {"Температура воздуха -  17 градусов ", "Давление - 749 мм.рт.ст.",
        "Ветер " + WindDirectionName(1.0), "его скорость - 0.5 м/сек", "Идет дождь."}},
      {480,
       0.49,
       0.49,
       {"Температура воздуха -  17 градусов ", "Давление - 749 мм.рт.ст.", "Безветрие",
        "его скорость - 0.5 м/сек", "Идет дождь."}},
  };
  for (const auto& c : cases) {
    Harness h;
    Harness::StartDayOne();
    SetPoints(c.speed1, c.speed2);
    World.weather = WeatherState{};
    World.clock.minute = c.minute;
    EXPECT_THROW(ShowCurrentWeather(), ScriptEnded);
    const ShownBox box = ReadBox(7, 13, 60);
    EXPECT_EQ(box.bottom, 19);
    EXPECT_EQ(box.title, "В НАСТОЯЩИЙ МОМЕНТ:");
    EXPECT_EQ(box.lines, c.lines) << c.minute << " " << c.speed1;
    // The screen leaves behind the weather the dispersion model would read now.
    const WeatherState shown = World.weather;
    WeatherAt(c.minute);
    EXPECT_EQ(shown, World.weather);
  }
}

}  // namespace
