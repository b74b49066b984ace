/*
 * Keeps the console's window and colours in step with RecordedWindow, and stacks that record
 * together with screen copies. Saves nest: each restore takes back the latest save, so the two
 * must be paired.
 */
#include "console/text_window.h"

#include <vector>

#include "console/console.h"
#include "platform/fatal.h"

TextWindow RecordedWindow;

namespace {

struct SavedScreen {
  TextWindow window;
  ScreenBytes screen;
};

std::vector<SavedScreen> savedScreens;

}  // namespace

void SetColours(int foreground, int background) {
  // The raw number is recorded: PrepareMenu's background 15 stays 15 here while the console uses
  // 15 mod 8 = 7.
  RecordedWindow.foreground = foreground;
  RecordedWindow.background = background;
  SetTextBackground(background);
  SetTextColour(foreground);
}

void SetWindow(int x1, int y1, int x2, int y2) {
  RecordedWindow.x1 = x1;
  RecordedWindow.y1 = y1;
  RecordedWindow.x2 = x2;
  RecordedWindow.y2 = y2;
  SetConsoleWindow(x1, y1, x2, y2);
}

void SaveScreen() {
  savedScreens.push_back(SavedScreen{RecordedWindow, Console.screen});
}

void RestoreScreen() {
  if (savedScreens.empty()) Fatal("internal error: a screen was restored that was never saved");
  // Copied out first, because pop_back destroys the entry that the lines below still read.
  const SavedScreen top = savedScreens.back();
  savedScreens.pop_back();
  Console.screen = top.screen;
  SetWindow(top.window.x1, top.window.y1, top.window.x2, top.window.y2);
  SetColours(top.window.foreground, top.window.background);
}

void EmptySavedScreens() {
  savedScreens.clear();
}

void ResetTextWindows() {
  ResetConsole();
  savedScreens.clear();
  RecordedWindow = TextWindow{};
}
int SavedScreenDepth() {
  return static_cast<int>(savedScreens.size());
}

void PrepareMenu() {
  // A save made after this call holds the previously recorded window, but the new colours.
  SetConsoleWindow(kWholeScreen);
  SetColours(0, 15);
}
