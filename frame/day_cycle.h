#pragma once

class GameWatcher;

// Closes the working day when the minute has reached 20:00 (or 1222, a report filed by choice);
// the watcher hears of the report and of the closed day.
void EndOfDayCheck(GameWatcher& watcher);
// Main-menu item 9.
void TakeBreak(GameWatcher& watcher);
