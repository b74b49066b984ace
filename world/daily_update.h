#pragma once

#include "world/world_state.h"

// Prepares the next day of the world: weather, regimes and accidents, station cycles, the crew,
// laboratories and logs, calm hours, report marks. Expects the clock already on the new day.
void DailyUpdate();

// Lifetime in minutes of a station's new cycle for the draw r. Unlike the scenario's first
// lifetimes, the second band here spans only (1 - r) * 2880 + 1440.
Real DailyStationLifetime(Real r);
