#pragma once

#include <cstdint>

#include "run/shown_event.h"

struct DayReport;

// Told what the game does, for the instructors' tools (a recording, a debrief) and the tests
// that watch whole games. The game hands one watcher down from its top to the day's end and the
// report; it plays the same whichever watcher it is given, and no call may draw.
class GameWatcher {
 public:
  virtual ~GameWatcher() = default;
  // The scenario's seed, once start-up has taken it from the clock or the options.
  virtual void SeedChosen(std::int32_t /*seed*/) {}
  // The clock is drawn and the main menu is about to open.
  virtual void AtMainMenu() {}
  // A main-menu action (item 1..9) is about to run, after the end-of-day check, and has run.
  virtual void ActionStarts(int /*item*/) {}
  virtual void ActionEnds(int /*item*/) {}
  // An action has shown the trainee something (see ShownEvent), told as it is put up.
  virtual void Shown(const ShownEvent& /*event*/) {}
  // A day's report has been scored, its grade and the new average known; its closing key is
  // still to come.
  virtual void DayReported(const DayReport& /*report*/) {}
  // A day has been reported and the next one prepared, the map back on the screen; closedAt is
  // the minute it closed at.
  virtual void DayClosed(std::int32_t /*closedAt*/) {}
};

// The watcher of a game nobody watches: it hears everything and does nothing.
GameWatcher& QuietWatcher();
