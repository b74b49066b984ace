/*
 * Keeps a text screen in memory and connects it to a terminal. Text is turned from UTF-8 into
 * cp866 and written at the cursor, which counts inside the current window; PutCell stores each
 * character with its colour in Console.screen. The terminal sees the result when PresentScreen or
 * a key read calls Present. Window, cursor, colours and a half-read extended key live in the
 * global Console, so changing them affects whoever writes next. A terminal must be attached before
 * the first key is read.
 */
#include "console/console.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "encoding/cp866.h"
#include "platform/fatal.h"

ConsoleState Console;

namespace {

// Not owned: nothing here deletes it, so the terminal must stay alive for as long as it is
// attached.
Terminal* attached = nullptr;

// Two bytes per cell, the character first, row after row: on 80 columns, column 3 of row 2 lies at
// 2 * (80 + 2) = 164.
std::size_t CellOffset(int column, int row) {
  return static_cast<std::size_t>(2 * (Console.columns * (row - 1) + (column - 1)));
}

void BlankCells(int x1, int x2, int row) {
  for (int c = x1; c <= x2; ++c) PutCell(c, row, ' ', Console.attribute);
}

void ScrollWindowUp() {
  // Going from the top down, each row is read before it is itself overwritten.
  for (int row = Console.windowY1; row < Console.windowY2; ++row) {
    for (int c = Console.windowX1; c <= Console.windowX2; ++c) {
      const std::size_t from = CellOffset(c, row + 1);
      const std::size_t to = CellOffset(c, row);
      Console.screen[to] = Console.screen[from];
      Console.screen[to + 1] = Console.screen[from + 1];
    }
  }
  BlankCells(Console.windowX1, Console.windowX2, Console.windowY2);
}

int WindowWidth() {
  return Console.windowX2 - Console.windowX1 + 1;
}
int WindowHeight() {
  return Console.windowY2 - Console.windowY1 + 1;
}

}  // namespace

void AttachTerminal(Terminal* terminal) {
  attached = terminal;
}
Terminal* AttachedTerminal() {
  return attached;
}

void ResetConsole() {
  Console = ConsoleState{};
  SetTextMode(80);
}

void SetTextMode(int columns) {
  // Any value but 40 means 80. The current attribute is left alone, whatever colour the blanks
  // get.
  Console.columns = columns == 40 ? 40 : 80;
  for (std::size_t i = 0; i < Console.screen.size(); i += 2) {
    Console.screen[i] = ' ';
    Console.screen[i + 1] = 0x07;
  }
  Console.windowX1 = 1;
  Console.windowY1 = 1;
  Console.windowX2 = Console.columns;
  Console.windowY2 = kScreenRows;
  Console.cursorX = 1;
  Console.cursorY = 1;
}

void SetConsoleWindow(int x1, int y1, int x2, int y2) {
  // A rectangle that does not fit is ignored as a whole: the old window and cursor stay in force.
  if (x1 < 1 || y1 < 1 || x2 > Console.columns || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
  Console.windowX1 = x1;
  Console.windowY1 = y1;
  Console.windowX2 = x2;
  Console.windowY2 = y2;
  Console.cursorX = 1;
  Console.cursorY = 1;
}

void MoveCursor(int x, int y) {
  if (x < 1 || y < 1 || x > WindowWidth() || y > WindowHeight()) return;
  Console.cursorX = x;
  Console.cursorY = y;
}

int CursorColumn() {
  return Console.cursorX;
}
int CursorRow() {
  return Console.cursorY;
}

void SetAttribute(std::uint8_t attribute) {
  Console.attribute = attribute;
}
std::uint8_t CurrentAttribute() {
  return Console.attribute;
}

void SetTextColour(int foreground) {
  // Keeps the background and drops the old blink bit: 20 gives colour 4 with 0x80 set, and a later
  // 4 gives the same colour steady.
  std::uint8_t a = Console.attribute & 0x70;
  a |= static_cast<std::uint8_t>(foreground & 0x0F);
  if (foreground > 15) a |= 0x80;
  Console.attribute = a;
}

void SetTextBackground(int background) {
  // The mask 0x8F retains the blink bit and the foreground.
  Console.attribute =
      static_cast<std::uint8_t>((Console.attribute & 0x8F) | ((background & 0x07) << 4));
}

void ClearWindow() {
  for (int row = Console.windowY1; row <= Console.windowY2; ++row)
    BlankCells(Console.windowX1, Console.windowX2, row);
  Console.cursorX = 1;
  Console.cursorY = 1;
}

void ClearRect(const Rect& area) {
  SetConsoleWindow(area);
  ClearWindow();
  SetConsoleWindow(1, 1, Console.columns, kScreenRows);
}

void ClearToEndOfLine() {
  // The cursor does not move, so text can be written straight into the cleared line.
  BlankCells(Console.windowX1 + Console.cursorX - 1, Console.windowX2,
             Console.windowY1 + Console.cursorY - 1);
}

void NewLine() {
  Console.cursorX = 1;
  if (Console.cursorY < WindowHeight()) {
    ++Console.cursorY;
  } else {
    ScrollWindowUp();
  }
}

void WriteChar(std::uint8_t cp866) {
  PutCell(Console.windowX1 + Console.cursorX - 1, Console.windowY1 + Console.cursorY - 1, cp866,
          Console.attribute);
  // The cursor wraps as soon as the last column is filled, so a character put in the window's
  // bottom right cell scrolls the window at once.
  if (Console.cursorX < WindowWidth()) {
    ++Console.cursorX;
  } else {
    NewLine();
  }
}

void WriteCp866(std::string_view cp866) {
  for (const char c : cp866) WriteChar(static_cast<std::uint8_t>(c));
}

void WriteText(std::string_view utf8) {
  WriteCp866(Utf8ToCp866(utf8));
}

void WriteLine(std::string_view utf8) {
  WriteText(utf8);
  NewLine();
}

void WriteInt(long long value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%*lld", width, value);
  WriteCp866(buffer);
}

namespace {

// Whether value lies exactly halfway between two numbers of the given decimals: its exact decimal
// expansion (which printf gives) ends in a 5 right after them.
bool IsDecimalTie(double value, int decimals) {
  // From 2^53 on every double is a whole number: no halves there.
  if (!std::isfinite(value) || std::fabs(value) >= 9.0e15 || decimals > 40) return false;
  // A true half shows a 5 and then nothing but zeros: 0.125 to 2 decimals does, while 2.675 does
  // not, being stored as 2.67499...
  constexpr int kMoreDigits = 30;
  char digits[128];
  const int length =
      std::snprintf(digits, sizeof digits, "%.*f", decimals + kMoreDigits, std::fabs(value));
  // snprintf returns the length it needed, not the length written, so a number too long for the
  // buffer is caught here.
  if (length < kMoreDigits || length >= static_cast<int>(sizeof digits)) return false;
  const std::string_view exact(digits, static_cast<std::size_t>(length));
  const std::size_t tail = exact.size() - kMoreDigits;
  return exact[tail] == '5' && exact.find_first_not_of('0', tail + 1) == std::string_view::npos;
}

}  // namespace

std::string FormatReal(double value, int width, int decimals) {
  // printf rounds an exact tie to even; the game rounds halves away from zero, as it does when
  // it stores a real into an integer.
  if (decimals >= 0 && IsDecimalTie(value, decimals))
    value = std::nextafter(value, value < 0 ? -HUGE_VAL : HUGE_VAL);
  // The smallest possible step outwards is enough to tip printf: 0.125 to 2 decimals comes out as
  // 0.13 instead of 0.12, and -0.125 as -0.13.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  return buffer;
}

void WriteReal(double value, int width, int decimals) {
  WriteCp866(FormatReal(value, width, decimals));
}

namespace {

// An exercise may leave the trainee without the help line.
bool helpShown = true;

void Present(KeyWait wait) {
  if (attached == nullptr) return;
  ScreenFrame frame;
  // The frame points at the live screen bytes, so later writes show through it unless the terminal
  // copies them.
  frame.bytes = &Console.screen;
  frame.columns = Console.columns;
  frame.cursorColumn = ScreenCursorColumn();
  frame.cursorRow = ScreenCursorRow();
  // With the help line off, a wait for a key is reported as kBusy, just like a mere refresh.
  frame.wait = helpShown ? wait : KeyWait::kBusy;
  attached->Present(frame);
}

}  // namespace

void ShowHelpLine(bool shown) {
  helpShown = shown;
}

void PresentScreen() {
  Present(KeyWait::kBusy);
}

std::uint8_t ReadKeyByte(KeyWait wait) {
  // The second half of an extended key is handed out first, without presenting the screen or
  // asking the terminal for a new key.
  if (Console.pendingCode) {
    Console.pendingCode = false;
    return Console.pendingCodeValue;
  }
  // Without a terminal no key can come: the game cannot go on.
  if (attached == nullptr) Fatal("no terminal to read keys from", 2);
  Present(wait);
  const KeyPress key = attached->ReadKey();
  // An extended key takes two calls: 0 now, its code on the next one.
  if (key.extended) {
    Console.pendingCode = true;
    Console.pendingCodeValue = key.code;
    return 0;
  }
  return key.code;
}

KeyPress ReadKey(KeyWait wait) {
  const std::uint8_t first = ReadKeyByte(wait);
  if (first != 0) return KeyPress{first, false};
  // The 0 left the code pending, so this second call returns at once instead of waiting for
  // another key.
  return KeyPress{ReadKeyByte(wait), true};
}

TimeOfDay ReadTimeOfDay() {
  return attached ? attached->Now() : TimeOfDay{};
}

namespace {

bool OnScreen(int column, int row) {
  return column >= 1 && row >= 1 && column <= Console.columns && row <= kScreenRows;
}

}  // namespace

// Outside the screen there is nothing: a blank without colour.
std::uint8_t CellChar(int column, int row) {
  return OnScreen(column, row) ? Console.screen[CellOffset(column, row)] : 0;
}
std::uint8_t CellAttribute(int column, int row) {
  return OnScreen(column, row) ? Console.screen[CellOffset(column, row) + 1] : 0;
}

void PutCell(int column, int row, std::uint8_t ch, std::uint8_t attribute) {
  // CellOffset checks nothing itself, so cells outside the screen have to be dropped before it is
  // used.
  if (!OnScreen(column, row)) return;
  const std::size_t at = CellOffset(column, row);
  Console.screen[at] = ch;
  Console.screen[at + 1] = attribute;
}

int ScreenCursorColumn() {
  // Window edge and cursor both count from 1, hence the - 1: with a window starting at column 6,
  // cursor column 2 is screen column 7.
  return Console.windowX1 + Console.cursorX - 1;
}
int ScreenCursorRow() {
  return Console.windowY1 + Console.cursorY - 1;
}
