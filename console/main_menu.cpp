/*
 * Builds horizontal menus from item lists and runs the one on screen rows 1-3. The builders number
 * items from 1, and the main loop uses those numbers for the slots, the highlight and the result.
 * Each pass redraws the names, reads a key, moves the highlight and then tests for an exit.
 */
#include "console/main_menu.h"

#include "console/bar_layout.h"
#include "console/city_map.h"
#include "console/console.h"
#include "console/menu_frame.h"
#include "console/status_clock.h"
#include "console/text_window.h"

BarMenuSpec MakeBarMenu(const std::string& title, const Rect& frame,
                        std::initializer_list<BarMenuItem> items) {
  BarMenuSpec menu;
  menu.title = title;
  menu.frame = frame;
  // Incrementing first puts the first item at index 1, so three items fill 1..3 and count ends at
  // 3; the list must fit kMenuItems.
  for (const BarMenuItem& item : items) menu.items[++menu.count] = item;
  return menu;
}

BarMenuSpec MakeBarMenuOfNames(const std::string& title, const Rect& frame,
                               std::initializer_list<const char*> names) {
  BarMenuSpec menu;
  menu.title = title;
  menu.frame = frame;
  for (const char* name : names) menu.items[++menu.count].name = name;
  return menu;
}

MenuResult MainMenu(const BarMenuSpec& menu, const KeySet& extendedExitKeys,
                    const KeySet& plainExitKeys) {
  const ColourScheme& colours = menu.colours;
  const BarSlots slots = LayOutBar(menu, 79);
  int highlighted = 1;

  PrepareMenu();
  SetWindow(1, 1, 80, 3);
  SetNormal(colours);
  ClearWindow();
  SetWindow(kWholeScreen);
  MoveCursor(1, 1);
  SetColours(kWhite, kBlue);
  WriteText(menu.title);
  ShowClock();

  for (;;) {
    // The first pass blanks row 1 after the clock, later passes the rest of row 2.
    ClearToEndOfLine();
    for (int j = 1; j <= menu.count; ++j) {
      const BarMenuItem& item = menu.items[j];
      if (j == highlighted) {
        SetColours(item.foreground, item.background);
        MoveCursor(1, 3);
        WriteText(item.description);
        ClearToEndOfLine();
        // The description took the item's own colours, so the highlight is set again for its name.
        SetHighlight(colours);
      } else {
        SetNormal(colours);
      }
      MoveCursor(slots.start[j], 2);
      WriteText(item.name);
    }
    // The last name drawn may be the highlighted one; without this the next pass would clear in
    // its colours.
    SetNormal(colours);
    const KeyPress key = ReadKey(KeyWait::kMainMenu);
    highlighted = MoveAlongBar(key, highlighted, menu.count);
    if (IsExitKey(key, extendedExitKeys, plainExitKeys)) {
      // The map's title line names the item just chosen.
      ShowMap(&menu.items[highlighted]);
      return MenuResult{key.code, highlighted};
    }
  }
}
