#pragma once

#include <string_view>

#include "console/colour_scheme.h"
#include "console/colours.h"
#include "console/rect.h"
#include "world/world_state.h"

// The report's own way of drawing: it sets whole attributes directly, outside the recorded
// window and colours, in a handful of pairs.
inline constexpr ColourPair kOpeningColours{kBlack, kLightGrey};
inline constexpr ColourPair kQuestionColours{kWhite, kBlue};
inline constexpr ColourPair kAnswerColours = kYellowOnBlack;
inline constexpr ColourPair kScoreColours{kYellow + kBlink, kBlack};
inline constexpr ColourPair kCounterColours{kLightRed, kBlue};
inline constexpr ColourPair kChosenColours{kBlue, kCyan};
inline constexpr ColourPair kOptionColours{kDarkGrey, kMagenta};
inline constexpr ColourPair kEmptyBarColours{kWhite, kGreen};
inline constexpr ColourPair kWrongColours = kRedOnBlack;

// The row where the report says it is busy and counts its progress.
inline constexpr int kProgressRow = 23;

void UseColours(ColourPair colours);

// Blanks the cells of the area in the colours, which stay set; the console window is the whole
// screen afterwards.
void BlankArea(const Rect& area, ColourPair colours);
void BlankRows(int first, int last, ColourPair colours);

// At the cursor, blinking, then the attribute as before.
void WriteBlinking(std::string_view text);
// An item's score line at (x, y): the text, the score blinking in ten columns with two decimals,
// and the text after it.
void WriteScoreLine(int x, int y, std::string_view before, Real score, std::string_view after);

// "Минутку..." at (column, 23) in the current colours, shown at once: the scans follow.
void ShowPleaseWait(int column);

// The report's menus: white on blue frames, dark grey on magenta items, blue on cyan for the
// highlighted one; the other fields stay as the scheme had them.
void UseReportMenuColours(ColourScheme& colours);

// Cursor to (1, 25), then a key.
void WaitAtBottom();
