#pragma once

// Every action costs game time. An action adds its own cost and marks it in
// WorldState.timeCharged; a menu of actions clears the mark when it opens and, when it is left
// with the mark still clear, charges the cost of the visit itself. Redrawing the clock is left
// to the caller (ShowClock), since it moves the console window and colours.

inline constexpr int kIdleMenuCost = 5;

// A menu of actions opens.
void ClearTimeCharged();
// An action's own cost: added to the minute, and the mark set.
void ChargeTime(int minutes);
// A menu is left: kIdleMenuCost when nothing inside it charged its own time.
void ChargeIdleMenu();
