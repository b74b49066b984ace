#include "console/main_menu.h"

#include "console/bar_layout.h"
#include "console/city_map.h"
#include "console/console.h"
#include "console/status_clock.h"
#include "console/text_window.h"
#include "world/world_state.h"

BarMenuSpec MainMenuSpec;

namespace {

void SetNormal(const ColourScheme& c) {
  SetColours(c.normalForeground, c.normalBackground);
}

}  // namespace

MenuResult MainMenu(const BarMenuSpec& menu, const KeySet& extendedExitKeys,
                    const KeySet& plainExitKeys) {
  const ColourScheme& colours = menu.colours;
  const BarSlots slots = LayOutBar(menu, 79);
  int highlighted = 1;

  PrepareMenu();
  SetWindow(1, 1, 80, 3);
  SetNormal(colours);
  ClearWindow();
  SetWindow(1, 1, 80, 25);
  MoveCursor(1, 1);
  SetColours(15, 1);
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
        SetColours(colours.highlightForeground, colours.highlightBackground);
      } else {
        SetNormal(colours);
      }
      MoveCursor(slots.start[j], 2);
      WriteText(item.name);
    }
    SetNormal(colours);
    const KeyPress key = ReadKey();
    highlighted = MoveAlongBar(key, highlighted, menu.count);
    if (IsExitKey(key, extendedExitKeys, plainExitKeys)) {
      // The map's title line names the item just chosen, so the shared selections are set
      // before the map is drawn, not only by the caller afterwards.
      LastKey = key.code;
      MainMenuItem = highlighted;
      ShowMap();
      return MenuResult{key.code, highlighted};
    }
  }
}
