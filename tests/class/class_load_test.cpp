/*
 * Calls the load tool's helpers directly, without starting a server. The line readers and the
 * latency sums get literal input, while the report reader gets a shipped solution and then a
 * recording written to a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tools/class/load/api_client.h"
#include "tools/class/load/latency.h"
#include "tools/class/load/report_probe.h"
#include "tools/class/load/server_process.h"

// The load tool's own reckoning: what it reads of the server's lines, its percentiles, the
// source addresses it spreads trainees over and the session it files a report with.

TEST(ClassLoad, ReadsTheServersLines) {
  struct Case {
    std::string line;
    std::optional<std::string> key;
    std::optional<std::string> url;
  };
  // The key ends at white space, so a carriage return or a note in brackets is not taken into it.
  // An address loses its closing slash, and one with a path or a scheme other than http and https
  // is no match.
  const std::vector<Case> cases = {
      {"krenot-class: instructor key: ABCD2345EFGH", "ABCD2345EFGH", std::nullopt},
      {"krenot-class: instructor key: ABCD\r", "ABCD", std::nullopt},
      {"krenot-class: instructor key: ", std::nullopt, std::nullopt},
      {"krenot-class: instructor key: K2 (shown this once)", "K2", std::nullopt},
      {"krenot-class: instructor key:  (none)", std::nullopt, std::nullopt},
      {"krenot-class: listening on http://127.0.0.1:43521/", std::nullopt,
       "http://127.0.0.1:43521"},
      {"krenot-class: listening on https://0.0.0.0:8443/\n", std::nullopt, "https://0.0.0.0:8443"},
      {"krenot-class: listening on http://127.0.0.1:80/site/", std::nullopt, std::nullopt},
      {"krenot-class: listening on ftp://host/", std::nullopt, std::nullopt},
      {"something else", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // Both readers see each line, so neither may answer to the other's.
    EXPECT_EQ(InstructorKeyLine(c.line), c.key) << c.line;
    EXPECT_EQ(ListeningLine(c.line), c.url) << c.line;
  }
}

TEST(ClassLoad, PercentilesAreNearestRank) {
  std::vector<double> hundred;
  // Filled from the top down, so the summary cannot count on sorted input.
  for (int i = 100; i >= 1; --i) hundred.push_back(i);
  const LatencySummary summary = Summarize(hundred);
  // Nearest rank rounds p times the count up: 0.5 * 100 is the 50th value, and for ten values 0.99
  // * 10 = 9.9 becomes the tenth.
  EXPECT_EQ(summary.count, 100u);
  EXPECT_EQ(summary.p50, 50);
  EXPECT_EQ(summary.p90, 90);
  EXPECT_EQ(summary.p99, 99);
  EXPECT_EQ(summary.max, 100);
  // One slow answer in ten is the 99th percentile, never hidden by averaging.
  EXPECT_EQ(Summarize({1, 1, 1, 1, 1, 1, 1, 1, 1, 70}).p99, 70);
  // No samples give 0 instead of a read from an empty list.
  EXPECT_EQ(Summarize({}).p99, 0);
  EXPECT_EQ(Percentile({5}, 0.5), 5);
}

TEST(ClassLoad, SpreadsTraineesOverLoopbackAddresses) {
  EXPECT_EQ(LoopbackSource(0), "127.0.0.2");
  EXPECT_EQ(LoopbackSource(252), "127.0.0.254");
  // The addresses .2 to .254 make 253, so index 253 starts again at .2.
  EXPECT_EQ(LoopbackSource(253), "127.0.0.2");
}

TEST(ClassLoad, ReadsTheReportersSession) {
  std::string error;
  const std::optional<ReportScript> solution = ReadReportScript(
      KRENOT_SOURCE_DIR "/tests/exercise/solutions/calm-rain-accident.good.keys", "", error);
  ASSERT_TRUE(solution) << error;
  EXPECT_EQ(solution->exercise, "calm-rain-accident");
  EXPECT_FALSE(solution->seed);
  ASSERT_GE(solution->tokens.size(), 4u);
  // "Space Space Space Esc" opens it; a repeat is spelled out key by key.
  EXPECT_EQ(std::vector<std::string>(solution->tokens.begin(), solution->tokens.begin() + 6),
            (std::vector<std::string>{"Space", "Space", "Space", "Esc", "Right", "Right"}));

  const TempFolder folder;
  const std::string recording = folder.path() + "/session.keys";
  // The temporary stream closes at the end of the statement, so the text is on disk before it is
  // read. Only keys become tokens: the time note and "snap" are dropped, and "Down*3" becomes
  // three.
  std::ofstream(recording) << "# seed 4242\n# name: Иванова\nEnter # t=100\nsnap\nDown*3\n";
  const std::optional<ReportScript> recorded = ReadReportScript(recording, "", error);
  ASSERT_TRUE(recorded) << error;
  EXPECT_EQ(recorded->seed, 4242);
  EXPECT_EQ(recorded->tokens, (std::vector<std::string>{"Enter", "Down", "Down", "Down"}));

  std::ofstream(recording) << "Enter Bogus*\n";
  // A malformed script and a file that is not there both give no result.
  EXPECT_FALSE(ReadReportScript(recording, "", error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ReadReportScript(folder.path() + "/none.keys", "", error));
}
