#pragma once

#include <cstdint>
#include <string>

// What `krenot-exercise new` writes: an exercise file for `seed` that states with exact values
// what the seed's plain world holds on days 1 to `days` (its accidents, raised emissions,
// breakdowns, weather points and rain), each fact as a table commented out with "# " and ready to
// take in as it stands or edited; notes begin with "##". The file reads as it is, and with every
// table taken in it describes the same days.
std::string DrawnExerciseFile(std::int32_t seed, int days);
