/*
 * Lets the trainee pick one of several options in place with the arrow keys. Each chooser starts
 * on its first option, redraws its options before every key it reads, ignores keys it has no use
 * for, and returns the 1-based position when Enter is pressed. They draw straight onto the
 * report's screen and leave the chosen option visible, so that the caller can set the truth beside
 * it.
 */
#include "report/report_choosers.h"

#include <string>

#include "console/boxes.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/text_layout.h"
#include "report/enterprise_state.h"
#include "report/report_screen.h"
#include "report/report_words.h"

namespace {

ColourPair OptionColours(bool selected) {
  return selected ? kChosenColours : kOptionColours;
}

void WriteOption(int x, int y, const std::string& text, bool selected) {
  MoveCursor(x, y);
  WriteInColours(text, OptionColours(selected));
}

}  // namespace

int ChooseExceedance(int x, int y, int width) {
  // The window set below ends at row 15 and the second word stands on row y + 1, so y can be at
  // most 14, the row ReportEnterprises uses.
  int selected = 1;
  // The choosers stand in the upper part of the screen; nothing they write can scroll it.
  SetConsoleWindow(1, 1, 80, 15);
  for (;;) {
    for (int i = 1; i <= kExceedanceWords.size; ++i)
      WriteOption(x, y + i - 1, PadLeft(kExceedanceWords[i], width) + "│", selected == i);
    const KeyPress key = ReadKey(KeyWait::kAnswerColumn);
    // Each arrow works only from the other row, so there is no wrapping: Down on "НОРМ" changes
    // nothing.
    if (IsExtended(key, kKeyDown) && selected == 1) {
      selected = 2;
    } else if (IsExtended(key, kKeyUp) && selected == 2) {
      selected = 1;
    } else if (IsPlain(key, kKeyEnter)) {
      break;
    }
  }
  // Blanks the row not chosen, y + 1 after "ПРЕВ" and y after "НОРМ". It is written in the chosen
  // colours too, so both rows end up as one highlighted cell.
  WriteOption(x, selected == 1 ? y + 1 : y, std::string(static_cast<std::size_t>(width), ' ') + "│",
              true);
  // Callers go on to draw below row 15, which needs the whole screen back.
  SetConsoleWindow(kWholeScreen);
  return selected;
}

int ChooseLabel(std::span<const char* const> labels, int cellWidth, int labelLength, int x, int y) {
  const int n = static_cast<int>(labels.size());
  int selected = 1;
  // The frame holds n cells between its sides: 7 cells of 10 from x = 9 give sides in columns 9
  // and 80 and cells in 10-79.
  DrawSingleFrame({x, y, x + n * cellWidth + 1, y + 2}, kWhite, kMagenta);
  BlankArea({x + 1, y + 1, x + n * cellWidth, y + 1}, kEmptyBarColours);
  // The label sits a little right of the cell's middle, the bar closes the cell.
  const int labelWidth = labelLength + (cellWidth - labelLength) / 2;
  // For cells of 10 and labels of 6, labelWidth is 6 + 4 / 2 = 8: the label ends in the cell's
  // eighth column and the bar in its tenth.
  for (;;) {
    int i = 1;
    for (const char* label : labels) {
      WriteOption(x + 1 + (i - 1) * cellWidth, y + 1,
                  PadLeft(label, labelWidth) + PadLeft("|", cellWidth - labelWidth), i == selected);
      ++i;
    }
    const KeyPress key = ReadKey(KeyWait::kAnswerRow);
    // The bounds keep selected within 1..n, so the returned value can index the labels directly.
    if (IsExtended(key, kKeyRight) && selected < n) {
      ++selected;
    } else if (IsExtended(key, kKeyLeft) && selected > 1) {
      --selected;
    } else if (IsExtended(key, kKeyHome)) {
      selected = 1;
    } else if (IsPlain(key, kKeyEnter)) {
      break;
    }
  }
  SetConsoleWindow(kWholeScreen);
  return selected;
}

int ChooseAccidentState(int x, int y) {
  int selected = 1;
  // The area is five columns by four rows, one row for each state; neighbouring choosers stand
  // five columns apart and just touch.
  BlankArea({x, y, x + 4, y + 3}, kEmptyBarColours);
  for (;;) {
    for (int i = 1; i <= kAccidentStateCount; ++i)
      WriteOption(x, y + i - 1, kAccidentStateLabels[i], i == selected);
    const KeyPress key = ReadKey(KeyWait::kAnswerColumn);
    if (IsExtended(key, kKeyDown) && selected < kAccidentStateCount) {
      ++selected;
    } else if (IsExtended(key, kKeyUp) && selected > 1) {
      --selected;
    } else if (IsPlain(key, kKeyEnter)) {
      break;
    }
  }
  // The choice may stand on any of the four rows, so the lower three are cleared and it is written
  // again on the first: state 3 moves from y + 2 to y.
  BlankArea({x, y + 1, x + 4, y + 3}, kOptionColours);
  WriteOption(x, y, kAccidentStateLabels[selected], true);
  return selected;
}
