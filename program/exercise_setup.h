#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "exercise/exercise.h"

// An exercise as the programs take it: from its file, or from the header of a recording that
// carries it whole, one "# exercise: LINE" field for each line of the file.

inline constexpr std::size_t kMaxExerciseBytes = 1 << 20;

struct ExerciseFile {
  std::optional<Exercise> exercise;
  std::string text;   // the file as read, for a recording's header
  std::string error;  // one line: the file and what is wrong
};

// Reads and checks the exercise file at path.
ExerciseFile ReadExerciseFile(const std::string& path);

// The text of the exercise a recording carries; nothing when it carries none.
std::optional<std::string> RecordedExerciseText(std::string_view script);
// Reads and checks the exercise a recording carries, named `name` in messages.
ExerciseFile RecordedExercise(const std::string& text, const std::string& name);

// The header lines that carry an exercise's text.
std::string ExerciseHeaderLines(std::string_view text);

// The exercise a tool plays with a script: the --exercise file, else the one the script's header
// carries, else none. A script that carries one refuses another file, and a seed option (when
// seedOption) either. The error says which, in one line.
struct ChosenExercise {
  ExerciseFile file;
  std::string error;
};
ChosenExercise ChooseExercise(const std::optional<std::string>& option, bool seedOption,
                              const std::string& script,
                              const std::optional<std::string>& scriptPath);
