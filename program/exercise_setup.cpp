/*
 * Settles which exercise a game is played from: a file named by an option, or the text carried in
 * a recorded script's fields. ChooseExercise picks the source and refuses combinations that
 * disagree, while text from either source is parsed by Checked, which keeps it beside the result.
 * Problems come back as text in the error fields. ExerciseHeaderLines writes the same fields that
 * RecordedExerciseText joins again.
 */
#include "program/exercise_setup.h"

#include "exercise/exercise_reader.h"
#include "platform/key_script.h"
#include "platform/message_text.h"
#include "program/session_setup.h"

namespace {

constexpr std::string_view kField = "exercise";

ExerciseFile Checked(std::string text, const std::string& name) {
  ExerciseFile file;
  ExerciseReading reading = ReadExercise(text, name);
  file.exercise = std::move(reading.exercise);
  file.error = std::move(reading.error);
  // Moved last, because ReadExercise above still reads from text.
  file.text = std::move(text);
  return file;
}

}  // namespace

ExerciseFile ReadExerciseFile(const std::string& path) {
  const ScriptFile read = ReadLimitedFile(path, kMaxExerciseBytes);
  if (read.problem != ScriptFile::Problem::kNone) {
    ExerciseFile file;
    const std::string name = "'" + Escaped(path) + "'";
    switch (read.problem) {
      case ScriptFile::Problem::kFolder:
        file.error = name + " is a folder, not an exercise";
        break;
      case ScriptFile::Problem::kTooLarge:
        file.error = name + " passes the limit of " + std::to_string(kMaxExerciseBytes) +
                     " bytes of an exercise";
        break;
      // Only the folder and size problems need wording that mentions an exercise; the others share
      // the general text.
      default:
        file.error = ReadProblemText(read, path);
        break;
    }
    return file;
  }
  return Checked(read.text, path);
}

std::optional<std::string> RecordedExerciseText(std::string_view script) {
  // Stays unset when the script has no such field, which differs from a single blank field: that
  // gives "\n".
  std::optional<std::string> text;
  for (const RecordingField& field : RecordingFields(script)) {
    if (field.name != kField) continue;
    if (!text) text.emplace();
    *text += field.value;
    *text += '\n';
  }
  return text;
}

ExerciseFile RecordedExercise(const std::string& text, const std::string& name) {
  return Checked(text, name);
}

std::string ExerciseHeaderLines(std::string_view text) {
  std::string lines;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // A last line without a newline still becomes a field, and a final newline adds no blank one:
    // both "a\nb" and "a\nb\n" give two fields.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    // CRLF line ends are reduced to LF here, so the text read back from a recording can differ in
    // bytes from the file.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string value(line);
    // A lone carriage return cannot stand in a field; TOML allows it nowhere but in comments.
    for (char& c : value)
      if (c == '\r') c = ' ';
    lines += *RecordingFieldLine(kField, value);
  }
  return lines;
}

ChosenExercise ChooseExercise(const std::optional<std::string>& option, bool seedOption,
                              const std::string& script,
                              const std::optional<std::string>& scriptPath) {
  ChosenExercise chosen;
  const std::optional<std::string> recorded = RecordedExerciseText(script);
  const std::string name =
      !scriptPath || *scriptPath == "-" ? std::string("standard input") : *scriptPath;
  if (recorded && option) {
    chosen.error = "'" + Escaped(name) +
                   "' carries its own exercise; --exercise is for a script "
                   "without one";
    return chosen;
  }
  if (recorded && seedOption) {
    chosen.error = "'" + Escaped(name) + "' plays an exercise, whose seed --seed cannot replace";
    return chosen;
  }
  if (option) {
    chosen.file = ReadExerciseFile(*option);
  } else if (recorded) {
    chosen.file = RecordedExercise(*recorded, name + " (its exercise)");
  } else {
    // Neither source is present: both the exercise and the error stay empty, so callers must not
    // take a missing exercise alone as a failure.
    return chosen;
  }
  if (!chosen.file.exercise) {
    chosen.error = chosen.file.error;
    return chosen;
  }
  // The seed line and the exercise must tell the same game.
  const std::optional<std::int32_t> line = RecordedSeed(script);
  // A script without a seed line passes, as there is nothing to compare.
  if (line && *line != chosen.file.exercise->seed) {
    chosen.error = "'" + Escaped(name) + "' names seed " + std::to_string(*line) +
                   ", its exercise seed " + std::to_string(chosen.file.exercise->seed);
    // Drops the exercise that parsed well, so that none is returned along with the error.
    chosen.file = ExerciseFile{};
  }
  return chosen;
}
