/*
 * Films a replayed session and works out when each of its screens came up. ScriptKeyTimes reads
 * the times the script gives, PlayTimes fills the gaps, and FilmingTerminal adds one frame and one
 * screen change at each ReadKey. FilmScreens runs the changes forward again from a blank screen,
 * so frames and deltas must stay in step.
 */
#include "tools/debrief/session_film.h"

#include <algorithm>

#include "platform/key_script.h"
#include "report/report_record.h"
#include "world/world_state.h"

std::vector<std::optional<std::int64_t>> ScriptKeyTimes(std::string_view script) {
  std::vector<std::optional<std::int64_t>> times;
  while (!script.empty()) {
    const std::size_t newline = script.find('\n');
    const std::string_view line = script.substr(0, newline);
    script.remove_prefix(newline == std::string_view::npos ? script.size() : newline + 1);
    // A line's keys are the keys its tokens press: the parser's own count, so the times stay in
    // step with the keys the game reads.
    std::vector<ScriptStep> steps;
    std::string error;
    if (!ParseKeyScript(line, steps, error)) continue;
    const std::int64_t keys = KeyCount(steps);
    if (keys == 0) continue;
    // Only the line's last key gets its time: three keys on a line timed 5000 give nothing,
    // nothing, 5000.
    for (std::int64_t k = 1; k < keys; ++k) times.emplace_back();
    times.push_back(KeyLineTime(line));
  }
  return times;
}

std::vector<std::int64_t> PlayTimes(const std::vector<std::optional<std::int64_t>>& times) {
  std::vector<std::int64_t> out(times.size());
  // The next given time at or after each key, from the end.
  std::vector<std::optional<std::int64_t>> next(times.size());
  std::optional<std::int64_t> ahead;
  for (std::size_t i = times.size(); i-- > 0;) {
    if (times[i]) ahead = times[i];
    next[i] = ahead;
  }
  std::int64_t last = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    // For 1000, none, none, 1900 the result is 1000, 1600, 1900, 1900: the third key would fall at
    // 2200 but is held to the next given time. The max below keeps a given time that runs
    // backwards from going before the key ahead of it.
    std::int64_t t = times[i] ? *times[i] : last + kEvenPaceMs;
    if (!times[i] && next[i]) t = std::min(t, *next[i]);
    last = std::max(last, t);
    out[i] = last;
  }
  return out;
}

std::vector<ScreenBytes> FilmScreens(const SessionFilm& film) {
  std::vector<ScreenBytes> screens;
  ScreenBytes screen{};
  std::size_t at = 0;
  for (std::size_t n = 0; n < film.frames.size(); ++n) {
    if (!ApplyScreenDelta(film.deltas, at, screen)) return {};
    screens.push_back(screen);
  }
  // Bytes left over after the last frame mean that the deltas and the frames do not belong
  // together, which counts as damage.
  if (at != film.deltas.size()) return {};
  return screens;
}

FilmingTerminal::FilmingTerminal(ScriptedTerminal& inner, GameWatcher& next, SessionFilm& film,
                                 std::vector<std::int64_t> keyTimes, bool timed)
    : inner_(inner), next_(next), film_(film), keyTimes_(std::move(keyTimes)) {
  film_ = SessionFilm{};
  film_.timed = timed;
}

void FilmingTerminal::Present(const ScreenFrame& frame) {
  // Only remembered here. If the game presents several screens between two keys, the last one is
  // what ReadKey films.
  shown_ = *frame.bytes;
  columns_ = frame.columns;
  cursorColumn_ = frame.cursorColumn;
  cursorRow_ = frame.cursorRow;
  inner_.Present(frame);
}

KeyPress FilmingTerminal::ReadKey() {
  // Filmed before the key is taken: the last read, where the script ends, shows the last screen.
  const std::size_t n = film_.frames.size();
  FilmFrame frame;
  // Frame n came up after key n, whose time is at index n - 1. Frame 0 keeps 0, and frames beyond
  // the known times take the last one: with three times, frames 3 and 4 both use index 2.
  if (n > 0 && !keyTimes_.empty()) frame.ms = keyTimes_[std::min(n, keyTimes_.size()) - 1];
  frame.day = World.clock.day;
  frame.minute = World.clock.minute;
  frame.action = action_;
  frame.columns = columns_;
  frame.cursorColumn = cursorColumn_;
  frame.cursorRow = cursorRow_;
  film_.frames.push_back(frame);
  // The change is taken against the screen filmed last, so filmed_ may be updated only afterwards.
  AppendScreenDelta(filmed_, shown_, film_.deltas);
  filmed_ = shown_;
  return inner_.ReadKey();
}

void FilmingTerminal::ActionStarts(int item) {
  FilmAction action;
  action.item = item;
  action.day = World.clock.day;
  action.minute = World.clock.minute;
  // The next frame to be filmed is the action's first. If it starts at 12 and reads three keys, it
  // owns frames 12 to 14 and ends with endFrame 15.
  action.firstFrame = film_.frames.size();
  action.endFrame = action.firstFrame;
  action.truth = ReadActionTruth();
  film_.actions.push_back(action);
  action_ = static_cast<int>(film_.actions.size()) - 1;
  next_.ActionStarts(item);
}

void FilmingTerminal::ActionEnds(int item) {
  if (action_ >= 0) film_.actions[static_cast<std::size_t>(action_)].endFrame = film_.frames.size();
  action_ = -1;
  next_.ActionEnds(item);
}

void FilmingTerminal::DayReported(const DayReport& report) {
  film_.reports.push_back(FilmReport{report.day, film_.frames.size()});
  next_.DayReported(report);
}

void FilmingTerminal::Finish() {
  // The next watcher is not told of this end, so it still sees the action as unfinished.
  if (action_ >= 0) film_.actions[static_cast<std::size_t>(action_)].endFrame = film_.frames.size();
  action_ = -1;
}
