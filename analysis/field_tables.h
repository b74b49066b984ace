#pragma once

#include <string>

#include "run/game_watcher.h"
#include "world/dispersion.h"
#include "world/one_based.h"
#include "world/world_state.h"

// What each source's passport emission is multiplied by: 1.0 for the passport condition, or the
// trainee's whole percentage / 100.
using EmissionScale = OneBased<Real, kSourceCount>;

// The five concentrations that the passport emissions, scaled source by source, would give at
// map point (X, Y) under the weather now current. Regimes and accidents play no part.
Concentrations FieldFromScaledEmissions(Real x, Real y, const EmissionScale& scale);

// The trainee picks a point on the map and a box lists its five concentrations; 20 minutes.
// menuTop is the top row of the menu the result was asked from: the box sits below it. Both tell
// the watcher the answer as program 1's, choice naming the emissions and weather it was asked for.
void ShowPointField(int menuTop, const EmissionScale& scale, const std::string& choice,
                    GameWatcher& watcher);

// The five concentrations at the centres of the six city squares, red above the MPC; 20 minutes.
void ShowSquaresField(int menuTop, const EmissionScale& scale, const std::string& choice,
                      GameWatcher& watcher);
