#pragma once

#include <cstdint>
#include <string>

#include "world/one_based.h"

// Clear the rectangle and draw a double- or single-line border round it. On return the window is
// the whole screen (recorded) and the colours are (foreground, background) (recorded).
void DrawDoubleFrame(int x1, int y1, int x2, int y2, int foreground, int background);
void DrawSingleFrame(int x1, int y1, int x2, int y2, int foreground, int background);

// A one-line notice in white on magenta across the middle of the screen; returns after a key.
void MessageBox(const std::string& title, const std::string& text);

struct InfoBoxSpec {
  std::int32_t x1 = 0;  // left, top, right, bottom
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
  std::int32_t count = 0;  // lines used, title included
  OneBased<std::string, 20> lines;
};

// A caller-placed box of a title and body lines in yellow on black; returns after a key.
void InfoBox(const InfoBoxSpec& spec);
