#pragma once

class GameWatcher;

// The four things a dispatcher tells or asks the enterprise of SelectedSource. Each shows the
// enterprise's answer in a box, tells the watcher so and charges its own time.
void AnnounceLab(GameWatcher& watcher);
void DemandMeasures(GameWatcher& watcher);
void AskRaisedEmission(GameWatcher& watcher);
void AskAccidentEnd(GameWatcher& watcher);
