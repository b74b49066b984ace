#pragma once

#include <cstdint>

#include "exercise/exercise.h"
#include "exercise/exercise_days.h"

// The exercise the running game plays. Its world takes each day from the exercise's days and
// keeps what the trainee changed that lasts: a repaired station's own cycle, the measures
// demanded (the evening they lowered carries into the next morning), the labs, who was told.
// The one generator then serves the trainee's actions alone; the days have their own.

// After start-up's first update: day 1 of the exercise laid over the world.
void StartExerciseGame(const Exercise& exercise);
// A game without an exercise from here on (a new run).
void StopExerciseGame();
bool ExerciseGameRunning();
// The running exercise and its days; only while one runs.
const Exercise& RunningExercise();
ExerciseDays& RunningExerciseDays();

// The daily update of an exercise game, in place of the world's own; the clock is already on the
// new day.
void ExerciseDailyUpdate();

// The state of the days' generator as of the world's current day.
std::int32_t ExerciseWorldSeed();
