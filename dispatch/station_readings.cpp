#include "dispatch/station_readings.h"

// Not built yet.
void ShowStationReadings() {}
void WriteStationRow(int, int) {}
