#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/terminal.h"

// One record of a screen-image file: four leading bytes (ignored on reading) and the whole
// 80 x 25 screen in the console's cell layout. Only the first record of a file is ever used.
struct ScreenImage {
  std::array<std::uint8_t, 4> leading{};
  ScreenBytes cells{};
};

inline constexpr std::size_t kScreenImageBytes = 4004;
static_assert(sizeof(ScreenImage) == kScreenImageBytes, "a record is 4 + 4000 bytes, no padding");

// The five screen-image files of the game: the map, the three instruction pages, the report's
// background.
inline constexpr std::array<const char*, 5> kScreenImageFiles = {"Karta.Col", "ii1.tmp", "ii2.tmp",
                                                                 "ii3.tmp", "fone.tmp"};

// The first record of the named data file. A missing file, or one shorter than a record, ends the
// program.
ScreenImage ReadScreenImage(const std::string& fileName);

// Reads each of the five as the game will, so that a missing, short or unreadable one ends the
// program (the same message) before anything is drawn, not when it is first shown.
void CheckScreenImages();

// Shows the first record of a screen-image file on the whole screen; row 25 becomes blank on blue.
void LoadScreenImage(const std::string& fileName);
// The three instruction pages: PgUp, PgDn, Esc ends.
void ShowInstructions();
