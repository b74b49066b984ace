/*
 * Runs the two framed menus, one with an item per row and one with its items along a single row.
 * Both draw the frame first and then make its inside the window, so row and slot positions are
 * window coordinates. Each pass repaints all items in view, reads a key, moves the highlight and
 * tests for an exit last, so an exit key that also moves the highlight returns the item it moved
 * to.
 */
#include "console/popup_menu.h"

#include "console/bar_layout.h"
#include "console/boxes.h"
#include "console/console.h"
#include "console/menu_frame.h"
#include "console/text_window.h"

namespace {

// Most questions may be left with Esc; the break's and the report's must be answered.
KeyWait MenuWait(const KeySet& plainExitKeys, KeyWait withEsc, KeyWait enterOnly) {
  return plainExitKeys.Contains(kKeyEsc) ? withEsc : enterOnly;
}

}  // namespace

// Marks a row as belonging to the one above it: it shares that row's highlight, and Up and Down
// pass over it.
MenuRow Continued(std::string text) {
  MenuRow row(std::move(text));
  row.continuation = true;
  return row;
}

MenuSpec MakeMenu(const std::string& title, const Rect& frame,
                  std::initializer_list<MenuRow> rows) {
  MenuSpec menu;
  menu.title = title;
  menu.frame = frame;
  for (const MenuRow& row : rows) {
    // Continuation rows take up an index as well, so the item number returned is a row number. If
    // row 2 continues row 1, the next choice is 3.
    MenuItem& item = menu.items[++menu.count];
    item.continuation = row.continuation ? 1 : 0;
    item.text = row.text;
  }
  return menu;
}

MenuResult PopupMenu(const MenuSpec& menu, const KeySet& extendedExitKeys,
                     const KeySet& plainExitKeys) {
  const ColourScheme& colours = menu.colours;
  // This only tells the display what is awaited; the exit sets decide which keys end the menu.
  const KeyWait wait = MenuWait(plainExitKeys, KeyWait::kPopupMenu, KeyWait::kPopupMenuEnter);
  int highlighted = 1;
  PrepareMenu();
  SetWindow(kWholeScreen);
  const int rows = menu.frame.InnerRows();
  DrawMenuFrame(menu.title, menu.frame, colours, kArrowUp, kArrowDown);
  SetNormal(colours);
  SetWindow(menu.frame.Inside());
  ClearWindow();
  const auto selectable = [&menu](int j) { return menu.items[j].continuation == 0; };

  for (;;) {
    for (int r = 1; r <= rows; ++r) {
      MoveCursor(1, r);
      if (r <= menu.count) {
        const MenuItem& item = menu.items[r];
        // A continuation row matches neither branch and keeps the colours of the row above, so an
        // item of two rows is highlighted as a whole.
        if (r == highlighted) {
          SetHighlight(colours);
        } else if (item.continuation == 0) {
          SetNormal(colours);
        }
        WriteText(item.text);
      } else {
        SetNormal(colours);
      }
      // Comes after the text, so the row's colour reaches the window's right edge and rows past
      // the last item are blanked.
      ClearToEndOfLine();
    }
    SetNormal(colours);
    const KeyPress key = ReadKey(wait);
    if (IsExtended(key, kKeyDown)) {
      highlighted = NextSelectable(highlighted, +1, menu.count, selectable);
    } else if (IsExtended(key, kKeyUp)) {
      highlighted = NextSelectable(highlighted, -1, menu.count, selectable);
    } else if (IsExtended(key, kKeyHome)) {
      highlighted = 1;
    }
    if (IsExitKey(key, extendedExitKeys, plainExitKeys)) return MenuResult{key.code, highlighted};
  }
}

MenuResult BarMenu(const BarMenuSpec& menu, const KeySet& extendedExitKeys,
                   const KeySet& plainExitKeys) {
  const ColourScheme& colours = menu.colours;
  const KeyWait wait = MenuWait(plainExitKeys, KeyWait::kBarMenu, KeyWait::kBarMenuEnter);
  int highlighted = 1;
  DrawMenuFrame(menu.title, menu.frame, colours, kArrowRight, kArrowLeft);
  SetNormal(colours);
  // Must follow the frame, which leaves the whole screen as the window.
  SetWindow(menu.frame.Inside());
  ClearWindow();
  const BarSlots slots = LayOutBar(menu, menu.frame.InnerWidth());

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
    // The clear at the top of the next pass uses the current colours, which would be the
    // highlight's if the last item were selected.
    SetNormal(colours);
    const KeyPress key = ReadKey(wait);
    highlighted = MoveAlongBar(key, highlighted, menu.count);
    if (IsExitKey(key, extendedExitKeys, plainExitKeys)) return MenuResult{key.code, highlighted};
  }
}
