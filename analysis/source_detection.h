#pragma once

#include <cstdint>
#include <string>

#include "world/world_state.h"

// The sources whose multiplier at minute t is above threshold, each kept when its draw comes out
// above bound: the numbers in 2 characters and a blank each, at most 40 characters. A source at
// or below the threshold draws nothing.
std::string ListRaisedSources(Real threshold, Real bound, std::int32_t t);
