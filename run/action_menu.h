#pragma once

#include <functional>

#include "console/popup_menu.h"

// A menu of actions: shown until Esc, the chosen item's action run on every Enter. The visit
// owns the screen it opened on and gives it back when it ends; a visit that charged no time of
// its own then costs kIdleMenuCost; the clock is redrawn last.

// How a visit tells whether it has charged time.
enum class TimeMark {
  // The time mark, cleared as the visit opens: the menu at the top of an action.
  kCleared,
  // The time mark as the menu above left it, so each level of a nest charges on its own.
  kAsFound,
  // Not the time mark but the caller's own flag (ActionMenuRules::charged), the mark untouched.
  kUnused,
};

struct ActionMenuRules {
  TimeMark mark = TimeMark::kCleared;
  // With TimeMark::kUnused: set by the caller's actions once they have charged time.
  const bool* charged = nullptr;
  // Run once the visit has opened (the mark cleared, the screen saved), before the first menu.
  std::function<void()> opening = {};
  // Asked before every showing of the menu; false ends the visit as Esc does.
  std::function<bool()> stillOpen = {};
};

// Plain exit keys Enter and Esc; after each menu the window is the whole screen again.
void RunActionMenu(const MenuSpec& menu, const ActionMenuRules& rules,
                   const std::function<void(int item)>& act);

// An action without a menu: the same visit, with the time mark cleared, around one body.
void RunActionVisit(const std::function<void()>& body);
