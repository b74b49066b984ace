#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/exercise.h"
#include "tools/class/stored_key.h"

// A trainee's game on the server as a recording, the same text `krenot --record` writes for the
// same keys, so that every tool that reads recordings reads it.

// What a lesson plays: a seed, or an exercise's text (whose own seed then counts).
struct RecordingScenario {
  std::optional<std::int32_t> seed;
  std::string exerciseText;
};

// The seed line, the name field (left out when the name cannot stand in a field), the
// exercise's lines, then every key on a line of its own with its time. A key's time never goes
// back: one earlier than the key before gets that key's time, as the recorder gives it.
std::string LessonRecording(const RecordingScenario& scenario, const std::string& traineeName,
                            const std::vector<StoredKey>& keys);

// Whether the text is one key as a recording writes it: a token of the key names or a printable
// character or Code:N / Ext:N, in the recorder's own spelling; never a repeat, a quoted text,
// snap, state or a comment.
bool IsKeyToken(std::string_view token);

// An exercise file's text checked as `krenot-exercise check` checks a file; name stands for the
// file in the refusal ("NAME:LINE:COLUMN: ...").
struct LessonExercise {
  std::optional<Exercise> exercise;
  std::string error;  // one line, of a refusal
};
LessonExercise CheckLessonExercise(std::string_view text, const std::string& name = "exercise");
