#pragma once

#include <string>

#include "tools/class/trainee_status.h"

// Replays a recording headless with the game's own code in this process and says where the game
// stands: its day and clock, the last action begun, every day filed with its grades and answers,
// and an exercise's expectations. The game's state is global, so a server runs this in a worker
// process; the data folders are to be set before (SetDataDirectories). A recording that does not
// parse, or a game that cannot run, gives a status with only failure set.
TraineeStatus ReplayStatus(const std::string& recording);
