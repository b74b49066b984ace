#pragma once

class GameWatcher;

// After 17:00 the crew is not sent, so even the longest repair ends before midnight.
inline constexpr int kLatestCrewDispatch = 1020;

// Main-menu item 6: the repair crew sent to a station out of order.
void DispatchRepairCrew(GameWatcher& watcher);
