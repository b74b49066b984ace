#pragma once

#include <cstdint>

#include "platform/terminal.h"

// The local time of day of the machine the game runs on, to the hundredth of a second: what the
// game's clock reads to seed its generator.
TimeOfDay SystemTimeOfDay();

// Milliseconds on a clock that never goes back (not the time of day, which may be set back),
// from an arbitrary start: what a recording times its keys by. In the browser it is the page's
// performance.now().
std::int64_t MonotonicMilliseconds();
