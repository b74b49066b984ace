#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run/game_watcher.h"

// The watcher told of what is put up now, on the day and at the minute the clock shows.

// A notice that refuses what was asked; program is the program refusing, or 0, and choice what
// it was asked for.
void TellRefusal(GameWatcher& watcher, std::vector<std::string> lines, int program = 0,
                 std::string choice = {});
// A program's answer to the choices named in choice.
void TellProgramAnswer(GameWatcher& watcher, int program, std::string choice,
                       std::vector<std::string> lines, std::vector<std::string> alarms = {});

// A minute of the day in a choice's words: "7:05".
std::string ClockWords(std::int32_t minute);
