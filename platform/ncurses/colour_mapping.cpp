/*
 * Translates DOS attribute bytes into curses pairs and text attributes for the colour depth the
 * terminal offers. StyleForAttribute numbers the pairs and ColoursOfPair undoes that numbering, so
 * the two formulas must change together, along with the range from FirstPair to LastPair.
 */
#include "platform/ncurses/colour_mapping.h"

namespace {

constexpr int kDosToCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kBlack = 0;
constexpr int kDarkGrey = 8;
constexpr int kLightGrey = 7;

// At depth Eight the pairs are background * 8 + foreground, except that light grey on black, the
// most common cell, is pair 0 and black on black takes its number. The swap is its own inverse.
int SwapLightGreyAndBlack(int n) {
  if (n == kLightGrey) return 0;
  if (n == 0) return kLightGrey;
  return n;
}

int EightColourPair(int foreground, int background) {
  return SwapLightGreyAndBlack(background * 8 + foreground);
}

}  // namespace

ColourDepth ChooseColourDepth(bool hasColours, int colours, int colourPairs) {
  if (!hasColours) return ColourDepth::None;
  // The 128 pairs are numbered from 1, so the terminal must have more than 128, counting pair 0.
  // Depth Eight uses pair 0 as well and needs just 64.
  if (colours >= 16 && colourPairs > 128) return ColourDepth::Sixteen;
  if (colours >= 8 && colourPairs >= 64) return ColourDepth::Eight;
  return ColourDepth::None;
}

int CursesColour(int dosColour) {
  // Bit 3, the bright bit, passes through unchanged: DOS 9 becomes 4 + 8 = 12.
  return kDosToCurses[dosColour & 7] + (dosColour & 8);
}

CellStyle StyleForAttribute(std::uint8_t attribute, ColourDepth depth) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  switch (depth) {
    case ColourDepth::Sixteen:
      // 0x1F has foreground 15 on background 1, so its pair is 1 + 16 + 15 = 32; ColoursOfPair
      // takes the 1 off again and gets 15 and 1 back.
      style.pair = static_cast<short>(1 + background * 16 + foreground);
      break;
    case ColourDepth::Eight:
      if (foreground == kDarkGrey && background == kBlack) {
        // Bold black on black vanishes wherever bold is not bright; dim grey stays readable.
        style.pair = static_cast<short>(EightColourPair(kLightGrey, kBlack));
        style.dim = true;
      } else {
        // Bold stands in for the bright bit, so 0x1F shares pair 15 with 0x17 and differs in bold.
        style.pair = static_cast<short>(EightColourPair(foreground & 7, background));
        style.bold = foreground >= 8;
      }
      break;
    case ColourDepth::None:
      style.bold = foreground >= 8;
      style.reverse = background != kBlack;
      break;
  }
  return style;
}

int FirstPair(ColourDepth depth) {
  return depth == ColourDepth::None ? 0 : 1;
}

int LastPair(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Sixteen:
      return 128;
    case ColourDepth::Eight:
      return 63;
    case ColourDepth::None:
      break;
  }
  return 0;
}

PairColours ColoursOfPair(int pair, ColourDepth depth) {
  int foreground = 0;
  int background = 0;
  if (depth == ColourDepth::Sixteen) {
    foreground = (pair - 1) % 16;
    background = (pair - 1) / 16;
  } else if (depth == ColourDepth::Eight) {
    // Undoes the swap before dividing: pair 0 becomes cell 7, light grey on black.
    const int cell = SwapLightGreyAndBlack(pair);
    foreground = cell % 8;
    background = cell / 8;
  }
  return PairColours{static_cast<short>(CursesColour(foreground)),
                     static_cast<short>(CursesColour(background))};
}
