#pragma once

#include <cstdint>
#include <string>

#include "console/colour_scheme.h"
#include "console/rect.h"

// What every framed menu and table shares: its colours, its titled frame and the move of the
// highlight to the next line that can take it.

void SetNormal(const ColourScheme& colours);
void SetHighlight(const ColourScheme& colours);

// The key hint's two arrows: Up and Down for the menus of rows, Right and Left for a bar.
inline constexpr std::uint8_t kArrowUp = 24;
inline constexpr std::uint8_t kArrowDown = 25;
inline constexpr std::uint8_t kArrowRight = 26;
inline constexpr std::uint8_t kArrowLeft = 27;

// The double frame with the title on its top line and, when the scheme asks for it, the key
// hint on its bottom line, both in the frame colours. Leaves the whole screen as the window.
void DrawMenuFrame(const std::string& title, const Rect& frame, const ColourScheme& colours,
                   std::uint8_t hintFirst, std::uint8_t hintSecond);

// The first line after (step +1) or before (step -1) the current one, within 1..count, that
// selectable(line) accepts; the current line when there is none (no wrap-around).
template <typename Selectable>
int NextSelectable(int current, int step, int count, Selectable selectable) {
  for (int line = current + step; line >= 1 && line <= count; line += step)
    if (selectable(line)) return line;
  return current;
}
