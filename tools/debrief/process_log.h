#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "run/shown_event.h"
#include "world/world_state.h"

// The day's process log: everything the trainee was shown, in order, each with what the replay
// knows besides: a repeat of something shown earlier that day, the truth behind an enterprise's
// answer, and a dispatch's times as they finally stood.

// What became of a lab sent to an enterprise, as the day closed.
enum class AnalysisFate {
  kNone,     // not a lab at an enterprise
  kMade,     // the enterprise was told: the analysis ran
  kNotTold,  // the enterprise was never told: the lab waited idle, no result
  kLapsed,   // the lab was given another task before the enterprise was told
};

struct LogStep {
  // Its main-menu action, counted from 0 among the day's actions (as DayDebrief::actions).
  int action = -1;
  ShownEvent event;
  // A repeat: when the same thing (report, table, question, calculation) was first shown that
  // day, and whether it showed the same again.
  std::optional<std::int32_t> firstShownAt;
  bool sameAsFirst = false;
  // An enterprise's answer: its emission multiplier at the minute asked, its accident's times
  // and whether demanded measures work (only after an earlier day's accident has ended).
  Real emission = 0;
  std::int32_t accidentStart = 0;
  std::int32_t accidentEnd = 0;
  bool measuresWork = false;
  // A lab: its result and return at dispatch and as they stood at the day's end or its next
  // task; the crew: the end of its repair (0 while not known).
  std::int32_t plannedEnd = 0;
  std::int32_t plannedBack = 0;
  std::int32_t finalEnd = 0;
  std::int32_t finalBack = 0;
  AnalysisFate fate = AnalysisFate::kNone;
  std::size_t analysisEntry = 0;  // its entry in the day's analysis log
};

// Fed by a watcher of the replay, it reads the world only, never changing it.
class ProcessLogger {
 public:
  // A main-menu action starts: the dispatches so far are brought up to date first.
  void ActionStarts();
  void Shown(const ShownEvent& event);
  // The dispatches' times as the world has them now.
  void Refresh();
  // The day is reported: its dispatches are final.
  void DayEnds();
  // The steps of a day, handed over once.
  std::vector<LogStep> Take(std::int32_t day);

 private:
  void FollowFrom(std::int32_t day);
  std::map<std::int32_t, std::vector<LogStep>> days_;
  std::map<std::int32_t, int> actions_;
  // The day whose dispatches are still followed, and their steps there.
  std::int32_t openDay_ = 0;
  std::optional<std::size_t> labSteps_[kLabCount + 1];
  std::optional<std::size_t> crewStep_;
};
