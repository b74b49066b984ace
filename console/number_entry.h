#pragma once

#include <cstdint>
#include <string>

#include "console/colour_scheme.h"
#include "console/keys.h"
#include "world/one_based.h"
#include "world/world_state.h"

// Edits a small non-negative integer at window cell (x, y) over width digits (1..5), one digit
// at a time: Left/Right pick the digit, + and - turn it like a wheel without carrying, and a
// step that would leave min..max is refused. Ends by the exit-key rule with the key in key.
void EnterNumber(std::int32_t& value, int x, int y, int width, int min, int max,
                 const KeySet& extendedExitKeys, const KeySet& plainExitKeys, std::uint8_t& key,
                 bool saveScreen);

struct TableLine {
  std::string text;
  bool editable = false;  // shows "=" and its value; Enter retypes the value
  bool skip = false;      // Up and Down pass over it (headings, notes)
};

struct TableSpec {
  std::string title;
  std::string header;  // over the value column
  std::int32_t count = 0;
  OneBased<TableLine, 40> lines;
  OneBased<Real, 40> values;
  std::int32_t width = 0;  // value format
  std::int32_t decimals = 0;
  std::int32_t x1 = 0;  // frame: left, top, right, bottom
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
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
