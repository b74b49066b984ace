#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exercise/exercise.h"

// The days an exercise may name, and the longest accident.
inline constexpr int kExerciseLastDay = 99;
inline constexpr int kLongestAccidentDays = 9;

// Reads an exercise file's text; `file` names it in messages. Every value is checked: a refusal
// is "FILE:LINE:COLUMN: what is wrong and what is allowed", and the record is then empty.
struct ExerciseReading {
  std::optional<Exercise> exercise;
  std::string error;
};
ExerciseReading ReadExercise(std::string_view text, const std::string& file);

// "HH:MM" as a minute of the day, 00:00..24:00; nothing for any other text.
std::optional<int> ParseClockTime(std::string_view text);
// The other way: a minute of the day as "HH:MM", as the file writes it.
std::string ClockTimeText(int minute);
