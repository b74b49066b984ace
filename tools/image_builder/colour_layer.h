#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The colour layer of a screen image in its readable form, a legend of one-character keys and a
// grid of keys (the format is described in image_source.h). The image builder reads the layers of
// data/; the tests keep their golden screens' colours in the same form.

inline constexpr std::size_t kLayerColumns = 80;
inline constexpr std::size_t kLayerRows = 25;

// Attribute bytes, row by row, 80 to a row.
using ColourCells = std::array<std::uint8_t, kLayerColumns * kLayerRows>;

// The keys of a layer with the attribute each stands for, in the order they are defined.
struct ColourLegend {
  std::vector<std::pair<char, std::uint8_t>> keys;
  char fallback = 0;  // the default key; 0 when there is none
};

struct ColourLayer {
  ColourLegend legend;
  ColourCells cells{};
};

// Reads a colour layer; returns what is wrong ("NAME:LINE: ..."), or an empty text.
std::string ReadColourLayer(const std::string& name, const std::string& contents,
                            ColourLayer& layer);

// Writes the first `columns` cells of each row as a colour layer: the heading as comment lines,
// one key per attribute with the colours named in a comment, the commonest attribute as the
// default, and every row in full. An attribute keeps the key `keep` gives it, so that a layer
// rewritten after a change differs only where the colours did; the other attributes take keys
// `keep` does not hold, in the order they first appear. Nothing when there are no columns or the
// attributes need more keys than are left (94 in all).
std::optional<std::string> WriteColourLayer(const ColourCells& cells, std::size_t columns,
                                            const std::vector<std::string>& heading,
                                            const ColourLegend& keep = {});
