#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "exercise/exercise.h"
#include "world/world_state.h"

// The days of an exercise, the same whatever the trainee does. The plain world of its seed is
// start-up and the daily updates of a game in which nobody acted, on a generator of its own; the
// exercise's day is that plain day with the file's facts laid over it (and the seed's own
// accidents and raised emissions made normal days under others = "quiet").
//
// Days count from 1, the day start-up prepares. Each day holds the whole world as it stands
// after that day's update: the sources, the weather series and calm hours, the stations'
// schedules; the clock is that day's 07:00.
class ExerciseDays {
 public:
  explicit ExerciseDays(const Exercise& exercise);

  // The plain world of the seed on `day`, and the world generator's state after its update.
  const WorldState& Plain(int day);
  std::int32_t WorldSeed(int day);

  // The exercise's world of `day`: the plain day with the facts laid over it.
  const WorldState& Day(int day);

  // Whether source i's period 2 of `day` continues the evening before, as the night rule carries
  // it (a first-type source, or a day in the middle of an accident).
  bool MorningCarried(int day, int i);

  const Exercise& exercise() const { return exercise_; }

 private:
  struct Laid {
    WorldState world;
    std::array<bool, kSourceCount + 1> morningCarried{};
  };
  void ComputePlainTo(int day);
  void LayTo(int day);
  Laid LayDay(int day);

  Exercise exercise_;
  std::deque<WorldState> plain_;    // plain_[d - 1] is day d
  std::deque<std::int32_t> seeds_;  // seeds_[d - 1] after day d's update
  std::deque<Laid> laid_;           // laid_[d - 1] is day d
};

// Whether a source of a day's world is in an accident, and the day that accident began on (its
// start is kept in that day's minutes, negative for an earlier day).
bool InAccident(const EmissionSource& source);
int AccidentStartDay(const EmissionSource& source, int day);

// The wind direction (radians, the way it blows) a weather fact's word or degrees set.
Real ExerciseWindDirection(const ExerciseWeather& weather);
