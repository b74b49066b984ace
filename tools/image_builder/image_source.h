#pragma once

#include <array>
#include <cstdint>
#include <string>

// The readable sources of one screen image: a text layer (UTF-8, one line per screen row) and a
// colour layer (a legend of one-character keys for colour pairs, then one key per cell).
//
// Text layer: at most 25 lines of at most 80 characters, every character in code page 866;
// shorter lines and missing rows are blank.
//
// Colour layer: lines before "grid" are blank, comments (from a word starting with '#' to the end
// of the line, though the key itself may be '#'), or
//   key K FOREGROUND BACKGROUND [blink]   K any printable ASCII character but blank;
//                                         foreground 0..15, background 0..7
//   default K                             the key of cells the grid leaves out
// After "grid" come at most 25 rows of at most 80 keys each, nothing else. colour_layer.h reads
// and writes this layer.

struct BuiltImage {
  std::array<std::uint8_t, 4004> record{};
};

struct BuildResult {
  bool ok = false;
  std::string error;  // "FILE:LINE: what is wrong" when not ok
  BuiltImage image;
};

// Builds the 4004-byte record from the contents of the two sources; the names are only used in
// error messages.
BuildResult BuildScreenImage(const std::string& textName, const std::string& text,
                             const std::string& coloursName, const std::string& colours);
