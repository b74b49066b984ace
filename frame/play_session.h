#pragma once

#include <string>

#include "frame/game.h"
#include "platform/terminal.h"

// How a session ended, whoever plays it: the game, the page, the replay, the debrief, the tests.
struct SessionResult {
  enum class Ending {
    kEnd,          // the trainee left with End
    kScriptEnded,  // a scripted terminal ran out of keys while the game waited for one
    kFatal,        // the game could not go on (a data file), or was left at once
  };
  Ending ending = Ending::kEnd;
  // The game's status at End (0), the fatal error's status, 0 when a script ended.
  int status = 0;
  // The fatal error's message; empty otherwise, and for a leave at once.
  std::string message;
};

// Plays the whole game on this terminal until it ends one of those ways; the five data files are
// read first, so a bad one ends it (kFatal) before anything is presented. The terminal is attached
// for the session only: whatever was attached before is attached again afterwards.
SessionResult PlaySession(Terminal& terminal, const GameOptions& options);
