#pragma once

#include <cstdint>
#include <optional>

#include "exercise/exercise.h"
#include "run/game_watcher.h"

struct GameOptions {
  // Replaces the seed taken from the clock (the replay tool's --seed).
  std::optional<std::int32_t> seed;
  // Told what the game does; none is the quiet watcher.
  GameWatcher* watcher = nullptr;
  // The exercise to play, whose seed replaces the clock's (and the seed option); none is the
  // plain game.
  const Exercise* exercise = nullptr;
};

// The whole game on the attached terminal: start-up, then the loop until End. Returns the exit
// status (0 when the trainee leaves with End).
int RunGame(const GameOptions& options);

// Fills MainMenuSpec with the nine items.
void BuildMainMenu();
