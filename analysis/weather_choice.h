#pragma once

#include <cstdint>
#include <string>

#include "run/game_watcher.h"

// The weather of program 1's computations, asked from the weather menu whose top row is menuTop.
// Item 1 asks for an hour and minute of today, item 2 for the days ahead of a forecast; the
// weather of the chosen moment is made current and the moment returned. 0 means no weather was
// chosen: a moment of 00:00, or a forecast the trainee has not requested today (told in a box, and
// to the watcher as program 1's refusal).
std::int32_t ChooseFieldWeather(int item, int menuTop, GameWatcher& watcher = QuietWatcher());

// The weather chosen by item for the moment t it returned, in words.
std::string FieldWeatherWords(int item, std::int32_t t);
