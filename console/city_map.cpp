#include "console/city_map.h"

#include <algorithm>

#include "console/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/main_menu.h"
#include "console/screen_image.h"
#include "console/status_clock.h"
#include "console/text_window.h"
#include "world/rounding.h"
#include "world/world_state.h"

namespace {

constexpr int kFirstMapByte = 2 * 80 * 2;  // rows 1 and 2 belong to the menu bar

// Map point (X, Y) is shown at column 2X + 1, row 23 - Y; the test is an exact equality with the
// stored coordinates, so only whole-number positions can be picked.
bool StandsAt(Real x, Real y, int column, int row) {
  return 2 * x + 1 == column && 23 - y == row;
}

const char* Description(MapObjectKind kind) {
  switch (kind) {
    case MapObjectKind::FirstTypeSource:
      return "-й источник первого типа";
    case MapObjectKind::SecondTypeSource:
      return "-й источник второго типа";
    case MapObjectKind::Station:
      return "-я стационарная станция контроля";
    case MapObjectKind::Point:
      break;
  }
  return "";
}

// The map's cells are screen cells, whatever window the caller left.
void WholeScreenWindow() {
  SetConsoleWindow(kWholeScreen);
}

}  // namespace

MapObject FindMapObject(int column, int row) {
  for (int i = 1; i <= kSourceCount; ++i) {
    const EmissionSource& s = World.sources[i];
    if (StandsAt(s.x, s.y, column, row))
      return {
          IsFirstTypeSource(i) ? MapObjectKind::FirstTypeSource : MapObjectKind::SecondTypeSource,
          i};
  }
  for (int s = 1; s <= kStationCount; ++s) {
    const ControlStation& st = World.stations[s];
    if (StandsAt(st.x, st.y, column, row)) return {MapObjectKind::Station, s};
  }
  return {};
}

void ShowMap(const BarMenuItem* titleItem) {
  const ScreenImage map = ReadScreenImage("Karta.Col");
  std::copy(map.cells.begin() + kFirstMapByte, map.cells.end(),
            Console.screen.begin() + kFirstMapByte);
  ShowMapTitle(titleItem);
}

void ShowMapTitle(const BarMenuItem* titleItem) {
  // Before the first choice no item is named; the menu bar covers the line at once.
  if (titleItem != nullptr) {
    SetColours(titleItem->foreground, titleItem->background);
    MoveCursor(1, 1);
    WriteText(titleItem->description);
  } else {
    MoveCursor(1, 1);
  }
  ClearToEndOfLine();
  ShowClock();
}

void ShowMapPrompt(const std::string& text) {
  SetWindow(kWholeScreen);
  SetColours(kYellowOnBlack);
  MoveCursor(1, 24);
  ClearToEndOfLine();
  WriteText(text);
}

void ClearMapPrompt() {
  WholeScreenWindow();
  MoveCursor(1, 24);
  ClearToEndOfLine();
}

MapPick PickOnMap(MapKindSet accepted) {
  // Row 25 keeps the caller's colours, even after a refusal box has restored its own.
  const std::uint8_t colours = CurrentAttribute();
  WholeScreenWindow();
  int column = 34;
  int row = 12;
  MapObject found;
  for (;;) {
    MoveCursor(column, row);
    const KeyPress key = ReadKey(KeyWait::kMapCursor);
    if (key.extended) {
      if (key.code == kKeyRight) column = IntMin(column + 1, kMapLastColumn);
      if (key.code == kKeyLeft) column = IntMax(column - 1, kMapFirstColumn);
      if (key.code == kKeyUp) row = IntMax(row - 1, kMapFirstRow);
      if (key.code == kKeyDown) row = IntMin(row + 1, kMapLastRow);
    }
    found = FindMapObject(column, row);
    MoveCursor(1, 25);
    if (found.kind != MapObjectKind::Point) {
      WriteInt(found.index, 2);
      WriteText(Description(found.kind));
    }
    ClearToEndOfLine();
    MoveCursor(column, row);
    if (IsPlain(key, kKeyEnter)) {
      if (Accepts(accepted, found.kind)) break;
      MessageBox("", "Поставьте курсор правильно ! ! !");
      WholeScreenWindow();
      SetAttribute(colours);
    }
  }
  return MapPick{RoundToInt((column - 1) / 2.0), 23 - row, found.kind, found.index};
}
