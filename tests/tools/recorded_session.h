#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/game.h"
#include "platform/recording_terminal.h"
#include "platform/terminal.h"
#include "program/seed_to_recording.h"

// A fixed session of two reported days on the scenario of seed 3 (a clock of 1:01:01.00):
// day 1 a weather report, all station readings, both laboratories, a message, the crew sent to
// the broken station 1, a break and the report filed by choice with mixed answers (an accident
// at enterprise 8 caught); day 2 two long breaks, the crew to station 4 and a break until
// tomorrow that ends the day, the report with every first answer; End on day 3.
inline const TimeOfDay kSessionClock{1, 1, 1, 0};
inline const std::string kSessionKeys =
    "Space Space Space Esc\n"
    "Right*2 Enter Enter Space Esc Space\n"
    "Right*3 Enter Down Enter Enter Space Esc Esc Space\n"
    "Right*4 Enter Enter Enter Space Esc Space\n"
    "Right*4 Enter Down Enter Left*3 Down*3 Enter Space Esc Space\n"
    "Right*6 Enter Left*3 Down*3 Enter Enter Enter Space Esc Esc Space\n"
    "Right*5 Enter Left*19 Down*2 Enter Space Space\n"
    "Right*8 Enter Enter Enter Space\n"
    // The report: squares A C E F called exceeded, square B, nitrogen, the accident states with
    // enterprise 8's arisen today, normal now and up to two MPC with passport emissions.
    "Right*7 Enter Enter Down Enter Enter Down Enter Enter Enter Space Right*2 Enter Space "
    "Right Enter Space\n"
    "Down*2 Enter Enter*7 Down Enter Enter*7 Space Enter Down Enter Space Space Space\n"
    "Right*8 Enter Enter Right*4 Enter Space\n"
    "Right*8 Enter Enter Right*4 Enter Space\n"
    "Right*5 Enter Right*19 Down*2 Enter Space Space\n"
    "Right*8 Enter Down Enter Space\n"
    "Enter*6 Space Enter Space Enter Space Enter Space Space Enter Enter Space Space\n"
    "End\n";

// A frame as it stood when the game asked for a key.
struct SeenScreen {
  ScreenBytes bytes{};
  int columns = 80;
  int cursorColumn = 1;
  int cursorRow = 1;
  bool operator==(const SeenScreen&) const = default;
};

// Keeps every screen the game showed before a key read, passing everything through.
class ScreenLog : public Terminal {
 public:
  explicit ScreenLog(Terminal& inner) : inner_(inner) {}
  void Present(const ScreenFrame& frame) override {
    last_ = SeenScreen{*frame.bytes, frame.columns, frame.cursorColumn, frame.cursorRow};
    inner_.Present(frame);
  }
  KeyPress ReadKey() override {
    screens.push_back(last_);
    return inner_.ReadKey();
  }
  TimeOfDay Now() override { return inner_.Now(); }

  std::vector<SeenScreen> screens;

 private:
  Terminal& inner_;
  SeenScreen last_;
};

// The rows of a screen as UTF-8 text.
std::vector<std::string> ScreenText(const SeenScreen& screen);

// A clock of fixed times for a recording: each reading is step milliseconds after the last, so
// the recording's first key comes at step, the next at twice that, and so on.
inline KeyClock SteppingClock(std::int64_t step = 250) {
  return [step, now = std::int64_t{0}]() mutable { return now += step; };
}

// Plays the fixed session through a recording into path, timed by clock; returns every screen
// shown.
std::vector<SeenScreen> RecordSession(const std::string& path, KeyClock clock = SteppingClock());
