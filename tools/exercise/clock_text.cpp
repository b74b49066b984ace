#include "tools/exercise/clock_text.h"

#include <cstdio>

std::string ClockText(int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
  return text;
}

std::string DayClockText(int day, int minute) {
  return "day " + std::to_string(day) + " " + ClockText(minute);
}

std::string LevelText(Real level) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", level);
  return text;
}
