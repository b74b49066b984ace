#pragma once

#include <cstdint>

// What stands at a map cell.
enum class MapObjectKind : std::uint8_t {
  Point = 0,
  FirstTypeSource = 1,
  SecondTypeSource = 2,
  Station = 3
};

// Draws the map rows 3-25 and the title line.
void ShowMap();
// Row 1 for the item last chosen in the main menu, with the clock.
void ShowMapTitle();
