/*
 * Gives the report's screens their shared drawing steps: setting colours, blanking areas, score
 * lines, the busy message and the closing wait. Colours set here stay in force, so callers often
 * blank an area first and then write text that takes its colours.
 */
#include "report/report_screen.h"

#include <string>

#include "console/console.h"
#include "console/text_layout.h"
#include "report/item_points.h"

void UseColours(ColourPair colours) {
  SetAttribute(AttributeOf(colours));
}

void BlankArea(const Rect& area, ColourPair colours) {
  UseColours(colours);
  ClearRect(area);
}

void BlankRows(int first, int last, ColourPair colours) {
  BlankArea({1, first, kWholeScreen.x2, last}, colours);
}

void WriteScoreLine(int x, int y, std::string_view before, Real score, std::string_view after) {
  WriteAt(x, y, before);
  // Only the score blinks; the text after it is written in the colours the caller had set.
  WriteBlinking(FormatReal(score, 10, kScoreDecimals));
  WriteText(after);
}

void WriteBlinking(std::string_view text) {
  WriteInColours(text, kScoreColours);
}

void ShowPleaseWait(int column) {
  // The message stays on the progress row until something overwrites it; the items blank that row
  // or draw over it once their scan is done.
  WriteAt(column, kProgressRow, "Минутку...");
  PresentScreen();
}

void UseReportMenuColours(ColourScheme& colours) {
  // Changes the scheme in place, so it has to be called after the menu is made and before it is
  // shown.
  colours.frameForeground = kWhite;
  colours.frameBackground = kBlue;
  colours.normalForeground = kDarkGrey;
  colours.normalBackground = kMagenta;
  colours.highlightForeground = kBlue;
  colours.highlightBackground = kCyan;
}

void WaitAtBottom() {
  MoveCursor(1, 25);
  ReadKey();
}
