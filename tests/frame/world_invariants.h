#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/world_state.h"

// What the rules of the game keep true of World between any two actions, whatever the trainee
// did: station cycles, accident states, laboratory timetables, the crew, the regimes and a
// finite, non-negative truth. Each fault is one line naming the record and its values. Leaves
// World and the random generator as they were.
std::vector<std::string> WorldFaults();

// What may have happened to the day's logs since an earlier moment of the same day: entries are
// only appended, in dispatch order, with result minutes that dispatches and announcements made
// in between can give; an announcement may move an analysis result, never a sample.
struct LogSnapshot {
  std::int32_t minute = 0;
  std::vector<AnalysisEntry> analyses;
  std::vector<SampleEntry> samples;
};
LogSnapshot TakeLogSnapshot();
std::vector<std::string> LogFaultsSince(const LogSnapshot& earlier);

// What the daily update leaves at the start of every day: 07:00, the labs at the centre, the
// logs empty, no enterprise told of a lab, no weather report taken.
std::vector<std::string> NewDayFaults();
