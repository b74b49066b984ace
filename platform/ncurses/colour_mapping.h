#pragma once

#include <cstdint>

// How many colours the terminal lets us use.
enum class ColourDepth {
  Sixteen,  // 16 foregrounds as themselves: one static pair per foreground and background
  Eight,    // 8 colours and at least 64 pairs: bright foregrounds by A_BOLD
  None,     // no usable colour: bold for bright, reverse for a coloured background
};

ColourDepth ChooseColourDepth(bool hasColours, int colours, int colourPairs);

// The terminal's number for a DOS colour 0..15: blue and red swap, as do cyan and brown.
int CursesColour(int dosColour);

// What a cell's attribute byte becomes on the terminal.
struct CellStyle {
  short pair = 0;
  bool bold = false;
  bool dim = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

CellStyle StyleForAttribute(std::uint8_t attribute, ColourDepth depth);

// The pairs StyleForAttribute hands out, to be set up once with init_pair. Pair 0 is never
// among them: at depth Eight it is light grey on black through assume_default_colors.
int FirstPair(ColourDepth depth);
int LastPair(ColourDepth depth);
struct PairColours {
  short foreground = 0;  // curses colour numbers
  short background = 0;
  bool operator==(const PairColours&) const = default;
};
PairColours ColoursOfPair(int pair, ColourDepth depth);
