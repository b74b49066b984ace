/*
 * Puts a day and minute into the shared World record, has ShowClock draw them, and reads the cells
 * back through the harness. The table checks the text together with the hours and minutes that
 * ShowClock derives from the minute. The second test starts from another window and other colours
 * to show which console state the call replaces and which it keeps.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/status_clock.h"
#include "console/text_window.h"
#include "tests/support/harness.h"
#include "world/world_state.h"

TEST(StatusClock, BlankPaddedDayAndTime) {
  const struct {
    int day, minute;
    const char* shown;  // from column 63
  } cases[] = {
      {1, 425, " 1 Июня    7: 5 "},
      {1, 420, " 1 Июня    7: 0 "},
      {12, 1380, "12 Июня   23: 0 "},  // a four-hour break from 19:00
      {3, 1439, " 3 Июня   23:59 "},
      {100, 600, "100 Июня   10: 0"},  // three digits push the rest one column right
  };
  for (const auto& c : cases) {
    Harness h;
    World.clock.day = c.day;
    World.clock.minute = c.minute;
    ShowClock();
    EXPECT_EQ(Harness::Text(63, 1, 16), c.shown) << c.day << " " << c.minute;
    EXPECT_EQ(World.clock.hours, c.minute / 60);
    EXPECT_EQ(World.clock.minutes, c.minute % 60);
  }
}

TEST(StatusClock, DrawsOnRowOneWhateverTheWindowAndLeavesTheRecordAlone) {
  Harness h;
  World.clock.day = 5;
  World.clock.minute = 725;
  SetWindow(10, 10, 30, 12);
  SetColours(0, 3);
  const TextWindow recorded = RecordedWindow;
  ShowClock();
  EXPECT_EQ(Harness::Text(63, 1, 15), " 5 Июня   12: 5");
  for (int c = 63; c <= 77; ++c) EXPECT_EQ(Harness::Attr(c, 1), 0x0E) << c;
  // Column 78 is the first cell after the fifteen characters, so the clock's colour must end at
  // 77.
  EXPECT_EQ(Harness::Attr(78, 1), 0x07);
  EXPECT_EQ(RecordedWindow, recorded);
  EXPECT_EQ(CurrentAttribute(), 0x0E);
  EXPECT_EQ(Console.windowX1, 1);
  EXPECT_EQ(Console.windowY2, 25);
  EXPECT_EQ(ScreenCursorColumn(), 78);
}
