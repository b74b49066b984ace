#pragma once

#include "world/world_state.h"

// Prepares the next day of the world: weather, regimes and accidents, station cycles, the crew,
// laboratories and logs, calm hours, report marks. Expects the clock already on the new day.
void DailyUpdate();

// The parts of the update that are not the world's weather and sources, for a world that takes
// those from elsewhere: the crew's day moves on; a station's times move on, a completed repair
// starting its next cycle (one draw); the labs come home and the day's logs are emptied.
void ShiftCrew();
void ShiftStation(ControlStation& s);
void FreeLabs();

// Lifetime in minutes of a station's new cycle for the draw r. Unlike the scenario's first
// lifetimes, the second band here spans only (1 - r) * 2880 + 1440.
Real DailyStationLifetime(Real r);
