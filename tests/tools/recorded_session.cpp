/*
 * Plays the fixed keys into a recording and turns captured screens into text. The game draws to a
 * ScreenLog, which passes each call to the RecordingTerminal and that one wraps the harness's
 * terminal.
 */
#include "tests/tools/recorded_session.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "encoding/cp866.h"
#include "frame/play_session.h"
#include "tests/support/harness.h"

std::vector<std::string> ScreenText(const SeenScreen& screen) {
  std::vector<std::string> rows;
  for (int r = 0; r < kScreenRows; ++r) {
    std::string row;
    for (int c = 0; c < screen.columns; ++c) {
      // A cell takes two bytes, the character first: row 1, column 0 of 80 columns is byte 160.
      const std::uint8_t ch = screen.bytes[static_cast<std::size_t>(2 * (r * screen.columns + c))];
      AppendUtf8(row, ch == 0 ? U' ' : Cp866ToUnicode(ch));
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<SeenScreen> RecordSession(const std::string& path, KeyClock clock) {
  Harness h(kSessionKeys);
  h.terminal().SetNow(kSessionClock);
  std::string problem;
  const std::unique_ptr<SessionRecording> recording =
      SessionRecording::Create(path, true, problem, std::move(clock));
  EXPECT_TRUE(recording) << problem;
  // EXPECT does not stop the function, so this return keeps a null recording from being
  // dereferenced below.
  if (!recording) return {};
  RecordingTerminal recorder(h.terminal(), *recording);
  ScreenLog log(recorder);
  SeedToRecording seed(*recording);
  GameOptions options;
  options.watcher = &seed;
  const SessionResult result = PlaySession(log, options);
  EXPECT_EQ(result.ending, SessionResult::Ending::kEnd) << "the session ends with End";
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(recording->problem(), "");
  return log.screens;
}
