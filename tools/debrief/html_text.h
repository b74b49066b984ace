#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "world/world_state.h"

// Small pieces of the page's text.

// Text with &, <, > and " written as entities.
std::string Escape(std::string_view text);
// A number with the decimals given, as the game's screens write it, without the padding.
std::string Fixed(Real value, int decimals);
// A minute of the game day as "HH:MM".
std::string ClockText(std::int32_t minute);
// A minute counted from the midnight of the given day, which may lie in another day: "HH:MM"
// on that day, "DD июня HH:MM" on any other.
std::string MomentText(std::int32_t day, std::int32_t minute);
// Blanks off both ends.
std::string Trimmed(std::string_view text);
