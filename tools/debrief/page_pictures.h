#pragma once

#include <string>
#include <vector>

#include "tools/debrief/day_truth.h"
#include "world/world_state.h"

// The page's inline SVG pictures. The maps share one palette through CSS classes and one drawing
// of the city (squares, sources, stations) through <use>, so each map is only its colour runs.

// The style rules of the palette: classes k0..k8.
std::string PaletteStyle();
// The colour key of the maps.
std::string PaletteLegend();
// A hidden SVG holding the city's outline as "#city": squares A-F, sources and stations at the
// positions the world gives them.
std::string CityDefinition(const WorldState& world);
// One ingredient's map: one run of cells per stretch of a row in the same class, then the city.
std::string MapPicture(const IngredientMap& map, const std::string& title);

struct GradePoint {
  int day = 0;
  Real grade = 0;
  Real average = 0;
};
// The day's grades and the running average over the days, in per cent.
std::string GradeChart(const std::vector<GradePoint>& points);
