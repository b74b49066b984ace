#pragma once

#include <cstdint>
#include <string_view>

#include "console/rect.h"
#include "platform/terminal.h"

// The virtual text console: one screen of CP866 cells in the display-memory layout, a window
// (whole cells, screen coordinates), a cursor inside it (window coordinates) and the attribute
// used for everything written or cleared. Game code draws and reads keys only through here.

struct ConsoleState {
  ScreenBytes screen{};
  int columns = 80;  // 80, or 40 in the title screen's mode
  int windowX1 = 1;
  int windowY1 = 1;
  int windowX2 = 80;
  int windowY2 = 25;
  int cursorX = 1;  // window coordinates
  int cursorY = 1;
  std::uint8_t attribute = 0x07;
  // The second code of an extended key, kept for the next ReadKeyByte.
  bool pendingCode = false;
  std::uint8_t pendingCodeValue = 0;
};

extern ConsoleState Console;

// The terminal the console shows itself on and reads keys from.
void AttachTerminal(Terminal* terminal);
Terminal* AttachedTerminal();

// Back to a fresh 80-column console; the saved-screen stack is left to its owner.
void ResetConsole();

// Switches to 80 or 40 columns: the screen is cleared (light grey on black), the window becomes
// the whole screen and the cursor goes to its top-left cell. The attribute is kept.
void SetTextMode(int columns);

// Sets the window; the cursor moves to its top-left cell. An invalid rectangle is ignored.
void SetConsoleWindow(int x1, int y1, int x2, int y2);
inline void SetConsoleWindow(const Rect& r) {
  SetConsoleWindow(r.x1, r.y1, r.x2, r.y2);
}

// Moves the cursor (window coordinates); a position outside the window is ignored.
void MoveCursor(int x, int y);
int CursorColumn();
int CursorRow();

// The attribute: foreground bits 0-3, background bits 4-6, blinking bit 7.
void SetAttribute(std::uint8_t attribute);
std::uint8_t CurrentAttribute();
// A foreground above 15 is (n mod 16) with blinking; a background is taken mod 8.
void SetTextColour(int foreground);
void SetTextBackground(int background);

void ClearWindow();
// Every cell of the area becomes a blank in the current attribute, whatever the window; the
// window is the whole screen afterwards (not recorded).
void ClearRect(const Rect& area);
void ClearToEndOfLine();

// Writes at the cursor with wrap at the window's right edge and scroll below its last row, so a
// character in the window's bottom-right cell scrolls the window.
void WriteText(std::string_view utf8);
void WriteCp866(std::string_view cp866);
void WriteChar(std::uint8_t cp866);
// Moves to column 1 of the next window row, scrolling at the bottom.
void NewLine();
void WriteLine(std::string_view utf8);
// Right-aligned in width (no truncation when longer).
void WriteInt(long long value, int width = 0);
// Fixed-point with the given decimals, right-aligned in width.
void WriteReal(double value, int width, int decimals);
// The text WriteReal would write.
std::string FormatReal(double value, int width, int decimals);

// One byte of the key-reading convention: an ordinary character's code, or 0 followed (on the
// next read) by an extended key's code. The screen is shown before the wait, with what the game
// waits for: a read that names nothing is one that any key answers.
std::uint8_t ReadKeyByte(KeyWait wait = KeyWait::kAnyKey);
// Whether the frames tell the backends what a key read waits for, for their help line (on at
// the start of a run).
void ShowHelpLine(bool shown);
// A whole key: both bytes of an extended key.
KeyPress ReadKey(KeyWait wait = KeyWait::kAnyKey);

// Shows the screen without waiting (the next read shows it anyway): the game is busy.
void PresentScreen();

// The system's time of day, from the attached terminal's clock.
TimeOfDay ReadTimeOfDay();

// Cell access for the toolkit and tests (1-based screen coordinates).
std::uint8_t CellChar(int column, int row);
std::uint8_t CellAttribute(int column, int row);
void PutCell(int column, int row, std::uint8_t ch, std::uint8_t attribute);
// Screen cell of the cursor.
int ScreenCursorColumn();
int ScreenCursorRow();
