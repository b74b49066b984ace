#pragma once

#include <cstdint>
#include <optional>

struct DayReport;

// Told what the game does, for the instructors' tools (a recording, a debrief) and the tests
// that watch whole games; the game plays the same with or without one, the game itself sets
// none, and no call may draw.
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
  // A day's report has been scored; its closing key is still to come.
  virtual void DayReported(const DayReport& /*report*/) {}
  // A day has been reported and the next one prepared, the map back on the screen; closedAt is
  // the minute it closed at.
  virtual void DayClosed(std::int32_t /*closedAt*/) {}
};

struct GameOptions {
  // Replaces the seed taken from the clock (the replay tool's --seed).
  std::optional<std::int32_t> seed;
  GameWatcher* watcher = nullptr;
};

// The whole game on the attached terminal: start-up, then the loop until End. Returns the exit
// status (0 when the trainee leaves with End).
int RunGame(const GameOptions& options);

// Fills MainMenuSpec with the nine items.
void BuildMainMenu();
