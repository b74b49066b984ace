#pragma once

#include <string>

#include "world/world_state.h"

// How the instructor's tool writes the game's times and levels: the same values, the same text.

// "HH:MM" of the game clock, 00:00 to 24:00.
std::string ExerciseClockText(int minute);
// "day D HH:MM".
std::string DayClockText(int day, int minute);
// An emission level, three decimals: 1.052.
std::string LevelText(Real level);
