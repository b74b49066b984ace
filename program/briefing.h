#pragma once

#include <cstdio>

#include "exercise/exercise.h"

// An exercise's title and briefing, told before the game takes the terminal; the trainee starts
// with Enter. False when the input ended first (nobody to play).
bool ShowBriefing(const Exercise& exercise, std::FILE* in = stdin, std::FILE* out = stdout);
