#pragma once

#include <cstdint>
#include <optional>

struct DayReport;

// Told what the game does, for the instructors' tools (a recording, a debrief); the game plays
// the same with or without one, and the game itself sets none.
class GameWatcher {
 public:
  virtual ~GameWatcher() = default;
  // The scenario's seed, once start-up has taken it from the clock or the options.
  virtual void SeedChosen(std::int32_t /*seed*/) {}
  // A main-menu action (item 1..9) is about to run, after the end-of-day check, and has run.
  virtual void ActionStarts(int /*item*/) {}
  virtual void ActionEnds(int /*item*/) {}
  // A day's report has been scored; its closing key is still to come.
  virtual void DayReported(const DayReport& /*report*/) {}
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
