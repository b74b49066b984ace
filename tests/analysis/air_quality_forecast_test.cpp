/*
 * Checks the air quality forecast from the choice of day or hour, through the count of exceeding
 * squares, to the verdict on the screen. Each test gives the harness its keys, starts day one and
 * then writes its own values into World, so that these are what the forecast reads. Where a script
 * runs out of keys on purpose, ScriptEnded leaves the last window standing for the cell checks.
 * Expected concentrations come from Dispersion itself, which lets the tests set a limit exactly at
 * a value or one step below it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/air_quality_forecast.h"
#include "analysis/programs.h"
#include "console/text_window.h"
#include "tests/support/harness.h"
#include "world/dispersion.h"
#include "world/world_state.h"

namespace {

// Every point of the series told apart, and a day that rains from morning to night.
void DistinctWeatherPoints() {
  WeatherSeries& s = World.weatherSeries;
  for (int k = 1; k <= kWeatherPoints; ++k) {
    // The half makes rounding visible: point 4 holds 14.5 and must become 15, where rounding half
    // to even would give 14.
    s.temperature[k] = 10 + k + 0.5;
    s.pressure[k] = 740 + k;
    s.windDirection[k] = 0.5 * k;
    s.windSpeed[k] = 2 + k;
  }
  s.rain[1] = 0;
  s.rain[2] = 1440;
  // Raining starts at 1 and the series rains all day, so a 0 afterwards can only have been written
  // by the forecast.
  World.weather.raining = 1;
  World.weather.calmMinutes = 77;
}

// Keys that turn the days field (starting at 1) to d and end it.
std::string DaysKeys(int d) {
  // The count starts at 1 because the field does: three days need two "+" and then Enter.
  std::string keys;
  for (int i = 1; i < d; ++i) keys += "+ ";
  return keys + "Enter";
}

// Only source 7 emits, only its sulphur oxide; in a windless hour with the patch drifted west
// the square (5, 5) is the only centre it reaches.
void OneSourceOverFirstSquare() {
  for (int i = 1; i <= kSourceCount; ++i)
    for (int j = 1; j <= kIngredientCount; ++j) World.sources[i].emission[j] = 0;
  World.sources[7].emission[1] = 24.1;
  World.sources[7].emission[2] = 8.7;
  // A fresh state drops whatever calm or rain the started day had, leaving only the three values
  // set below.
  World.weather = WeatherState{};
  World.weather.pressure = 760;
  World.weather.windSpeed = 0.1;
  World.weather.windDirection = 3.14;
}

Real ConcentrationAtFirstCentre(int j) {
  // The exact limit tests rest on this product matching the forecast's own sum to the last bit.
  return World.sources[7].emission[j] * Dispersion(5, 5)[7];
}

}  // namespace

TEST(ForecastDaysAhead, EachRangeOfDaysNeedsItsOwnReport) {
  // Reports 4, 5 and 6 serve days 1, 2..3 and 4..6 only; a longer one never stands in.
  const std::vector<std::vector<int>> taken = {{}, {4}, {5}, {6}, {4, 5, 6}};
  // Each row pairs a number of days with the one report, and so the one weather point, that serves
  // it; 2 and 3 days share point 5.
  const struct {
    int days;
    int point;
  } ranges[] = {{1, 4}, {2, 5}, {3, 5}, {4, 6}, {6, 6}};
  for (const auto& range : ranges) {
    for (const std::vector<int>& reports : taken) {
      bool expected = false;
      for (const int k : reports) expected = expected || k == range.point;
      // A refusal waits for a key before it closes, so the refused cases get one key more.
      Harness h(DaysKeys(range.days) + (expected ? "" : " x"));
      Harness::StartDayOne(3);
      DistinctWeatherPoints();
      for (const int k : reports) World.meteoReportTaken[k] = 1;
      // Kept whole, so that a refusal can be shown to leave every field of the weather as it was.
      const WeatherState before = World.weather;

      const ForecastAnswer answer = ForecastDaysAhead();

      SCOPED_TRACE("days " + std::to_string(range.days) + ", reports taken " +
                   std::to_string(reports.size()));
      EXPECT_EQ(answer.answered, expected);
      // The number chosen comes back even when the forecast is refused.
      EXPECT_EQ(answer.value, range.days);
      EXPECT_EQ(World.timeCharged, 1);
      EXPECT_EQ(SavedScreenDepth(), 0);
      if (expected) {
        // An answer leaves the clock at 440 and a refusal at 425, so the answer costs 15 minutes
        // more.
        EXPECT_EQ(World.clock.minute, 440);
        const int k = range.point;
        EXPECT_EQ(World.weather.temperature, 11 + k) << "rounded half away from zero";
        EXPECT_EQ(World.weather.pressure, 740 + k);
        EXPECT_EQ(World.weather.windDirection, 0.5 * k);
        EXPECT_EQ(World.weather.windSpeed, 2 + k);
        EXPECT_EQ(World.weather.raining, 0) << "a forecast is rain-free";
        EXPECT_EQ(World.weather.calmMinutes, 77);
      } else {
        EXPECT_EQ(World.clock.minute, 425);
        EXPECT_EQ(World.weather, before);
      }
    }
  }
}

TEST(ForecastHourToday, EachPartOfTheDayNeedsItsOwnReport) {
  // The keys edit the two digits of 08 separately: "+" gives 09, Left and "+" give 19, then Right
  // and four "-" give 15. Five "-" give 14 instead, and a last Left and "+" make it 24.
  const struct {
    const char* keys;  // the hour field starts at 8
    int hour;
    int report;
  } hours[] = {
      {"Enter", 8, 1},
      {"+ Enter", 9, 2},
      {"+ Left + Right -*4 Enter", 15, 2},
      {"+ Left + Right -*3 Enter", 16, 3},
      {"+ Left + Right -*5 Left + Enter", 24, 3},
  };
  for (const auto& hour : hours) {
    for (int report = 1; report <= 3; ++report) {
      // Just one report is taken at a time, so each hour is answered once and refused twice. Hours
      // 15 and 16 stand on either side of the change from report 2 to report 3.
      const bool expected = report == hour.report;
      Harness h(std::string(hour.keys) + (expected ? "" : " x"));
      Harness::StartDayOne(3);
      World.meteoReportTaken[report] = 1;

      const ForecastAnswer answer = ForecastHourToday();

      SCOPED_TRACE("hour " + std::to_string(hour.hour) + ", report " + std::to_string(report));
      EXPECT_EQ(answer.value, hour.hour);
      EXPECT_EQ(answer.answered, expected);
      EXPECT_EQ(World.clock.minute, expected ? 440 : 425);
      EXPECT_EQ(World.timeCharged, expected ? 0 : 1) << "an answered hour leaves the mark alone";
      EXPECT_EQ(SavedScreenDepth(), 0);
    }
  }
}

TEST(ForecastHourToday, TakesTheDaysWeatherWithItsRain) {
  // The rain set below lasts from minute 890 to 910: 15:00 is minute 900 and falls inside it,
  // 16:00 is minute 960 and falls after it.
  for (const int hour : {15, 16}) {
    Harness h(hour == 15 ? "+ Left + Right -*4 Enter" : "+ Left + Right -*3 Enter");
    Harness::StartDayOne(3);
    World.meteoReportTaken[2] = World.meteoReportTaken[3] = 1;
    World.weatherSeries.rain[1] = 890;
    World.weatherSeries.rain[2] = 910;
    ASSERT_TRUE(ForecastHourToday().answered);
    EXPECT_EQ(World.weather.raining, hour == 15 ? 1 : 0);
  }
}

TEST(ForecastRefusals, SayWhichReportIsMissingInTheirWindow) {
  {
    Harness h("+ Enter");
    Harness::StartDayOne(3);
    // The script has no key left to close the notice, so the exception comes while it is still on
    // the screen.
    EXPECT_THROW(ForecastDaysAhead(), ScriptEnded);
    // The line is longer than its window: it is cut after "суток" and its tail is written over.
    EXPECT_EQ(Harness::Text(10, 11, 51), "  Вы не запрашивали сегодня метеосводку на  2 суток");
    // The text takes 28 cells and the 23 blanks fill the row to 51, which is columns 10 to 60.
    EXPECT_EQ(Harness::Text(10, 12, 51), "  поэтому расчеты невозможны" + std::string(23, ' '));
    EXPECT_EQ(Harness::Attr(60, 12), 0x0E);
    // Column 61 and row 13 lie just outside the window, so these two checks fix its right and
    // lower edges.
    EXPECT_NE(Harness::Attr(61, 11), 0x0E);
    EXPECT_NE(Harness::Attr(10, 13), 0x0E);
  }
  {
    Harness h("+ Left + Right -*3 Enter");
    Harness::StartDayOne(3);
    EXPECT_THROW(ForecastHourToday(), ScriptEnded);
    EXPECT_EQ(Harness::Text(10, 13, 51),
              "  Вы не запрашивали метеосводку на 16 час" + std::string(10, ' '));
    EXPECT_EQ(Harness::Text(10, 14, 28), "  поэтому расчеты невозможны");
    EXPECT_EQ(Harness::Attr(10, 13), 0x0E);
    EXPECT_EQ(Harness::Attr(60, 14), 0x0E);
    EXPECT_NE(Harness::Attr(10, 12), 0x0E);
  }
}

TEST(ForecastQuestions, AskInYellowAtTheirCells) {
  {
    // With no keys at all the program stops at its first question, which is then read from the
    // screen.
    Harness h;
    Harness::StartDayOne(3);
    EXPECT_THROW(ForecastDaysAhead(), ScriptEnded);
    EXPECT_EQ(Harness::Text(12, 11, 53), "  Укажите,на сколько дней вперед произвести расчеты 1");
    EXPECT_EQ(Harness::Attr(64, 11), 0x0E);
  }
  {
    Harness h;
    Harness::StartDayOne(3);
    EXPECT_THROW(ForecastHourToday(), ScriptEnded);
    EXPECT_EQ(Harness::Text(12, 13, 40), "  Укажите,на какой час сегодняшнего дня ");
    EXPECT_EQ(Harness::Text(12, 14, 35), "  произвести расчет/от 8 до 24/ 08 ");
    EXPECT_EQ(Harness::Attr(45, 14), 0x0E);
  }
}

TEST(ExceedingSquares, ACentreExactlyAtTheMpcDoesNotCountOneJustAboveDoes) {
  Harness h;
  Harness::StartDayOne(3);
  OneSourceOverFirstSquare();
  ASSERT_GT(Dispersion(5, 5)[7], 0);
  // The other five centres must get exactly nothing from source 7, or the counts below could not
  // be tied to one square.
  for (const Real y : {5.0, 15.0})
    for (const Real x : {5.0, 15.0, 25.0})
      if (x != 5 || y != 5) {
        ASSERT_EQ(Dispersion(x, y)[7], 0) << x << " " << y;
      }
  const Real c1 = ConcentrationAtFirstCentre(1);
  const Real c2 = ConcentrationAtFirstCentre(2);
  // Limits this high cannot be reached, so only an ingredient whose limit is lowered below can
  // exceed.
  for (int j = 1; j <= kIngredientCount; ++j) World.ingredients[j].mpc = 1e9;

  World.ingredients[1].mpc = c1;
  EXPECT_EQ(ExceedingSquares(), 0);
  // The nearest representable value under c1 is the smallest step that turns "equal" into "above".
  World.ingredients[1].mpc = std::nextafter(c1, 0.0);
  EXPECT_EQ(ExceedingSquares(), 1);
  // Ingredient 1 is still over its limit here, so two ingredients now exceed in the same square.
  World.ingredients[2].mpc = std::nextafter(c2, 0.0);
  EXPECT_EQ(ExceedingSquares(), 1) << "a square counts once, however many ingredients exceed";
}

TEST(ExceedingSquares, SumsThePassportEmissionsAloneUnderTheCurrentWeather) {
  Harness h;
  Harness::StartDayOne(3);
  OneSourceOverFirstSquare();
  const Real c1 = ConcentrationAtFirstCentre(1);
  World.ingredients[1].mpc = std::nextafter(c1, 0.0);
  // Were the regimes multiplied in, source 7 would emit nothing and the count would fall to 0.
  for (int p = 1; p <= kPeriodCount; ++p) World.sources[7].regime[p] = 0;
  EXPECT_EQ(ExceedingSquares(), 1) << "the day's regimes play no part";
  // A calm of many hours spreads every patch over the whole city.
  World.weather.calmMinutes = 6000;
  for (int i = 1; i <= kSourceCount; ++i) World.sources[i].emission[1] = 1;
  // With a limit of zero any positive concentration exceeds, so all six squares count once the
  // patches reach them.
  World.ingredients[1].mpc = 0;
  EXPECT_EQ(ExceedingSquares(), 6);
}

TEST(VerdictLines, FollowTheWholeTable) {
  const std::vector<std::string> none = {"Oтсутствие превышения ПДК по всему району города"};
  const std::vector<std::string> slight = {
      "Незначительное превышение ПДК в отдельных районах города"};
  const std::vector<std::string> unsteady = {
      "Неустойчивое состояние воздуха.Примерно на половине территории",
      "города возможно превышение ПДК по разным ингредиентам"};
  const std::vector<std::string> poor = {"Неудовлетворительное качество воздуха-на большей части",
                                         "территории города ожидается превышение  ПДК"};
  const std::vector<std::string> severe = {"Очень тяжелое состояние-на всей территории города",
                                           "ожидается превышение ПДК"};
  // The pairs 2 and 3, 5 and 6, 11 and 12, 15 and 16 sit on either side of each change of verdict,
  // so a bound moved by one fails.
  const struct {
    int squares;
    const std::vector<std::string>& lines;
  } rows[] = {{0, none},      {2, none},  {3, slight}, {5, slight},  {6, unsteady},
              {11, unsteady}, {12, poor}, {15, poor},  {16, severe}, {40, severe}};
  for (const auto& row : rows) EXPECT_EQ(VerdictLines(row.squares), row.lines) << row.squares;
}

TEST(AirQualityForecast, ShowsTheDaysVerdictInItsBox) {
  // The first Enter takes the menu's days item and the second accepts the field's starting value
  // of 1, which is why report 4 is the one needed.
  Harness h("Enter Enter");
  Harness::StartDayOne(3);
  World.meteoReportTaken[4] = 1;
  for (int j = 1; j <= kIngredientCount; ++j) World.ingredients[j].mpc = 1e9;
  EXPECT_THROW(AirQualityForecast(), ScriptEnded);
  ExpectGoldenScreen("program3_days_verdict");
}

TEST(AirQualityForecast, AHourVerdictOfTwoLinesTakesOneRowMore) {
  Harness h("Down Enter Enter");
  Harness::StartDayOne(3);
  World.meteoReportTaken[1] = 1;
  World.weatherSeries.windSpeed[1] = 0.1;
  // A long calm and zero limits make all six squares exceed, and six is the lowest count that
  // gives the two-line verdict.
  World.calmHours[8] = 100;
  for (int j = 1; j <= kIngredientCount; ++j) World.ingredients[j].mpc = 0;
  EXPECT_THROW(AirQualityForecast(), ScriptEnded);
  EXPECT_EQ(Harness::Text(8, 14, 1), "╔");
  // The box runs from row 14 to row 17: its title on the top edge, two lines of verdict, then the
  // bottom edge.
  EXPECT_EQ(Harness::Text(78, 17, 1), "╝");
  EXPECT_NE(Harness::Row(14).find("  На  8 час прогнозируется:  "), std::string::npos);
  EXPECT_EQ(Harness::Text(10, 15, 62),
            "Неустойчивое состояние воздуха.Примерно на половине территории");
  EXPECT_EQ(Harness::Text(10, 16, 53), "города возможно превышение ПДК по разным ингредиентам");
}
