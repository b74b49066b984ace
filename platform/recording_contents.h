#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_script.h"

// A recording taken apart for a session that goes on from it: its seed, its header, its keys
// each with the time its line gives it, and how it last ended.

// The keys of one line and that line's time (none on a line without one).
struct RecordedStep {
  ScriptStep step;  // of keys
  std::optional<std::int64_t> time;
};

struct RecordingContents {
  std::int32_t seed = 0;
  // The lines between the seed line and the first key's, as they are, but for a line "# ended:"
  // (a session that ended before its first key): what a copy of the recording begins with.
  std::string header;
  std::vector<RecordedStep> steps;
  std::int64_t keys = 0;
  // The last "# ended:" field: how the session last ended; nothing when no line says.
  std::optional<std::string> ended;
  // Whether the text ends with a line break (or is empty), so that more lines can follow it.
  bool endsWithLineBreak = true;
};

// Reads a recording. A text whose first line is no seed line is not a recording; one the parser
// refuses has its error, with the line. error is one line, without the file's name.
bool ReadRecordingContents(std::string_view text, RecordingContents& contents, std::string& error);

// The keys of a script (a recording's key lines, with or without its seed line and header), each
// with its line's time; the parser's error for one it refuses.
bool ReadTimedKeys(std::string_view text, std::vector<RecordedStep>& steps, std::string& error);

// The steps of the first n keys, a repeat cut where they end.
std::vector<RecordedStep> FirstKeys(const std::vector<RecordedStep>& steps, std::int64_t n);
// The steps as a script plays them.
std::vector<ScriptStep> ScriptSteps(const std::vector<RecordedStep>& steps);
// The time of the last key that has one; 0 when none has.
std::int64_t LastKeyTime(const std::vector<RecordedStep>& steps);
