#include <gtest/gtest.h>

#include "console/console.h"
#include "console/text_window.h"
#include "tests/support/harness.h"

TEST(Console, WritingIntoTheBottomRightCellScrollsTheWholeScreen) {
  Harness h;
  SetWindow(1, 1, 80, 25);
  MoveCursor(1, 1);
  WriteText("top");
  MoveCursor(80, 25);
  WriteText("X");
  EXPECT_EQ(Harness::Text(1, 1, 3), "   ");
  EXPECT_EQ(Harness::Text(80, 24, 1), "X");
  EXPECT_EQ(Harness::Row(25), std::string(80, ' '));
}
