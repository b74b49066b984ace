#pragma once

#include "world/world_state.h"

// Fills the world with the fixed city and the random first weather and station lifetimes.
// Runs once, after the generator is seeded and before the first daily update.
void InitScenario();

// Lifetime of a station in minutes for d = 1 - r by the scenario's bands.
Real InitialStationLifetime(Real d);
