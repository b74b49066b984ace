#pragma once

#include <cmath>
#include <cstdint>

#include "world/world_state.h"

// Reals stored into integers go to the nearest integer, halves away from zero.
inline std::int32_t RoundToInt(Real value) {
  return static_cast<std::int32_t>(std::lround(value));
}
