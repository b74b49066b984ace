/*
 * Writes stored keys out as recording text and checks what may go into one: a single key token, or
 * an exercise's text. LessonRecording copies each token as it stands, so the one-key-per-line
 * layout rests on tokens of the form IsKeyToken accepts. Both the writer and CheckLessonExercise
 * read an exercise through ReadExercise.
 */
#include "tools/class/lesson_recording.h"

#include <algorithm>

#include "exercise/exercise_reader.h"
#include "platform/key_script.h"
#include "program/exercise_setup.h"

std::string LessonRecording(const RecordingScenario& scenario, const std::string& traineeName,
                            const std::vector<StoredKey>& keys) {
  std::int32_t seed = scenario.seed.value_or(0);
  std::string exerciseLines;
  if (!scenario.exerciseText.empty()) {
    // A lesson's exercise was checked when it was made; one that no longer reads keeps its lines,
    // and the replay says what is wrong with it.
    if (const ExerciseReading reading = ReadExercise(scenario.exerciseText, "exercise");
        reading.exercise)
      seed = reading.exercise->seed;
    exerciseLines = ExerciseHeaderLines(scenario.exerciseText);
  }
  std::string text = RecordingSeedLine(seed);
  if (const std::optional<std::string> name = RecordingFieldLine("name", traineeName); name)
    text += *name;
  text += exerciseLines;
  std::int64_t last = 0;
  for (const StoredKey& key : keys) {
    // Stored times 500, 300, 700 come out as 500, 500, 700; a negative first time becomes 0.
    last = std::max(last, key.timeMs);
    text += key.token;
    text += KeyTimeComment(last);
    text += '\n';
  }
  return text;
}

bool IsKeyToken(std::string_view token) {
  if (token.empty() || token.size() > 16) return false;
  // Without the cast, bytes of UTF-8 letters could compare as negative and be refused as control
  // characters.
  for (const char c : token)
    if (c == '#' || static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  std::vector<ScriptStep> steps;
  std::string error;
  if (!ParseKeyScript(token, steps, error) || steps.size() != 1) return false;
  const ScriptStep& step = steps.front();
  // Comparing with the recorder's spelling refuses a token that parses but is written another way.
  return step.kind == ScriptStep::Kind::Key && step.count == 1 && KeyScriptToken(step.key) == token;
}

LessonExercise CheckLessonExercise(std::string_view text, const std::string& name) {
  LessonExercise checked;
  // Checked before parsing, so an oversized text never reaches the reader.
  if (text.size() > kMaxExerciseBytes) {
    checked.error = "'" + name + "' passes the limit of " + std::to_string(kMaxExerciseBytes) +
                    " bytes of an exercise";
    return checked;
  }
  ExerciseReading reading = ReadExercise(text, name);
  checked.exercise = std::move(reading.exercise);
  checked.error = std::move(reading.error);
  return checked;
}
