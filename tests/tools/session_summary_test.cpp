// The game's last word as a session ends (program/session_summary.h).
#include "program/session_summary.h"

#include <gtest/gtest.h>

#include "frame/play_session.h"
#include "tests/support/harness.h"
#include "tests/tools/recorded_session.h"
#include "world/world_state.h"

TEST(SessionSummary, TheLineGivesTheReportsTheirGradesAndTheRecording) {
  // 4.125 and 63.875 are exact in binary, so they are true halves. Rounding halves to even would
  // print 4.12 for the first, but 63.88 for the second either way, so the first is the row that
  // tells the two rules apart.
  const struct {
    ReportsFiled reports;
    std::optional<std::string> recording;
    const char* line;
  } cases[] = {
      {{}, std::nullopt, "КРЕНОТ: справок не подано; сессия не записывалась"},
      {{}, "anna.txt", "КРЕНОТ: справок не подано; запись сессии в anna.txt"},
      {{1, 30, 30},
       "/home/anna/урок 1.txt",
       "КРЕНОТ: справок подано 1, последняя оценка 30.00, средняя 30.00; запись сессии в "
       "/home/anna/урок 1.txt"},
      // Rounded as the report's screen rounds them, a half away from zero.
      {{3, 4.125, 63.875},
       std::nullopt,
       "КРЕНОТ: справок подано 3, последняя оценка 4.13, средняя 63.88; сессия не записывалась"},
      {{12, 100, 0},
       std::nullopt,
       "КРЕНОТ: справок подано 12, последняя оценка 100.00, средняя 0.00; сессия не записывалась"},
  };
  for (const auto& c : cases) EXPECT_EQ(SessionSummaryLine(c.reports, c.recording), c.line);
}

TEST(ReportTally, CountsTheReportsOfAPlayedSessionAndPassesEverythingOn) {
  Harness h(kSessionKeys);
  h.terminal().SetNow(kSessionClock);
  SessionRecording recording;
  SeedToRecording seed(recording);
  std::vector<ReportsFiled> told;
  // The session talks to the tally, the tally to seed, and seed to the recording, each built from
  // the one before. The callback stores copies, so both filings can be compared once the session
  // is over.
  ReportTally tally(seed, [&told](const ReportsFiled& reports) { told.push_back(reports); });
  GameOptions options;
  options.watcher = &tally;
  const SessionResult result = PlaySession(h.terminal(), options);
  EXPECT_EQ(result.ending, SessionResult::Ending::kEnd);
  EXPECT_EQ(recording.seed(), 3) << "the seed reached the watcher behind";

  // Two days reported, each told as it was filed.
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].count, 1);
  EXPECT_EQ(told[1].count, 2);
  EXPECT_EQ(told[0].average, told[0].lastGrade) << "one day's mean is its grade";
  EXPECT_DOUBLE_EQ(told[1].average, (told[0].lastGrade + told[1].lastGrade) / 2);
  // With equal grades the mean would equal the last grade, and the check of the average above
  // would prove nothing.
  EXPECT_NE(told[0].lastGrade, told[1].lastGrade);
  EXPECT_EQ(tally.reports().count, 2);
  EXPECT_EQ(tally.reports().lastGrade, told[1].lastGrade);
  // Compared exactly, so the tally's mean must agree with the game's AverageGrade to the last bit.
  EXPECT_EQ(tally.reports().average, AverageGrade);
}
