#pragma once

// Every action costs game time. An action adds its own cost and marks it in
// WorldState.timeCharged; a menu of actions clears the mark when it opens and, when it is left
// with the mark still clear, charges the cost of the visit itself. The menus do so through
// RunActionMenu (run/action_menu.h), which also redraws the clock.

inline constexpr int kIdleMenuCost = 5;

// A menu of actions opens.
void ClearTimeCharged();
// An action's own cost: added to the minute, and the mark set.
void ChargeTime(int minutes);
// A menu is left: kIdleMenuCost when nothing inside it charged its own time.
void ChargeIdleMenu();
// The same for a visit that keeps its own record of what it charged; the mark is left alone.
void ChargeIdleMenu(bool visitCharged);
