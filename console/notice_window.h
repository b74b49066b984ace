#pragma once

#include <string>
#include <vector>

#include "console/rect.h"

// A plain notice without a frame: the window is cleared in yellow on black, the lines are
// written one per row from window row firstRow, and any key closes it. The whole screen is the
// window again afterwards (recorded); the caller restores what lay under it.
void ShowNoticeWindow(const Rect& window, int firstRow, const std::vector<std::string>& lines);
