#pragma once

// Prepares the next day of the world: weather, regimes and accidents, station cycles, the crew,
// laboratories and logs, calm hours, report marks.
void DailyUpdate();
