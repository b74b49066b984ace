#pragma once

#include <string>
#include <vector>

#include "exercise/exercise_days.h"

// What an instructor should know before the class about an exercise that reads well: an
// expectation that its days or the game's timetable leave no way to meet, and a seed's own
// accident that the game drops because one of the file's facts runs into it.
struct ExerciseWarning {
  int line = 0;  // the file's entry it is about
  std::string text;
};

// In the order of the file's lines.
std::vector<ExerciseWarning> ExerciseWarnings(ExerciseDays& days);
