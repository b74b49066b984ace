#pragma once

#include <string>

#include "world/world_state.h"

class GameWatcher;

// Main-menu item 3: the six weather reports of the meteorological service.
void RequestWeatherReport(GameWatcher& watcher);

// The side the wind comes from, for the direction d (radians) it blows towards.
std::string WindDirectionName(Real d);
