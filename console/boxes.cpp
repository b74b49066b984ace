/*
 * Shows framed boxes over the current screen and waits for a key. MakeInfoBox packs the title and
 * body into a spec, which InfoBox draws and BoxLines turns into a plain list, so a caller can
 * report the same lines it shows.
 */
#include "console/boxes.h"

#include "console/colours.h"
#include "console/console.h"
#include "console/scoped_screen.h"
#include "console/text_window.h"
#include "encoding/cp866.h"

namespace {

// A title centred on a box's top frame line, between two blanks on each side.
void WriteBoxTitle(const std::string& title, int span) {
  if (title.empty()) return;
  // MoveCursor ignores a column below 1, hence the lower limit. A 10-letter title in a span of 46
  // starts at column 18, its first letter at 20.
  MoveCursor(IntMax(1, (span - TextLength(title)) / 2), 1);
  WriteText("  " + title + "  ");
}

}  // namespace

void MessageBox(const std::string& title, const std::string& text) {
  const ScopedScreen saved;
  SetConsoleWindow(kWholeScreen);
  SetColours(kWhite, kMagenta);
  DrawDoubleFrame({5, 10, 57, 12}, kWhite, kMagenta);
  // Window row 1 is the top frame line, row 2 the one inner row.
  SetWindow(6, 10, 56, 12);
  WriteBoxTitle(title, 46);
  MoveCursor(1, 2);
  // The window ends at column 56, so the clearing stops before the right frame line at 57.
  ClearToEndOfLine();
  WriteText(" " + text);
  ReadKey();
}

InfoBoxSpec MakeInfoBox(const Rect& frame, const std::string& title,
                        std::initializer_list<std::string> body) {
  InfoBoxSpec box;
  box.frame = frame;
  box.lines[++box.count] = title;
  for (const std::string& line : body) box.lines[++box.count] = line;
  return box;
}

std::vector<std::string> BoxLines(const InfoBoxSpec& spec) {
  std::vector<std::string> lines;
  for (int i = 1; i <= spec.count; ++i) lines.push_back(spec.lines[i]);
  return lines;
}

void InfoBox(const InfoBoxSpec& info) {
  const InfoBoxSpec box = info;
  const Rect& frame = box.frame;
  const ScopedScreen saved;
  SetConsoleWindow(kWholeScreen);
  DrawDoubleFrame(frame, kWhite, kBlack);
  // Set after the frame is drawn, because DrawDoubleFrame leaves its own colours current.
  SetColours(kYellow, kBlack);
  SetWindow(frame);
  WriteBoxTitle(box.lines[1], frame.x2 - frame.x1);
  SetWindow(frame.Inside());
  for (int i = 2; i <= box.count; ++i) {
    MoveCursor(2, i - 1);
    WriteText(box.lines[i]);
  }
  ReadKey();
}
