/*
 * Applies a scheme's colours and draws the titled frame that the menus and tables build on.
 */
#include "console/menu_frame.h"

#include "console/boxes.h"
#include "console/console.h"
#include "console/text_window.h"

void SetNormal(const ColourScheme& colours) {
  SetColours(colours.normalForeground, colours.normalBackground);
}

void SetHighlight(const ColourScheme& colours) {
  SetColours(colours.highlightForeground, colours.highlightBackground);
}

void DrawMenuFrame(const std::string& title, const Rect& frame, const ColourScheme& colours,
                   std::uint8_t hintFirst, std::uint8_t hintSecond) {
  SetNormal(colours);
  DrawDoubleFrame(frame, colours.frameForeground, colours.frameBackground);
  // Frame coordinates work here because drawing the frame left the whole screen as the window, and
  // its colours still apply to the title and the hint.
  MoveCursor(frame.x1 + 1, frame.y1);
  WriteText(title);
  MoveCursor(frame.x1 + 1, frame.y2);
  if (colours.showHint) {
    WriteChar(hintFirst);
    WriteChar(hintSecond);
    WriteText(" Enter Esc");
  }
}
