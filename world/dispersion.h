#pragma once

#include <cstdint>

#include "world/one_based.h"
#include "world/world_state.h"

// Concentration per unit of emission that each source 1..15 produces at a point.
using DilutionFactors = OneBased<Real, kSourceCount>;

// Concentration of each ingredient 1..5, in the unit of the MPC values.
using Concentrations = OneBased<Real, kIngredientCount>;

// Dilution factors at map point (X, Y) under the weather now in World.weather: a plume sector
// downwind of each source, or in a calm a round patch that grows with the calm's duration.
DilutionFactors Dispersion(Real x, Real y);

// The true concentrations at (X, Y) at minute t of the current day. Leaves the weather of
// minute t in World.weather.
Concentrations ConcentrationAt(Real x, Real y, std::int32_t t);
