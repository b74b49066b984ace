#pragma once

// Main-menu item 4: the readings of one or all stationary stations.
void ShowStationReadings();

// The readings part of one table row for station s at the cursor: mode 1 the numbers, mode 2
// the comparison with the MPC.
void WriteStationRow(int s, int mode);
