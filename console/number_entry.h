#pragma once

#include <cstdint>
#include <string>

#include "console/colour_scheme.h"
#include "console/keys.h"
#include "console/main_menu.h"
#include "console/rect.h"
#include "world/one_based.h"
#include "world/world_state.h"

// Where and how a number is edited: window cell (x, y), width digits (1..5), the range, the
// exit keys and whether the screen is saved round the editing.
struct NumberField {
  int x = 1;
  int y = 1;
  int width = 1;
  int min = 0;
  int max = 0;
  KeySet extendedExitKeys = kNoKeys;
  KeySet plainExitKeys = kEnterOnly;
  bool saveScreen = false;
};

struct NumberResult {
  std::int32_t value = 0;
  std::uint8_t key = 0;
};

// Edits a small non-negative integer one digit at a time: Left/Right pick the digit, + and -
// turn it like a wheel without carrying, and a step that would leave min..max is refused. Ends
// by the exit-key rule with the value and the ending key.
NumberResult EnterNumber(std::int32_t value, const NumberField& field);

struct TableLine {
  std::string text;
  bool editable = false;  // shows "=" and its value; Enter retypes the value
  bool skip = false;      // Up and Down pass over it (headings, notes)
};

struct TableSpec {
  std::string title;
  std::string header;  // over the value column
  std::int32_t count = 0;
  OneBased<TableLine, kMenuItems> lines;
  OneBased<Real, kMenuItems> values;
  std::int32_t width = 0;  // value format
  std::int32_t decimals = 0;
  Rect frame;
  ColourScheme colours = kStandardColours;
};

struct TableResult {
  std::uint8_t key = 0;
  std::int32_t line = 0;
};

// A framed table of labelled lines; Enter on an editable line retypes its value in place, and
// Enter on any other line ends the table, as does an exit key.
TableResult EditTable(TableSpec& table, const KeySet& extendedExitKeys,
                      const KeySet& plainExitKeys);

// One-line editor at the cursor of the current window; the first ordinary key replaces the old
// text. Returns on Enter.
void EditLine(int maxLength, std::string& text);

// The table's number grammar: leading blanks, an optional sign, digits with an optional decimal
// point, nothing after. Every text FormatReal writes for a finite value reads back.
bool ParseTableNumber(const std::string& text, Real& value);
