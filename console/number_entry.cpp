#include "console/number_entry.h"

#include <charconv>
#include <cstdio>

#include "console/boxes.h"
#include "console/console.h"
#include "console/cp866.h"
#include "console/text_window.h"

namespace {

// The value with leading zeros, so the field always shows width digits.
std::string ZeroPadded(std::int32_t value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%*d", width, static_cast<int>(value));
  std::string text = buffer;
  for (char& c : text) {
    if (c == ' ') c = '0';
  }
  return text;
}

void SetNormal(const ColourScheme& c) {
  SetColours(c.normalForeground, c.normalBackground);
}

void DrawTableLines(const TableSpec& table, int rows, int labelWidth, int current) {
  const ColourScheme& colours = table.colours;
  for (int r = 1; r <= rows; ++r) {
    MoveCursor(1, r);
    if (r == current) {
      SetColours(colours.highlightForeground, colours.highlightBackground);
    } else {
      SetNormal(colours);
    }
    ClearToEndOfLine();
    if (r > table.count) continue;
    WriteText(table.lines[r].text);
    MoveCursor(labelWidth + 1, r);
    SetColours(colours.valueForeground, colours.valueBackground);
    if (table.lines[r].editable) {
      WriteText("=");
      WriteReal(table.values[r], table.width, table.decimals);
    }
  }
}

// Retypes the value of line L in its own cells until the text is a number.
void EditValue(TableSpec& table, int labelWidth, int line) {
  Real value = 0;
  for (;;) {
    const int left = table.x1 + labelWidth + 2;
    SetWindow(left, table.y1 + line, left + table.width, table.y1 + line);
    SetColours(table.colours.editForeground, table.colours.editBackground);
    MoveCursor(1, 1);
    std::string text = FormatReal(table.values[line], table.width, table.decimals);
    EditLine(table.width, text);
    if (ParseTableNumber(text, value)) break;
  }
  table.values[line] = value;
  SetWindow(table.x1 + 1, table.y1 + 1, table.x2 - 1, table.y2 - 1);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void EnterNumber(std::int32_t& value, int x, int y, int width, int min, int max,
                 const KeySet& extendedExitKeys, const KeySet& plainExitKeys, std::uint8_t& key,
                 bool saveScreen) {
  if (saveScreen) SaveScreen();
  int digit = 1;  // 1 the units, 2 the tens, ...
  std::int32_t step = 1;
  for (;;) {
    MoveCursor(x, y);
    WriteText(ZeroPadded(value, width));
    MoveCursor(x + width - digit, y);
    const KeyPress pressed = ReadKey();
    if (IsExtended(pressed, kKeyLeft)) {
      if (digit < width) {
        ++digit;
        step *= 10;
      }
    } else if (IsExtended(pressed, kKeyRight)) {
      if (digit > 1) {
        --digit;
        step /= 10;
      }
    }
    // The selected digit turns like a wheel: it never carries into its neighbour.
    const std::int32_t shown = value / step % 10;
    if (IsPlain(pressed, kKeyPlus)) {
      if (value + step <= max && shown < 9) value += step;
    } else if (IsPlain(pressed, kKeyMinus)) {
      if (value - step >= min && shown > 0) value -= step;
    }
    if (IsExitKey(pressed, extendedExitKeys, plainExitKeys)) {
      key = pressed.code;
      break;
    }
  }
  if (saveScreen) RestoreScreen();
}

TableResult EditTable(TableSpec& table, const KeySet& extendedExitKeys,
                      const KeySet& plainExitKeys) {
  const ColourScheme& colours = table.colours;
  int current = 1;
  PrepareMenu();
  const int rows = table.y2 - table.y1 - 1;
  int labelWidth = TextLength(table.title);
  for (int i = 1; i <= table.count; ++i)
    labelWidth = IntMax(labelWidth, TextLength(table.lines[i].text));

  SetWindow(1, 1, 80, 25);
  SetNormal(colours);
  DrawDoubleFrame(table.x1, table.y1, table.x2, table.y2, colours.frameForeground,
                  colours.frameBackground);
  MoveCursor(table.x1 + 1, table.y1);
  WriteText(table.title);
  MoveCursor(table.x1 + 1, table.y2);
  if (colours.showHint) {
    WriteChar(24);
    WriteChar(25);
    WriteText(" Enter Esc");
  }
  MoveCursor(table.x1 + labelWidth + 2, table.y1);
  WriteText(table.header);
  SetWindow(table.x1 + 1, table.y1 + 1, table.x2 - 1, table.y2 - 1);
  SetNormal(colours);
  ClearWindow();

  for (;;) {
    DrawTableLines(table, rows, labelWidth, current);
    const KeyPress key = ReadKey();
    if (IsExtended(key, kKeyDown)) {
      for (int i = current + 1; i <= table.count; ++i) {
        if (!table.lines[i].skip) {
          current = i;
          break;
        }
      }
    } else if (IsExtended(key, kKeyUp)) {
      for (int i = current - 1; i >= 1; --i) {
        if (!table.lines[i].skip) {
          current = i;
          break;
        }
      }
    } else if (IsExtended(key, kKeyHome)) {
      // Line 1 even when it is a heading.
      current = 1;
    }
    const bool enter = IsPlain(key, kKeyEnter);
    const bool editable = current <= table.count && table.lines[current].editable;
    if (enter && editable) EditValue(table, labelWidth, current);
    if (IsExitKey(key, extendedExitKeys, plainExitKeys) || (enter && !editable)) {
      return TableResult{key.code, current};
    }
  }
}

void EditLine(int maxLength, std::string& text) {
  // Edited as CP866 bytes, one per character, so positions count characters.
  std::string line = Utf8ToCp866(text);
  const int x0 = CursorColumn();
  const int y0 = CursorRow();
  int p = 1;
  WriteCp866(line);
  MoveCursor(x0, y0);

  bool first = true;
  for (;;) {
    const KeyPress key = ReadKey();
    if (IsPlain(key, kKeyEnter)) break;
    // Typing replaces the old value rather than adding to it.
    if (first && !key.extended) line.clear();
    first = false;
    const int length = static_cast<int>(line.size());
    if (key.extended) {
      switch (key.code) {
        case kKeyRight:
          p = p < length ? p + 1 : length;
          break;
        case kKeyLeft:
          p = p > 1 ? p - 1 : 1;
          break;
        case kKeyHome:
          p = 1;
          break;
        case kKeyEnd:
          p = length;
          break;
        case kKeyDel:
          if (p <= length) line.erase(static_cast<std::size_t>(p - 1), 1);
          break;
        default:
          break;
      }
      p = IntMax(p, 1);
    } else if (key.code == kKeyBackspace) {
      if (p > 1) {
        line.erase(static_cast<std::size_t>(p - 2), 1);
        --p;
      }
    } else if (length < maxLength) {
      line.insert(static_cast<std::size_t>(p - 1), 1, static_cast<char>(key.code));
      ++p;
    }
    MoveCursor(x0, y0);
    ClearToEndOfLine();
    WriteCp866(line);
    MoveCursor(x0 + p - 1, y0);
  }
  text = Cp866ToUtf8(line);
}

bool ParseTableNumber(const std::string& text, Real& value) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  for (; i < n && IsDigit(text[i]); ++i) ++digits;
  if (i < n && text[i] == '.') {
    for (++i; i < n && IsDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0 || i != n) return false;
  // from_chars takes no '+' and, unlike strtod, ignores the locale.
  const char* first = text.data() + start;
  if (*first == '+') ++first;
  double parsed = 0;
  const auto result = std::from_chars(first, text.data() + n, parsed);
  if (result.ec != std::errc() || result.ptr != text.data() + n) return false;
  value = parsed;
  return true;
}
