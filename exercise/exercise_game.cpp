/*
 * Holds the one exercise being played and feeds its prepared days into the live world. Starting it
 * copies day 1 over the weather, sources and station schedules. Each daily update then takes the
 * new day but keeps what the trainee changed: a station whose schedule has left the plan runs on
 * its own cycle, and evening emissions carry into the night.
 */
#include "exercise/exercise_game.h"

#include <array>
#include <optional>

#include "world/daily_update.h"

namespace {

struct ExerciseGame {
  explicit ExerciseGame(const Exercise& e) : days(e) {}
  ExerciseDays days;
  // A station the crew has repaired lives on its own lifetimes from then on.
  std::array<bool, kStationCount + 1> ownCycle{};
};

// Empty means no exercise is running. The accessors below dereference it unchecked, so callers
// must make sure that one is.
std::optional<ExerciseGame> Running;

bool SameSchedule(const ControlStation& a, const ControlStation& b) {
  return a.workFrom == b.workFrom && a.failAt == b.failAt && a.repairedAt == b.repairedAt &&
         a.nextFailAt == b.nextFailAt;
}

void TakeWeather(const WorldState& day) {
  World.weather = day.weather;
  World.weatherSeries = day.weatherSeries;
  World.calmHours = day.calmHours;
}

void TakeSource(EmissionSource& s, const EmissionSource& day) {
  s.regime = day.regime;
  s.regimeChangeAt = day.regimeChangeAt;
  s.accidentStart = day.accidentStart;
  s.accidentEnd = day.accidentEnd;
}

void TakeSchedule(ControlStation& s, const ControlStation& day) {
  s.workFrom = day.workFrom;
  s.failAt = day.failAt;
  s.repairedAt = day.repairedAt;
  s.nextFailAt = day.nextFailAt;
}

// A breakdown the file names for a station on its own cycle still happens, if it works then.
void BreakOwnCycle(int st, int day) {
  ControlStation& s = World.stations[st];
  for (const ExerciseBreakdown& b : Running->days.exercise().breakdowns) {
    if (b.station != st || b.day != day) continue;
    // Can only bring a failure forward: with failAt 900 a breakdown at 600 moves it to 600, while
    // with failAt 500 the station is already down and nothing changes.
    if (s.workFrom <= b.at && b.at < s.failAt && b.at < s.repairedAt) s.failAt = b.at;
  }
}

}  // namespace

void StartExerciseGame(const Exercise& exercise) {
  Running.emplace(exercise);
  const WorldState& day = Running->days.Day(1);
  TakeWeather(day);
  for (int i = 1; i <= kSourceCount; ++i) TakeSource(World.sources[i], day.sources[i]);
  for (int s = 1; s <= kStationCount; ++s) TakeSchedule(World.stations[s], day.stations[s]);
}

void StopExerciseGame() {
  Running.reset();
}

bool ExerciseGameRunning() {
  return Running.has_value();
}

const Exercise& RunningExercise() {
  return Running->days.exercise();
}

ExerciseDays& RunningExerciseDays() {
  return Running->days;
}

std::int32_t ExerciseWorldSeed() {
  return Running->days.WorldSeed(World.clock.day);
}

void ExerciseDailyUpdate() {
  ExerciseDays& days = Running->days;
  const int d = World.clock.day;
  // Needs day 2 or later. The reference survives laying the next day, since days are appended to a
  // deque.
  const WorldState& yesterday = days.Day(d - 1);
  const WorldState& today = days.Day(d);

  ShiftCrew();
  for (int st = 1; st <= kStationCount; ++st) {
    ControlStation& s = World.stations[st];
    bool& own = Running->ownCycle[static_cast<std::size_t>(st)];
    // Compared before today's schedule is copied in, while the station still holds yesterday's
    // times; any difference marks it for the rest of the exercise.
    if (!own && !SameSchedule(s, yesterday.stations[st])) own = true;
    if (own) {
      // Its next lifetime is drawn among the trainee's actions.
      ShiftStation(s);
      BreakOwnCycle(st, d);
    } else {
      TakeSchedule(s, today.stations[st]);
    }
  }
  FreeLabs();
  for (int i = 1; i <= kSourceCount; ++i) {
    EmissionSource& s = World.sources[i];
    // Saved first because TakeSource overwrites all the periods; the live value includes whatever
    // the trainee's measures did to it.
    const Real evening = s.regime[4];
    TakeSource(s, today.sources[i]);
    s.labAccepted = 0;
    s.regime[1] = evening;
    if (days.MorningCarried(d, i)) s.regime[2] = evening;
  }
  TakeWeather(today);
  for (int k = 1; k <= kWeatherPoints; ++k) World.meteoReportTaken[k] = 0;
}
