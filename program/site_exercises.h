#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/exercise.h"

// The exercises of the browser build's site: TOML files, each named by its file's name without
// ".toml", a plain name that the page's address carries (?exercise=NAME) and the game finds built
// in at kSiteExercisesFolder/NAME.toml. The page reads their index, a JSON file of the site.

inline constexpr const char* kSiteExercisesFolder = "/exercises";

// Letters, digits, '-' and '_' (ASCII), at least one: nothing that could name another folder or
// another kind of file.
bool IsSiteExerciseName(std::string_view name);

// The name of the exercise in the file at path ("exercises/calm-day.toml" is "calm-day"); nothing
// when the file's name does not end in ".toml" or what comes before is not a plain name.
std::optional<std::string> SiteExerciseName(std::string_view path);

struct SiteExercise {
  std::string name;
  Exercise exercise;
};

// The index: a JSON array with an object for each exercise, in the order given, with its name,
// title, briefing, seed and hints.
std::string SiteExerciseIndex(const std::vector<SiteExercise>& exercises);
