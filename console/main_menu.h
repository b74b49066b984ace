#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "console/colour_scheme.h"
#include "console/keys.h"
#include "console/rect.h"
#include "world/one_based.h"

inline constexpr int kMenuItems = 40;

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
  OneBased<BarMenuItem, kMenuItems> items;
  Rect frame;  // of the framed bar menu; the main menu bar ignores it
  ColourScheme colours = kStandardColours;
};

// A bar menu from its title, frame and items, counted here, in the standard colours.
BarMenuSpec MakeBarMenu(const std::string& title, const Rect& frame,
                        std::initializer_list<BarMenuItem> items);
// The same with items that are names only.
BarMenuSpec MakeBarMenuOfNames(const std::string& title, const Rect& frame,
                               std::initializer_list<const char*> names);

struct MenuResult {
  std::uint8_t key = 0;
  std::int32_t item = 0;
};

// The bar on rows 1-3 over the map; redraws the map, titled with the chosen item, before it
// returns the key and the item.
MenuResult MainMenu(const BarMenuSpec& spec, const KeySet& extendedExitKeys,
                    const KeySet& plainExitKeys);
