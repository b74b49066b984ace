#pragma once

// The day and the time of day at column 63 of row 1, yellow on black.
void ShowClock();
