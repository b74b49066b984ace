#pragma once

#include <array>
#include <string_view>

#include "world/world_state.h"

// The weather report's words for the side the wind comes from, each with the band of directions
// (radians, the way the wind blows) it names: a direction d takes the first word whose band
// holds it. West takes both ends of the circle, below 0.4 and from 5.9 on.
struct WindWord {
  std::string_view word;
  Real from = 0;  // the band is from <= d < to
  Real to = 0;
};
inline constexpr std::array<WindWord, 8> kWindWords = {{
    {"западный", 5.9, 0.4},
    {"юго-западный", 0.4, 1.2},
    {"южный", 1.2, 2},
    {"юго-восточный", 2, 2.7},
    {"восточный", 2.7, 3.5},
    {"северо-восточный", 3.5, 4.3},
    {"северный", 4.3, 5.1},
    {"северо-западный", 5.1, 5.9},
}};

// The weather report names no direction for a wind at or below this speed: "Безветрие".
inline constexpr Real kCalmReportSpeed = 0.5;

// The word for the direction d; anything outside the other bands (NaN too) is west.
std::string_view WindWordFor(Real d);
