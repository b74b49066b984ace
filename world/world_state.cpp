/*
 * Holds the simulation's shared globals and resets all three together.
 */
#include "world/world_state.h"

WorldState World;
std::int32_t RandomSeed = 0;
Real AverageGrade = 0;

void ResetWorldGlobals() {
  World = WorldState{};
  RandomSeed = 0;
  AverageGrade = 0;
}
