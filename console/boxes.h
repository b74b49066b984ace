#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/rect.h"
#include "world/one_based.h"

// Clear the rectangle and draw a double- or single-line border round it. On return the window is
// the whole screen (recorded) and the colours are (foreground, background) (recorded).
void DrawDoubleFrame(const Rect& frame, int foreground, int background);
void DrawSingleFrame(const Rect& frame, int foreground, int background);

// A one-line notice in white on magenta across the middle of the screen; returns after a key.
void MessageBox(const std::string& title, const std::string& text);

inline constexpr int kInfoBoxLines = 20;

struct InfoBoxSpec {
  Rect frame;
  std::int32_t count = 0;  // lines used, title included
  OneBased<std::string, kInfoBoxLines> lines;
};

// The spec of a box: line 1 the title, then the body lines; the lines are counted here.
InfoBoxSpec MakeInfoBox(const Rect& frame, const std::string& title,
                        std::initializer_list<std::string> body);

// The title and body lines of a box, as it writes them.
std::vector<std::string> BoxLines(const InfoBoxSpec& spec);

// A caller-placed box of a title and body lines in yellow on black; returns after a key.
void InfoBox(const InfoBoxSpec& spec);
