/*
 * Shows lines of text in a cleared window and holds them there until a key is pressed.
 */
#include "console/notice_window.h"

#include "console/colours.h"
#include "console/console.h"
#include "console/text_window.h"

void ShowNoticeWindow(const Rect& window, int firstRow, const std::vector<std::string>& lines) {
  SetColours(kYellowOnBlack);
  SetWindow(window);
  ClearWindow();
  int row = firstRow;
  for (const std::string& line : lines) {
    MoveCursor(1, row++);
    WriteText(line);
  }
  // Takes a whole key, so no second byte of an extended key is left for the next read.
  ReadKey();
  SetWindow(kWholeScreen);
}
