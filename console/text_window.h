#pragma once

#include <cstdint>

#include "console/colours.h"
#include "console/rect.h"

// The window and colours last set through SetWindow and SetColours. Operations that change the
// console directly (the clock line, the boxes) leave it alone, so a restored screen brings back
// this recorded state and not the momentary one.
struct TextWindow {
  std::int32_t x1 = 1;
  std::int32_t y1 = 1;
  std::int32_t x2 = 80;
  std::int32_t y2 = 25;
  std::int32_t foreground = 0;
  std::int32_t background = 0;
  bool operator==(const TextWindow&) const = default;
};

extern TextWindow RecordedWindow;

// Records the pair as given, then sets the attribute: background mod 8, a foreground above 15
// as (n mod 16) blinking.
void SetColours(int foreground, int background);
inline void SetColours(ColourPair pair) {
  SetColours(pair.foreground, pair.background);
}

// Records the rectangle and makes it the console window.
void SetWindow(int x1, int y1, int x2, int y2);
inline void SetWindow(const Rect& r) {
  SetWindow(r.x1, r.y1, r.x2, r.y2);
}

// Pushes the recorded window and a copy of the whole screen.
void SaveScreen();
// Pops the top entry: the screen comes back, then SetWindow and SetColours with what it recorded.
void RestoreScreen();
void EmptySavedScreens();
// The console as a new run finds it: blank, no saved screens, the recorded window at rest.
void ResetTextWindows();
int SavedScreenDepth();

// The whole screen as the console window (not recorded), then black on light grey.
void PrepareMenu();

inline int IntMax(int a, int b) {
  return a > b ? a : b;
}
inline int IntMin(int a, int b) {
  return a < b ? a : b;
}
