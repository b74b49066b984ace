#pragma once

#include <cstdint>

#include "world/world_state.h"

// Station s works at minute t when workFrom <= t < failAt, or t >= repairedAt.
bool StationWorking(int s, std::int32_t t);
// The same of a station's record, in whatever world it belongs to.
bool StationWorks(const ControlStation& station, std::int32_t t);

// Period 1..4 of the day of source i at minute t.
int RegimePeriod(int i, std::int32_t t);

// A laboratory is free when it has no task or its task ended strictly before t.
bool LabAvailable(int l, std::int32_t t);

// The crew is free when never sent or its job ended strictly before t.
bool CrewFree(std::int32_t t);
