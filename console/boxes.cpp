#include "console/boxes.h"

#include "console/console.h"
#include "console/cp866.h"
#include "console/text_window.h"

namespace {

// A title centred on a box's top frame line, between two blanks on each side.
void WriteBoxTitle(const std::string& title, int span) {
  if (title.empty()) return;
  MoveCursor(IntMax(1, (span - TextLength(title)) / 2), 1);
  WriteText("  " + title + "  ");
}

}  // namespace

void MessageBox(const std::string& title, const std::string& text) {
  SaveScreen();
  SetConsoleWindow(1, 1, 80, 25);
  SetColours(15, 5);
  DrawDoubleFrame(5, 10, 57, 12, 15, 5);
  // Window row 1 is the top frame line, row 2 the one inner row.
  SetWindow(6, 10, 56, 12);
  WriteBoxTitle(title, 46);
  MoveCursor(1, 2);
  ClearToEndOfLine();
  WriteText(" " + text);
  ReadKey();
  RestoreScreen();
}

void InfoBox(const InfoBoxSpec& info) {
  const InfoBoxSpec box = info;
  SaveScreen();
  SetConsoleWindow(1, 1, 80, 25);
  DrawDoubleFrame(box.x1, box.y1, box.x2, box.y2, 15, 0);
  SetColours(14, 0);
  SetWindow(box.x1, box.y1, box.x2, box.y2);
  WriteBoxTitle(box.lines[1], box.x2 - box.x1);
  SetWindow(box.x1 + 1, box.y1 + 1, box.x2 - 1, box.y2 - 1);
  for (int i = 2; i <= box.count; ++i) {
    MoveCursor(2, i - 1);
    WriteText(box.lines[i]);
  }
  ReadKey();
  RestoreScreen();
}
