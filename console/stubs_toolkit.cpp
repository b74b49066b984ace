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
    // Keys outside both sets are dropped and the next one is read. No highlight is kept, so the
    // item returned is 1 whichever key ends the loop.
    if (IsExitKey(key, extendedExitKeys, plainExitKeys)) return MenuResult{key.code, 1};
  }
}
void ShowClock() {}
void EndOfDayCheck() {}
void TakeBreak() {}
#include "console/boxes.h"
void DrawDoubleFrame(int, int, int, int, int, int) {}
void DrawSingleFrame(int, int, int, int, int, int) {}
void MessageBox(const std::string&, const std::string&) {
  // One key is still consumed although nothing is drawn, so the caller waits here.
  ReadKey();
}
void InfoBox(const InfoBoxSpec&) {
  ReadKey();
}
