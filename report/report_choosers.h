#pragma once

#include <span>

// The report's own answer choosers: option cells in blue on cyan when selected and dark grey on
// magenta otherwise, moved with the arrows, ended with Enter only.

// "ПРЕВ" over "НОРМ" at (x, y), each right-aligned in width and closed by "│"; Up and Down
// choose. Returns 1 for "ПРЕВ", 2 for "НОРМ"; the row not chosen is blanked afterwards.
int ChooseExceedance(int x, int y, int width);

// The labels side by side in cells of cellWidth in a single frame at (x, y); Right and Left move
// (no wrap), Home goes to the first. Returns 1..the number of labels.
int ChooseLabel(std::span<const char* const> labels, int cellWidth, int labelLength, int x, int y);

// The four accident states one under another at (x, y); Down and Up choose. Afterwards only the
// chosen one is left, on the first row. Returns 1..4.
int ChooseAccidentState(int x, int y);
