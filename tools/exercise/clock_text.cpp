/*
 * Turns game minutes and emission levels into text, with clock times left to ClockTimeText and
 * levels rounded to three decimals.
 */
#include "tools/exercise/clock_text.h"

#include <cstdio>

#include "exercise/exercise_reader.h"

std::string ExerciseClockText(int minute) {
  return ClockTimeText(minute);
}

std::string DayClockText(int day, int minute) {
  return "day " + std::to_string(day) + " " + ExerciseClockText(minute);
}

std::string LevelText(Real level) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", level);
  return text;
}
