/*
 * Builds the SVG and CSS text of the concentration maps and the grade chart. A cell's class number
 * ties the map parts together: it picks the colour in the palette, the range in the legend and the
 * CSS class of the shapes in each map. CityDefinition draws the city once under the id "city" and
 * MapPicture refers to it by that id, so a page with maps needs that definition and PaletteStyle's
 * rules as well. Map coordinates are in cells, 30 across and 20 down, while the chart has a scale
 * of its own.
 */
#include "tools/debrief/page_pictures.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "report/square_scan.h"
#include "tools/debrief/html_text.h"

namespace {

// Greens up to the MPC, yellow to red up to twice it, deepening reds above.
constexpr std::array<const char*, kBinCount> kPalette = {
    "#edf8e9", "#c7e9c0", "#a1d99b", "#74c476", "#fee08b",
    "#fdae61", "#f46d43", "#d73027", "#7f0000",
};

// Gives at most two decimals and drops trailing zeros: 2.50 becomes "2.5" and 3.00 becomes "3".
// The decimal point ends the loop, so 10.00 gives "10" and keeps the zero of its whole part.
std::string Number(Real v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string s = buffer;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// Screen position of a map point: cell X occupies [X-1, X], cell Y the row 20 - Y from the top.
Real PictureX(Real x) {
  // The centre of the cell: X = 1 covers 0 to 1 and gives 0.5.
  return x - 0.5;
}
// SVG's y grows downwards while the map's grows upwards: Y = 1 gives 19.5, the middle of the
// bottom row, and Y = 20 gives 0.5, the middle of the top one.
Real PictureY(Real y) {
  return kMapRows + 0.5 - y;
}

}  // namespace

std::string PaletteStyle() {
  std::string css;
  for (int k = 0; k < kBinCount; ++k)
    css += ".k" + std::to_string(k) + "{fill:" + kPalette[static_cast<std::size_t>(k)] + "}";
  return css + "\n";
}

std::string PaletteLegend() {
  std::string out = "<p class=\"legend\">Концентрация в долях ПДК: ";
  // The first and last classes are open-ended. A class k between them runs from limit k-1 to limit
  // k, so the limits must number one fewer than the classes.
  for (int k = 0; k < kBinCount; ++k) {
    std::string range;
    if (k == 0) {
      range = "до " + Number(kBinLimits[0]);
    } else if (k == kBinCount - 1) {
      range = "выше " + Number(kBinLimits.back());
    } else {
      range = Number(kBinLimits[static_cast<std::size_t>(k - 1)]) + "–" +
              Number(kBinLimits[static_cast<std::size_t>(k)]);
    }
    out +=
        "<span class=\"swatch\"><svg width=\"14\" height=\"14\" viewBox=\"0 0 1 1\"><rect "
        "class=\"k" +
        std::to_string(k) + "\" width=\"1\" height=\"1\"/></svg> " + range + "</span> ";
  }
  return out +
         "(ПДК и выше 2 ПДК — границы классов справки). ▲ источник первого типа, ◆ "
         "второго, ● станция контроля (ССК).</p>\n";
}

std::string CityDefinition(const WorldState& world) {
  std::string out =
      "<svg width=\"0\" height=\"0\" style=\"position:absolute\" aria-hidden=\"true\"><defs>"
      "<g id=\"city\" font-family=\"sans-serif\">"
      "<rect x=\"0\" y=\"0\" width=\"30\" height=\"20\" fill=\"none\" stroke=\"#000\" "
      "stroke-width=\"0.12\"/>"
      "<path d=\"M10 0v20M20 0v20M0 10h30\" fill=\"none\" stroke=\"#000\" "
      "stroke-width=\"0.12\"/>";
  for (int d = 1; d <= kSquareCount; ++d) {
    // Squares stand three to a row, each 10 cells wide, with 1 to 3 in the lower half. Square 5
    // gets left = 4 % 3 * 10 = 10 and top = 0, the middle of the upper half.
    const int left = (d - 1) % 3 * 10;
    const int top = d <= 3 ? 10 : 0;
    // The fractions are joined on as text: a left edge of 10 becomes "10.3", a small inset from
    // the square's corner.
    out += "<text x=\"" + std::to_string(left) + ".3\" y=\"" + std::to_string(top) +
           ".2\" font-size=\"1.1\" dominant-baseline=\"hanging\" fill=\"#000\">" +
           std::string(1, SquareLetter(d)) + "</text>";
  }
  for (int i = 1; i <= kSourceCount; ++i) {
    const Real x = PictureX(world.sources[i].x);
    const Real y = PictureY(world.sources[i].y);
    const std::string at = Number(x) + " " + Number(y);
    // The lowercase commands are relative to the source's centre, which the "M" before them sets.
    // The first shape is a triangle pointing up and the second a diamond, the same signs that the
    // legend explains.
    const std::string shape = IsFirstTypeSource(i) ? "m0 -0.45l0.45 0.8h-0.9z"
                                                   : "m0 -0.45l0.4 0.45l-0.4 0.45l-0.4 -0.45z";
    out += "<path d=\"M" + at + shape +
           "\" fill=\"#fff\" stroke=\"#000\" stroke-width=\"0.08\"/><text x=\"" + Number(x + 0.5) +
           "\" y=\"" + Number(y + 0.35) + "\" font-size=\"0.8\" fill=\"#000\">" +
           std::to_string(i) + "</text>";
  }
  for (int s = 1; s <= kStationCount; ++s) {
    const Real x = PictureX(world.stations[s].x);
    const Real y = PictureY(world.stations[s].y);
    out += "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) +
           "\" r=\"0.4\" fill=\"#1f5fbf\" stroke=\"#fff\" stroke-width=\"0.08\"/><text x=\"" +
           Number(x + 0.5) + "\" y=\"" + Number(y + 0.35) +
           "\" font-size=\"0.8\" fill=\"#1f5fbf\">" + std::to_string(s) + "</text>";
  }
  return out + "</g></defs></svg>\n";
}

std::string MapPicture(const IngredientMap& map, const std::string& title) {
  // The commonest class fills the whole picture; the others are drawn as runs over it.
  std::array<int, kBinCount> counts{};
  // The bins index the array unchecked, so each must be below kBinCount.
  for (const std::uint8_t b : map.bins) ++counts[b];
  // On a tie max_element returns the first, so the lowest of the equally common classes becomes
  // the background.
  const int common =
      static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  std::array<std::string, kBinCount> runs;
  for (int row = 0; row < kMapRows; ++row) {
    int column = 0;
    while (column < kMapColumns) {
      const std::uint8_t bin = map.bins[static_cast<std::size_t>(row * kMapColumns + column)];
      // Stretches the run as far as the class stays the same, within this row only.
      int end = column + 1;
      while (end < kMapColumns &&
             map.bins[static_cast<std::size_t>(row * kMapColumns + end)] == bin)
        ++end;
      if (bin != common) {
        const std::string n = std::to_string(end - column);
        // Each run is a closed rectangle one cell high. Columns 3 to 6 of row 2, counted from 0,
        // give "M3 2h4v1h-4z".
        runs[bin] +=
            "M" + std::to_string(column) + " " + std::to_string(row) + "h" + n + "v1h-" + n + "z";
      }
      column = end;
    }
  }
  // The view is 0.2 wider than the map on every side, so that the outline's stroke is not cut off
  // at the edge.
  std::string out = "<svg class=\"map\" viewBox=\"-0.2 -0.2 30.4 20.4\" role=\"img\"><title>" +
                    Escape(title) + "</title><rect class=\"k" + std::to_string(common) +
                    "\" width=\"30\" height=\"20\"/>";
  // All runs of one class share one path, which keeps the map to at most one path per class. The
  // city comes after them because SVG paints later elements on top.
  for (int k = 0; k < kBinCount; ++k)
    if (!runs[static_cast<std::size_t>(k)].empty())
      out += "<path class=\"k" + std::to_string(k) + "\" d=\"" + runs[static_cast<std::size_t>(k)] +
             "\"/>";
  return out + "<use href=\"#city\"/></svg>";
}

std::string GradeChart(const std::vector<GradePoint>& points) {
  constexpr int kLeft = 36;
  constexpr int kWidth = 600;
  constexpr int kTop = 10;
  constexpr int kHeight = 160;
  // Spreads the points evenly over the width: three of them stand at 36, 336 and 636. A single
  // point would divide by zero, so it is put in the middle, at 336.
  const auto x = [&](std::size_t i) {
    return points.size() < 2
               ? kLeft + kWidth / 2.0
               : kLeft + kWidth * static_cast<Real>(i) / static_cast<Real>(points.size() - 1);
  };
  // Turns the scale over, since SVG's y grows downwards: 100 % lies at 10, 50 % at 90 and 0 % at
  // 170. Values outside 0 to 100 are held at the edge of the chart.
  const auto y = [&](Real percent) {
    return kTop + kHeight * (100 - std::clamp<Real>(percent, 0, 100)) / 100;
  };
  std::string out = "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(kLeft + kWidth + 20) +
                    " " + std::to_string(kTop + kHeight + 30) +
                    "\" role=\"img\"><title>Оценки по дням и средняя оценка</title>";
  for (int p = 0; p <= 100; p += 25) {
    const std::string py = Number(y(p));
    out += "<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" + std::to_string(kLeft + kWidth) +
           "\" y1=\"" + py + "\" y2=\"" + py + "\" class=\"axis\"/><text x=\"" +
           std::to_string(kLeft - 4) + "\" y=\"" + Number(y(p) + 4) + "\" text-anchor=\"end\">" +
           std::to_string(p) + "</text>";
  }
  std::string day;
  std::string average;
  std::string dots;
  // At most about twenty day numbers along the axis, so that they stay apart.
  const std::size_t every = std::max<std::size_t>(1, (points.size() + 19) / 20);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const GradePoint& g = points[i];
    day += Number(x(i)) + "," + Number(y(g.grade)) + " ";
    average += Number(x(i)) + "," + Number(y(g.average)) + " ";
    dots += "<circle class=\"day\" cx=\"" + Number(x(i)) + "\" cy=\"" + Number(y(g.grade)) +
            "\" r=\"3.5\"><title>" + std::to_string(g.day) + " июня: " + Fixed(g.grade, 2) +
            " %, средняя " + Fixed(g.average, 2) + " %</title></circle>";
    // With 45 points the step is (45 + 19) / 20 = 3, so the points 0, 3, 6 up to 42 get a number,
    // 15 in all.
    if (i % every == 0)
      dots += "<text x=\"" + Number(x(i)) + "\" y=\"" + std::to_string(kTop + kHeight + 18) +
              "\" text-anchor=\"middle\">" + std::to_string(g.day) + "</text>";
  }
  // The lines go in before the dots, so that the dots lie on top and their tooltips can be reached
  // with the pointer.
  if (!points.empty()) {
    out += "<polyline class=\"average\" points=\"" + average + "\"/>";
    out += "<polyline class=\"day\" points=\"" + day + "\"/>";
  }
  return out + dots + "</svg>\n";
}
