/*
 * Runs the forecast, source detection and archive programs from a table of key scripts and checks
 * the minutes each run costs. The programs share World.timeCharged with the service menu: leaving
 * with the mark unset costs five minutes, while a mark already set makes leaving free. The mark is
 * therefore given before the run and checked after it, together with the clock on the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "analysis/programs.h"
#include "console/text_window.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

namespace {

// With all points reported the forecast answers; with NoReports it refuses.
void AllReportsTaken() {
  for (int k = 1; k <= kWeatherPoints; ++k) World.meteoReportTaken[k] = 1;
}

void NoReports() {}

// Twenty samples within reach of 07:00: two screens of laboratory results.
void TwoScreensOfSamples() {
  World.clock.minute = 500;
  for (int k = 1; k <= 20; ++k) World.sampleLog.push_back({430 + k, k, 1});
}

}  // namespace

TEST(AnalysisProgramTimeCosts, FollowEachProgramsRule) {
  // An answer by hour costs 20 but leaves the mark unset, so leaving adds 5 and makes 25; with the
  // mark set beforehand it stays 20. An answer by days sets the mark, so hour then days is 20 + 20
  // = 40.
  const struct {
    const char* name;
    void (*program)(GameWatcher&);
    void (*setUp)();
    const char* keys;
    int markBefore;  // what the service menu has charged so far
    int cost;
    int markAfter;
  } cases[] = {
      {"forecast left at once", AirQualityForecast, AllReportsTaken, "Esc", 0, 5, 0},
      {"forecast left at once after a charge", AirQualityForecast, AllReportsTaken, "Esc", 1, 0, 1},
      {"forecast days answered", AirQualityForecast, AllReportsTaken, "Enter Enter x Esc", 0, 20,
       1},
      {"forecast days twice", AirQualityForecast, AllReportsTaken,
       "Enter Enter x Enter + Enter x Esc", 0, 40, 1},
      {"forecast days refused", AirQualityForecast, NoReports, "Enter Enter x Esc", 0, 5, 1},
      {"forecast hour answered", AirQualityForecast, AllReportsTaken, "Down Enter Enter x Esc", 0,
       25, 0},
      {"forecast hour answered after a charge", AirQualityForecast, AllReportsTaken,
       "Down Enter Enter x Esc", 1, 20, 1},
      {"forecast hour refused", AirQualityForecast, NoReports, "Down Enter Enter x Esc", 0, 5, 1},
      {"forecast hour then days", AirQualityForecast, AllReportsTaken,
       "Down Enter Enter x Up Enter Enter x Esc", 0, 40, 1},
      {"source detection", SourceDetection, NoReports, "Enter x", 0, 20, 1},
      {"archive left at once", ArchiveMenu, NoReports, "Esc", 0, 5, 0},
      {"archive left at once after a charge", ArchiveMenu, NoReports, "Esc", 1, 0, 1},
      {"archive weather", ArchiveMenu, NoReports, "Enter Enter x Esc", 0, 10, 1},
      {"archive stations", ArchiveMenu, NoReports, "Down Enter Enter x Esc", 0, 10, 1},
      {"archive laboratories", ArchiveMenu, NoReports, "Down Down Enter Enter x Esc", 0, 10, 1},
      {"archive laboratories over two screens", ArchiveMenu, TwoScreensOfSamples,
       "Down Down Enter + Enter x x Esc", 0, 10, 1},
      {"archive two answers", ArchiveMenu, NoReports, "Enter Enter x Down Enter Enter x Esc", 0, 20,
       1},
  };
  for (const auto& c : cases) {
    Harness h(c.keys);
    Harness::StartDayOne(9);
    // Has to run before the start minute is read, because TwoScreensOfSamples moves the clock.
    c.setUp();
    const int start = World.clock.minute;
    World.timeCharged = static_cast<std::uint8_t>(c.markBefore);

    c.program(QuietWatcher());

    SCOPED_TRACE(c.name);
    EXPECT_EQ(World.clock.minute - start, c.cost);
    EXPECT_EQ(World.timeCharged, c.markAfter);
    // A program that returned too early would leave keys unread, even if its cost happened to be
    // right.
    EXPECT_EQ(h.terminal().KeysLeft(), 0u);
    EXPECT_EQ(SavedScreenDepth(), 0);
    const int m = World.clock.minute;
    // Hours and minutes are padded with a space, not a zero: minute 425 reads " 7: 5".
    const std::string clock = (m / 60 < 10 ? " " : "") + std::to_string(m / 60) + ":" +
                              (m % 60 < 10 ? " " : "") + std::to_string(m % 60);
    EXPECT_EQ(Harness::Text(73, 1, 5), clock) << "the clock is redrawn";
  }
}
