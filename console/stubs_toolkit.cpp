// Stand-ins until the toolkit lands.
#include "console/console.h"
#include "console/main_menu.h"
#include "console/status_clock.h"
#include "frame/day_cycle.h"

BarMenuSpec MainMenuSpec;

MenuResult MainMenu(const BarMenuSpec&, const KeySet& extendedExitKeys,
                    const KeySet& plainExitKeys) {
  for (;;) {
    const KeyPress key = ReadKey();
    if (IsExitKey(key, extendedExitKeys, plainExitKeys)) return MenuResult{key.code, 1};
  }
}
void ShowClock() {}
void EndOfDayCheck() {}
void TakeBreak() {}
