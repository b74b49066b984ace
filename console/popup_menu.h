#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "console/colour_scheme.h"
#include "console/keys.h"
#include "console/main_menu.h"
#include "console/rect.h"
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
  OneBased<MenuItem, kMenuItems> items;
  Rect frame;
  ColourScheme colours = kStandardColours;
};

// One row of a menu description: an item of its own, or (Continued) the next row of the one above.
struct MenuRow {
  // Implicit: the rows of a menu description are written as plain texts.
  MenuRow(const char* row) : text(row) {}
  MenuRow(std::string row) : text(std::move(row)) {}
  std::string text;
  bool continuation = false;
};
MenuRow Continued(std::string text);

// A pop-up menu from its title, frame and rows, counted here, in the standard colours.
MenuSpec MakeMenu(const std::string& title, const Rect& frame, std::initializer_list<MenuRow> rows);

// Items one per row in a double frame; Up, Down (no wrap) and Home move the highlight. Returns
// the ending key and the highlighted item, leaving the window at the frame's inside and the
// normal colours set. The caller saves and restores the screen.
MenuResult PopupMenu(const MenuSpec& menu, const KeySet& extendedExitKeys,
                     const KeySet& plainExitKeys);

// The names of a BarMenuSpec side by side on the first inner row of its double frame; Left and
// Right wrap round, Home goes to item 1. Same result and leftovers as PopupMenu.
MenuResult BarMenu(const BarMenuSpec& menu, const KeySet& extendedExitKeys,
                   const KeySet& plainExitKeys);
