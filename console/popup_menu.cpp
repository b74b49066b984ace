#include "console/popup_menu.h"

#include "console/bar_layout.h"
#include "console/boxes.h"
#include "console/console.h"
#include "console/text_window.h"

namespace {

void SetNormal(const ColourScheme& c) {
  SetColours(c.normalForeground, c.normalBackground);
}
void SetHighlight(const ColourScheme& c) {
  SetColours(c.highlightForeground, c.highlightBackground);
}

// The frame with the title on its top line and, when the scheme asks for it, the key hint on
// its bottom line; both in the frame colours.
void DrawMenuFrame(const std::string& title, int x1, int x2, int y1, int y2,
                   const ColourScheme& colours, std::uint8_t hintFirst, std::uint8_t hintSecond) {
  SetNormal(colours);
  DrawDoubleFrame(x1, y1, x2, y2, colours.frameForeground, colours.frameBackground);
  MoveCursor(x1 + 1, y1);
  WriteText(title);
  MoveCursor(x1 + 1, y2);
  if (colours.showHint) {
    WriteChar(hintFirst);
    WriteChar(hintSecond);
    WriteText(" Enter Esc");
  }
}

constexpr std::uint8_t kArrowUp = 24;
constexpr std::uint8_t kArrowDown = 25;
constexpr std::uint8_t kArrowRight = 26;
constexpr std::uint8_t kArrowLeft = 27;

}  // namespace

MenuResult PopupMenu(const MenuSpec& menu, const KeySet& extendedExitKeys,
                     const KeySet& plainExitKeys) {
  const ColourScheme& colours = menu.colours;
  int highlighted = 1;
  PrepareMenu();
  SetWindow(1, 1, 80, 25);
  const int rows = menu.y2 - menu.y1 - 1;
  DrawMenuFrame(menu.title, menu.x1, menu.x2, menu.y1, menu.y2, colours, kArrowUp, kArrowDown);
  SetNormal(colours);
  SetWindow(menu.x1 + 1, menu.y1 + 1, menu.x2 - 1, menu.y2 - 1);
  ClearWindow();

  for (;;) {
    for (int r = 1; r <= rows; ++r) {
      MoveCursor(1, r);
      if (r <= menu.count) {
        const MenuItem& item = menu.items[r];
        if (r == highlighted) {
          SetHighlight(colours);
        } else if (item.continuation == 0) {
          SetNormal(colours);
        }
        WriteText(item.text);
      } else {
        SetNormal(colours);
      }
      ClearToEndOfLine();
    }
    SetNormal(colours);
    const KeyPress key = ReadKey();
    if (IsExtended(key, kKeyDown)) {
      for (int j = highlighted + 1; j <= menu.count; ++j) {
        if (menu.items[j].continuation == 0) {
          highlighted = j;
          break;
        }
      }
    } else if (IsExtended(key, kKeyUp)) {
      for (int j = highlighted - 1; j >= 1; --j) {
        if (menu.items[j].continuation == 0) {
          highlighted = j;
          break;
        }
      }
    } else if (IsExtended(key, kKeyHome)) {
      highlighted = 1;
    }
    if (IsExitKey(key, extendedExitKeys, plainExitKeys)) return MenuResult{key.code, highlighted};
  }
}

MenuResult BarMenu(const BarMenuSpec& menu, const KeySet& extendedExitKeys,
                   const KeySet& plainExitKeys) {
  const ColourScheme& colours = menu.colours;
  int highlighted = 1;
  DrawMenuFrame(menu.title, menu.x1, menu.x2, menu.y1, menu.y2, colours, kArrowRight, kArrowLeft);
  SetNormal(colours);
  SetWindow(menu.x1 + 1, menu.y1 + 1, menu.x2 - 1, menu.y2 - 1);
  ClearWindow();
  const BarSlots slots = LayOutBar(menu, menu.x2 - menu.x1 - 1);

  for (;;) {
    MoveCursor(1, 1);
    ClearToEndOfLine();
    for (int j = 1; j <= menu.count; ++j) {
      if (j == highlighted) {
        SetHighlight(colours);
      } else {
        SetNormal(colours);
      }
      MoveCursor(slots.start[j], 1);
      WriteText(menu.items[j].name);
    }
    SetNormal(colours);
    const KeyPress key = ReadKey();
    highlighted = MoveAlongBar(key, highlighted, menu.count);
    if (IsExitKey(key, extendedExitKeys, plainExitKeys)) return MenuResult{key.code, highlighted};
  }
}
