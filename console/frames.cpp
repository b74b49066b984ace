#include "console/boxes.h"

#include "console/console.h"
#include "console/text_window.h"

namespace {

struct FrameChars {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

constexpr FrameChars kDoubleLine{201, 187, 200, 188, 205, 186};
constexpr FrameChars kSingleLine{218, 191, 192, 217, 196, 179};

void DrawFrame(const FrameChars& ch, int x1, int y1, int x2, int y2, int foreground,
               int background) {
  SetColours(foreground, background);
  SetWindow(x1, y1, x2, y2);
  ClearWindow();
  SetWindow(1, 1, 80, 25);
  // Ordinary writes: a frame ending in the screen's bottom-right cell scrolls the screen up a
  // row once its last corner is written, and the daily report's last box relies on that.
  MoveCursor(x1, y1);
  WriteChar(ch.topLeft);
  for (int x = x1 + 1; x <= x2 - 1; ++x) WriteChar(ch.horizontal);
  WriteChar(ch.topRight);
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    MoveCursor(x1, y);
    WriteChar(ch.vertical);
    MoveCursor(x2, y);
    WriteChar(ch.vertical);
  }
  MoveCursor(x1, y2);
  WriteChar(ch.bottomLeft);
  for (int x = x1 + 1; x <= x2 - 1; ++x) WriteChar(ch.horizontal);
  WriteChar(ch.bottomRight);
}

}  // namespace

void DrawDoubleFrame(int x1, int y1, int x2, int y2, int foreground, int background) {
  DrawFrame(kDoubleLine, x1, y1, x2, y2, foreground, background);
}

void DrawSingleFrame(int x1, int y1, int x2, int y2, int foreground, int background) {
  DrawFrame(kSingleLine, x1, y1, x2, y2, foreground, background);
}
