#pragma once

#include "run/game_watcher.h"

// Main-menu item 1: the service menu of the five analysis programs.
void ServiceMenu(GameWatcher& watcher = QuietWatcher());
