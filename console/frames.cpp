#include "console/boxes.h"

#include "console/console.h"
#include "console/text_window.h"

namespace {

struct FrameChars {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

constexpr FrameChars kDoubleLine{201, 187, 200, 188, 205, 186};
constexpr FrameChars kSingleLine{218, 191, 192, 217, 196, 179};

void DrawFrame(const FrameChars& ch, const Rect& frame, int foreground, int background) {
  const auto [x1, y1, x2, y2] = frame;
  SetColours(foreground, background);
  SetWindow(x1, y1, x2, y2);
  ClearWindow();
  SetWindow(kWholeScreen);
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

void DrawDoubleFrame(const Rect& frame, int foreground, int background) {
  DrawFrame(kDoubleLine, frame, foreground, background);
}

void DrawSingleFrame(const Rect& frame, int foreground, int background) {
  DrawFrame(kSingleLine, frame, foreground, background);
}
