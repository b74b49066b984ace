#pragma once

class GameWatcher;

// Main-menu item 5: a mobile laboratory sent to a point of the city or to an enterprise.
void DispatchMobileLab(GameWatcher& watcher);

// The two dispatches of SelectedLab.
void SendLabToPoint(GameWatcher& watcher);
void SendLabToEnterprise(GameWatcher& watcher);
