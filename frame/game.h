#pragma once

#include <cstdint>
#include <functional>
#include <optional>

struct GameOptions {
  // Replaces the seed taken from the clock (the replay tool's --seed).
  std::optional<std::int32_t> seed;
  // Observation points for tests and tools: empty in play, and none of them may draw.
  // The clock is drawn and the main menu is about to open.
  std::function<void()> atMainMenu;
  // The end-of-day check has passed and the chosen item's action is about to run.
  std::function<void(int item)> atAction;
  // A day has been reported and the next one prepared, the map back on the screen; the argument
  // is the minute the day closed at.
  std::function<void(std::int32_t closedAt)> atDayClosed;
};

// The whole game on the attached terminal: start-up, then the loop until End. Returns the exit
// status (0 when the trainee leaves with End).
int RunGame(const GameOptions& options);

// Fills MainMenuSpec with the nine items.
void BuildMainMenu();
