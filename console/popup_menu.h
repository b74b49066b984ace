#pragma once

#include <cstdint>
#include <string>

#include "console/colour_scheme.h"
#include "console/keys.h"
#include "console/main_menu.h"
#include "world/one_based.h"

// One row of a pop-up menu. A continuation row belongs to the item above it: it cannot be
// highlighted and takes that item's colours, so a two-row item lights up as one block.
struct MenuItem {
  std::int32_t continuation = 0;
  std::string text;
};

struct MenuSpec {
  std::string title;
  std::int32_t count = 0;
  OneBased<MenuItem, 40> items;
  std::int32_t x1 = 0;  // frame: left, right, top, bottom
  std::int32_t x2 = 0;
  std::int32_t y1 = 0;
  std::int32_t y2 = 0;
  ColourScheme colours = kStandardColours;
};

// Items one per row in a double frame; Up, Down (no wrap) and Home move the highlight. Returns
// the ending key and the highlighted item, leaving the window at the frame's inside and the
// normal colours set. The caller saves and restores the screen.
MenuResult PopupMenu(const MenuSpec& menu, const KeySet& extendedExitKeys,
                     const KeySet& plainExitKeys);

// The names of a BarMenuSpec side by side on the first inner row of its double frame; Left and
// Right wrap round, Home goes to item 1. Same result and leftovers as PopupMenu.
MenuResult BarMenu(const BarMenuSpec& menu, const KeySet& extendedExitKeys,
                   const KeySet& plainExitKeys);
