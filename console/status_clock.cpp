#include "console/status_clock.h"

#include "console/console.h"
#include "world/world_state.h"

void ShowClock() {
  GameClock& clock = World.clock;
  clock.hours = clock.minute / 60;
  clock.minutes = clock.minute % 60;
  // Straight to the console: the recorded window and colours stay what the dialogs set.
  SetConsoleWindow(kWholeScreen);
  MoveCursor(63, 1);
  SetTextColour(14);
  SetTextBackground(0);
  // Blank-padded, not zero-padded: 07:05 shows as " 7: 5"; day 100 pushes the rest right.
  WriteInt(clock.day, 2);
  WriteText(" Июня   ");
  WriteInt(clock.hours, 2);
  WriteText(":");
  WriteInt(clock.minutes, 2);
}
