#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exercise/exercise.h"
#include "frame/expectation_watcher.h"
#include "program/session_setup.h"
#include "report/report_record.h"
#include "tools/debrief/day_truth.h"
#include "tools/debrief/process_log.h"
#include "tools/debrief/session_film.h"

// A recorded session replayed headlessly with the game's own code, and what the replay saw day
// by day: the trainee's actions, the report and the truth behind it.

// One main-menu action: when it started and ended, and what it changed that the page can name.
struct ActionRecord {
  int item = 0;
  std::int32_t day = 0;
  std::int32_t minute = 0;
  std::int32_t endDay = 0;
  std::int32_t endMinute = 0;
  // False when the session stopped inside it.
  bool finished = false;
  std::string detail;
};

struct DayDebrief {
  std::int32_t day = 0;
  // Absent when the session stopped before the day's report was scored.
  std::optional<DayReport> report;
  // With the report: the grade the first option of every question would have scored that day.
  Real defaultGrade = 0;
  DayTruth truth;
  std::vector<ActionRecord> actions;
  // Everything the trainee was shown, in order (see process_log.h).
  std::vector<LogStep> log;
};

struct SessionDebrief {
  std::string name;
  // The trainee's name the recording carries (krenot --name); empty when it carries none.
  std::string trainee;
  // The recording as the instructor named it, for the commands that go on from it; empty when
  // the script has no file.
  std::string recording;
  std::int32_t seed = 0;
  // Where the seed came from: the recording's first line, the command line, or neither (0).
  using SeedFrom = SeedSource;
  SeedFrom seedFrom = SeedFrom::kDefault;
  std::size_t keys = 0;
  // True when the trainee left with End; false when the recording stops first.
  bool ended = false;
  std::vector<DayDebrief> days;
  // The exercise played, if any, and how each of its expectations went, in its file's order.
  std::optional<Exercise> exercise;
  std::vector<ExpectationResult> expectations;
  // Every screen the trainee saw, for the page's player.
  SessionFilm film;
};

// Replays the script (a key script as krenot-replay reads it; the seed from its first line
// unless one is given) and fills the debrief. With an exercise (as ChooseExercise picks it: the
// script's own or a file's) the game plays it on its seed and scores its expectations. A script
// that does not parse, or a game that cannot run, fails with error saying why (a bad token with
// its line).
bool DebriefScript(const std::string& script, std::optional<std::int32_t> seed,
                   SessionDebrief& debrief, std::string& error, const Exercise* exercise = nullptr);

// The world to draw the city from: the first day's, or none for a session without a day.
const WorldState* CityOf(const SessionDebrief& session);
