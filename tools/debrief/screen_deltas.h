#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/terminal.h"

// The screens of a session as changes from one to the next, which the debrief page's player
// decodes (tools/debrief/player.js, ScreenDeltas) and the tests decode here. A screen is its
// 4000 display-memory bytes, read as 2000 cells of a character and an attribute byte whatever the
// mode (the 40-column mode uses the first half).
//
// One change: a count of runs, then each run: the cells skipped since the last one ended (from
// cell 0 for the first), its length in cells, a mode byte, then the characters' data and the
// attributes' data. The mode's low two bits say how the run's characters change, the next two
// how its attributes do: 0 they stay, 1 one byte for every cell, 2 one byte per cell, 3 pairs of
// a count and a byte, in order, until the run is covered. Counts are unsigned LEB128: seven bits
// a byte, the lowest first, the top bit set on all bytes but the last.

inline constexpr int kScreenCells = kScreenBytes / 2;

// Appends the change that turns before into after.
void AppendScreenDelta(const ScreenBytes& before, const ScreenBytes& after,
                       std::vector<std::uint8_t>& out);

// Applies the change at data[at] to screen and moves at past it; false when the data is cut short
// or would write past the screen (the screen is then not to be used).
bool ApplyScreenDelta(const std::vector<std::uint8_t>& data, std::size_t& at, ScreenBytes& screen);
