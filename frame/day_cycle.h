#pragma once

// Closes the working day when the minute has reached 20:00 (or 1222, a report filed by choice).
void EndOfDayCheck();
// Main-menu item 9.
void TakeBreak();
