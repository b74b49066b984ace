#pragma once

#include "platform/terminal.h"

// The local time of day of the machine the game runs on, to the hundredth of a second: what the
// game's clock reads to seed its generator.
TimeOfDay SystemTimeOfDay();
