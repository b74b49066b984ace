#pragma once

#include "run/game_watcher.h"

// Main-menu item 4: the readings of one or all stationary stations; each table shown is told.
void ShowStationReadings(GameWatcher& watcher = QuietWatcher());

// The readings part of one table row for station s at the cursor: mode 1 the numbers, mode 2
// the comparison with the MPC.
void WriteStationRow(int s, int mode);
