#pragma once

#include "world/world_state.h"

// The game's one generator: RandomSeed := (RandomSeed * 13077 + 6925) mod 32768.
Real RandomReal();
