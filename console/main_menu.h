#pragma once

#include <cstdint>
#include <string>

#include "console/colour_scheme.h"
#include "console/keys.h"
#include "world/one_based.h"

struct BarMenuItem {
  std::int32_t foreground = 0;  // colours of the description line and of the map's title line
  std::int32_t background = 0;
  std::string name;
  std::string description;
};

// A horizontal menu: the main menu bar, and the framed bar menu of the break.
struct BarMenuSpec {
  std::string title;
  std::int32_t count = 0;
  OneBased<BarMenuItem, 40> items;
  std::int32_t x1 = 0;  // frame of the framed bar menu: left, right, top, bottom
  std::int32_t x2 = 0;
  std::int32_t y1 = 0;
  std::int32_t y2 = 0;
  ColourScheme colours = kStandardColours;
};

struct MenuResult {
  std::uint8_t key = 0;
  std::int32_t item = 0;
};

// The definition of the main menu, filled once at start-up.
extern BarMenuSpec MainMenuSpec;

// The bar on rows 1-3 over the map; redraws the map before it returns the key and the item.
MenuResult MainMenu(const BarMenuSpec& spec, const KeySet& extendedExitKeys,
                    const KeySet& plainExitKeys);
