#pragma once

#include <initializer_list>
#include <string>

#include "world/world_state.h"

// A value whose class hangs on a threshold is written with as many decimals as it takes to show
// which side it lies on: a multiplier of 1.0029 is "1.003", above 1, never "1.00".

// The fewest decimals, from 2, at which value written out (as Fixed writes it) lies on the same
// side of threshold as value itself: below it, on it or above it. At most kMostDecimals.
inline constexpr int kMostDecimals = 15;
int DecidingDecimals(Real value, Real threshold);

// value written with the decimals that keep it on its side of every threshold.
std::string OnItsSide(Real value, std::initializer_list<Real> thresholds);
