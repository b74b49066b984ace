#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/text_window.h"
#include "dispatch/weather_report.h"
#include "run/game_watcher.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

namespace {

constexpr int kSeed = 3;

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The menu keys that choose report k.
std::string Choose(int k) {
  std::string keys;
  for (int i = 1; i < k; ++i) keys += "Down ";
  return keys + "Enter ";
}

// The five body lines of report k's box, which spans rows 7 + k to 13 + k.
std::vector<std::string> ReportLines(int k) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 5; ++n) lines.push_back(TrimRight(Harness::Text(7, 7 + k + n, 58)));
  return lines;
}

// Report k of a fresh first day, with the series set as the case needs, left open on the screen.
std::vector<std::string> OpenReport(int k, const std::function<void(WeatherSeries&)>& set) {
  Harness h(Choose(k));
  Harness::StartDayOne(kSeed);
  set(World.weatherSeries);
  EXPECT_THROW(RequestWeatherReport(QuietWatcher()), ScriptEnded);
  return ReportLines(k);
}

std::string Clock() {
  return Harness::Text(63, 1, 15);
}

}  // namespace

TEST(WindDirectionName, WestTakesBothEndsThenTheUpperBoundsAscend) {
  const struct {
    Real d;
    const char* word;
  } cases[] = {
      {0.0, "западный"},
      {0.39, "западный"},
      {0.4, "юго-западный"},
      {1.19, "юго-западный"},
      {1.2, "южный"},
      {1.99, "южный"},
      {2.0, "юго-восточный"},
      {2.69, "юго-восточный"},
      {2.7, "восточный"},
      {3.49, "восточный"},
      {3.5, "северо-восточный"},
      {4.29, "северо-восточный"},
      {4.3, "северный"},
      {5.09, "северный"},
      {5.1, "северо-западный"},
      {5.89, "северо-западный"},
      {5.9, "западный"},
      {6.27, "западный"},
      {6.28, "западный"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindDirectionName(c.d), c.word) << c.d;
}

TEST(WeatherReport, TheAfternoonReportOfTheExample) {
  Harness h("Down Enter");
  Harness::StartDayOne(kSeed);
  WeatherSeries& w = World.weatherSeries;
  w.temperature[2] = 17.5;
  w.pressure[2] = 748.2;
  w.windDirection[2] = 1.0;
  w.windSpeed[2] = 3.24;
  w.rain[1] = 950;
  w.rain[2] = 1100;
  EXPECT_THROW(RequestWeatherReport(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(ReportLines(2), (std::vector<std::string>{
                                "Температура около  18 градусов",
                                "Давление 748 мм.рт.ст.",
                                "Ветер юго-западный",
                                "Скорость ветра около 3.2 м/сек",
                                "возможен дождь",
                            }));
  // The title has two blanks before its last word; the box covers rows 9-15.
  EXPECT_EQ(Harness::Text(22, 9, 27), "СЕГОДНЯ В 15.00  ОЖИДАЕТСЯ:");
  ExpectGoldenScreen("weather_report_box");
}

TEST(WeatherReport, WindOnlyAboveHalfAMetrePerSecond) {
  const struct {
    Real speed;
    const char* wind;
    const char* speedLine;
  } cases[] = {
      {0.0, "Безветрие", ""},
      {0.5, "Безветрие", ""},
      {0.51, "Ветер северный", "Скорость ветра около 0.5 м/сек"},
      {12.36, "Ветер северный", "Скорость ветра около 12.4 м/сек"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = OpenReport(3, [&](WeatherSeries& w) {
      w.windDirection[3] = 4.5;
      w.windSpeed[3] = c.speed;
    });
    EXPECT_EQ(lines[2], c.wind) << c.speed;
    EXPECT_EQ(lines[3], c.speedLine) << c.speed;
  }
}

TEST(WeatherReport, TemperatureAndPressureRoundHalvesAwayFromZero) {
  const struct {
    Real temperature, pressure;
    const char* temperatureLine;
    const char* pressureLine;
  } cases[] = {
      {17.5, 700.5, "Температура около  18 градусов", "Давление 701 мм.рт.ст."},
      {-2.5, 819.4, "Температура около  -3 градусов", "Давление 819 мм.рт.ст."},
      {9.49, 700.49, "Температура около   9 градусов", "Давление 700 мм.рт.ст."},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = OpenReport(5, [&](WeatherSeries& w) {
      w.temperature[5] = c.temperature;
      w.pressure[5] = c.pressure;
    });
    EXPECT_EQ(lines[0], c.temperatureLine);
    EXPECT_EQ(lines[1], c.pressureLine);
  }
}

TEST(WeatherReport, LaterDaysTellRainFromItsShare) {
  const struct {
    int k;
    Real share;
    const char* line;
  } cases[] = {
      {4, 0.0, "Без осадков"},
      {4, 0.099, "Без осадков"},
      {5, 0.1, "Кратковременный дождь"},
      {6, 0.499, "Кратковременный дождь"},
      {4, 0.5, "дождь"},
      {5, 0.799, "дождь"},
      {6, 0.8, "непрерывный дождь"},
      {4, 1.0, "непрерывный дождь"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = OpenReport(c.k, [&](WeatherSeries& w) {
      // Today's interval covers the whole day: the later reports must not look at it.
      w.rain[1] = 0;
      w.rain[2] = 1440;
      w.rain[c.k] = c.share;
    });
    EXPECT_EQ(lines[4], c.line) << c.k << " " << c.share;
  }
}

TEST(WeatherReport, TodayTellsRainFromTheIntervalAgainstTheTwoHoursAfter) {
  const struct {
    int k;
    Real start, end;
    const char* line;
  } cases[] = {
      {1, 300, 480, "возможен дождь"},       {1, 600, 700, "возможен дождь"},
      {1, 300, 479, "дождь не ожидается"},   {1, 601, 700, "дождь не ожидается"},
      {1, 500, 550, "возможен дождь"},       {1, 0, 1440, "возможен дождь"},
      {2, 800, 899, "дождь не ожидается"},   {2, 1020, 1100, "возможен дождь"},
      {3, 1000, 1319, "дождь не ожидается"}, {3, 1320, 1400, "возможен дождь"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = OpenReport(c.k, [&](WeatherSeries& w) {
      w.rain[1] = c.start;
      w.rain[2] = c.end;
      w.rain[4] = 0.9;  // the share belongs to tomorrow and is not read for today
    });
    EXPECT_EQ(lines[4], c.line) << c.k << " " << c.start << ".." << c.end;
  }
}

TEST(WeatherReport, TimeCostsAndMarks) {
  using Marks = std::vector<int>;
  const struct {
    std::string keys;
    int minute;
    Marks marks;
  } cases[] = {
      {"Esc", 425, {0, 0, 0, 0, 0, 0}},
      {"Enter Space Esc", 435, {1, 0, 0, 0, 0, 0}},
      {Choose(4) + "Space Esc", 435, {0, 0, 0, 1, 0, 0}},
      {"Enter Space Down*5 Enter Space Esc", 450, {1, 0, 0, 0, 0, 1}},
      // Asking again for a report changes nothing but the clock.
      {"Enter Space Enter Space Esc", 450, {1, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Harness h(c.keys);
    Harness::StartDayOne(kSeed);
    RequestWeatherReport(QuietWatcher());
    EXPECT_EQ(World.clock.minute, c.minute) << c.keys;
    Marks marks;
    for (int k = 1; k <= kWeatherPoints; ++k) marks.push_back(World.meteoReportTaken[k]);
    EXPECT_EQ(marks, c.marks) << c.keys;
    EXPECT_EQ(SavedScreenDepth(), 0);
  }
}

TEST(WeatherReport, TheMenuStaysOpenWithTheClockMovedOn) {
  Harness h("Down*2 Enter Space");
  Harness::StartDayOne(kSeed);
  EXPECT_THROW(RequestWeatherReport(QuietWatcher()), ScriptEnded);
  EXPECT_EQ(Clock(), " 1 Июня    7:15");
  EXPECT_EQ(Harness::Text(15, 6, 34), "КАКУЮ МЕТЕОСВОДКУ ВЫ ЗАПРАШИВАЕТЕ?");
  EXPECT_EQ(TrimRight(Harness::Text(15, 12, 55)), "Прогноз на шесть суток;");
  EXPECT_EQ(Harness::Text(5, 16, 1), Harness::Text(5, 17, 1)) << "the box of report 3 is gone";
  // The menu starts again on its first item.
  EXPECT_EQ(Harness::Attr(15, 7), 0x1F);
}

TEST(WeatherReport, LeavingGivesBackTheMapAndShowsTheClock) {
  Harness h("Down Enter Space Esc");
  Harness::StartDayOne(kSeed);
  std::vector<std::string> before = Harness::Rows();
  const TextWindow window = RecordedWindow;
  RequestWeatherReport(QuietWatcher());
  std::vector<std::string> after = Harness::Rows();
  EXPECT_EQ(Clock(), " 1 Июня    7:15");
  before.erase(before.begin());
  after.erase(after.begin());
  EXPECT_EQ(after, before);
  EXPECT_EQ(RecordedWindow, window);
}

TEST(WeatherReport, ChosenFromTheMainMenu) {
  Harness h(kStartUpKeys + "Right Right Enter Down Enter Space Esc");
  EXPECT_EQ(h.RunGame(kSeed), -1);  // the loop waits for its key after the action
  EXPECT_EQ(World.clock.minute, 435);
  EXPECT_EQ(World.meteoReportTaken[2], 1);
  EXPECT_EQ(World.meteoReportTaken[1], 0);
  EXPECT_EQ(SavedScreenDepth(), 0);
}
