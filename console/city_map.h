#pragma once

#include <cstdint>
#include <string>

// What stands at a map cell.
enum class MapObjectKind : std::uint8_t {
  Point = 0,
  FirstTypeSource = 1,
  SecondTypeSource = 2,
  Station = 3
};

// A set of accepted kinds: bit k set when kind k is accepted.
using MapKindSet = std::uint8_t;

constexpr MapKindSet KindBit(MapObjectKind kind) {
  return static_cast<MapKindSet>(1u << static_cast<unsigned>(kind));
}
constexpr bool Accepts(MapKindSet accepted, MapObjectKind kind) {
  return (accepted & KindBit(kind)) != 0;
}

// The sets the callers use: a plain point of the city, a source (enterprise) of either type, a
// stationary station.
inline constexpr MapKindSet kPickPoint = KindBit(MapObjectKind::Point);
inline constexpr MapKindSet kPickSource =
    KindBit(MapObjectKind::FirstTypeSource) | KindBit(MapObjectKind::SecondTypeSource);
inline constexpr MapKindSet kPickStation = KindBit(MapObjectKind::Station);

// The map cursor stays in columns 2..61 and rows 3..22 (map X 1..30, Y 1..20).
inline constexpr int kMapFirstColumn = 2;
inline constexpr int kMapLastColumn = 61;
inline constexpr int kMapFirstRow = 3;
inline constexpr int kMapLastRow = 22;

struct MapObject {
  MapObjectKind kind = MapObjectKind::Point;
  int index = 0;  // source 1..15 or station 1..4; no meaning for a plain point
};

// The object at a screen cell: sources before stations, first type before second, lowest number
// first. Only objects at whole-number coordinates can match.
MapObject FindMapObject(int column, int row);

struct BarMenuItem;

// Draws the map rows 3-25 and the title line: the description of the main-menu item last
// chosen, in its colours, or (before any choice) a blank line.
void ShowMap(const BarMenuItem* titleItem);
// Row 1 as ShowMap leaves it, with the clock.
void ShowMapTitle(const BarMenuItem* titleItem);

// A cell picked on the map: its map coordinates, what stands there and its number (a source
// 1..15 or a station 1..4; no meaning for a plain point).
struct MapPick {
  std::int32_t x = 0;
  std::int32_t y = 0;
  MapObjectKind kind = MapObjectKind::Point;
  std::int32_t index = 0;
};

// The prompt of a pick: row 24 cleared from column 1 and the text written there, yellow on
// black (recorded), with the whole screen as the window. Row 25 then takes these colours too.
void ShowMapPrompt(const std::string& text);
// Row 24 blank again, in the current colours.
void ClearMapPrompt();

// Lets the trainee move the cursor over the map and pick a cell of an accepted kind with Enter;
// a cell of another kind is refused with a notice and the trainee picks again.
MapPick PickOnMap(MapKindSet accepted);
