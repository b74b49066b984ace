#pragma once

#include <cstdint>
#include <functional>

// Closes the working day when the minute has reached 20:00 (or 1222, a report filed by choice).
void EndOfDayCheck();
// Main-menu item 9.
void TakeBreak();

// Told of each closed day, with the minute it closed at, once the next day is prepared and the
// map is back; empty unless a game's observer set it.
extern std::function<void(std::int32_t closedAt)> DayClosedHook;
