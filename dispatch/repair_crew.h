#pragma once

class GameWatcher;

// Main-menu item 6: the repair crew sent to a station out of order.
void DispatchRepairCrew(GameWatcher& watcher);
