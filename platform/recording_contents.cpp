/*
 * Splits a recording's text into seed, header, timed keys and ending, and offers small helpers
 * over the resulting steps. Both readers parse the text twice: once whole, to accept or refuse it,
 * then line by line, because only a single line ties its keys to their time. The steps they fill
 * are what FirstKeys, ScriptSteps and LastKeyTime work on.
 */
#include "platform/recording_contents.h"

#include <algorithm>

namespace {

// A line that can press no key: blank, or a comment from its start.
bool HoldsNoKey(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r\v\f");
  return first == std::string_view::npos || line[first] == '#';
}

// The keys of one line of a script the parser took whole, each with the line's time. Neither a
// string nor a comment runs past its line, so the line reads as the whole did.
std::int64_t AddTimedKeys(std::string_view line, std::vector<RecordedStep>& steps) {
  std::vector<ScriptStep> parsed;
  std::string ignored;
  // The result goes unchecked because both callers have already had the whole text accepted.
  ParseKeyScript(line, parsed, ignored);
  const std::optional<std::int64_t> time = KeyLineTime(line);
  std::int64_t keys = 0;
  for (const ScriptStep& step : parsed) {
    if (step.kind != ScriptStep::Kind::Key) continue;
    steps.push_back(RecordedStep{step, time});
    // A repeat is one step with a count, so a step of count 3 adds 3 keys.
    keys += step.count;
  }
  return keys;
}

}  // namespace

bool ReadRecordingContents(std::string_view text, RecordingContents& contents, std::string& error) {
  contents = RecordingContents{};
  if (!BeginsWithSeedLine(text)) {
    error = "not a recording: its first line is not \"# seed N\"";
    return false;
  }
  std::vector<ScriptStep> whole;
  // The whole text first, so that an error names its line and the limits hold.
  if (!ParseKeyScript(text, whole, error)) return false;
  contents.seed = *RecordedSeed(text);
  contents.endsWithLineBreak = text.empty() || text.back() == '\n';
  for (const RecordingField& field : RecordingFields(text))
    if (field.name == "ended") contents.ended = field.value;

  bool inHeader = true;
  bool firstLine = true;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    // Without a newline the rest of the text is taken; npos + 1 would wrap to 0 and the loop would
    // never advance.
    const std::string_view withBreak =
        text.substr(0, newline == std::string_view::npos ? text.size() : newline + 1);
    text.remove_prefix(withBreak.size());
    if (firstLine) {
      firstLine = false;
      continue;
    }
    if (HoldsNoKey(line)) {
      const std::vector<RecordingField> fields = RecordingFields(line);
      const bool endedLine = fields.size() == 1 && fields[0].name == "ended";
      if (inHeader && !endedLine) {
        contents.header.append(withBreak);
        // A header cut off by the end of the text gets its line break, so that what is written
        // after it starts a new line.
        if (newline == std::string_view::npos) contents.header += '\n';
      }
      continue;
    }
    // Comments after the first key line no longer belong to the header.
    inHeader = false;
    contents.keys += AddTimedKeys(line, contents.steps);
  }
  return true;
}

bool ReadTimedKeys(std::string_view text, std::vector<RecordedStep>& steps, std::string& error) {
  steps.clear();
  std::vector<ScriptStep> whole;
  if (!ParseKeyScript(text, whole, error)) return false;
  // A seed line needs no special case here: it starts with '#', so HoldsNoKey passes over it.
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (!HoldsNoKey(line)) AddTimedKeys(line, steps);
  }
  return true;
}

std::vector<RecordedStep> FirstKeys(const std::vector<RecordedStep>& steps, std::int64_t n) {
  std::vector<RecordedStep> first;
  for (const RecordedStep& step : steps) {
    if (n <= 0) break;
    first.push_back(step);
    // With n = 5 and counts 3 and 4, the first step leaves 2, the second is cut to 2, and n
    // reaches 0. The cast fits, as n is positive and below the count.
    if (step.step.count > n) first.back().step.count = static_cast<std::uint32_t>(n);
    n -= first.back().step.count;
  }
  return first;
}

std::vector<ScriptStep> ScriptSteps(const std::vector<RecordedStep>& steps) {
  std::vector<ScriptStep> script;
  script.reserve(steps.size());
  for (const RecordedStep& step : steps) script.push_back(step.step);
  return script;
}

std::int64_t LastKeyTime(const std::vector<RecordedStep>& steps) {
  // Searches from the back past steps without a time: 100, 250, none gives 250.
  for (auto step = steps.rbegin(); step != steps.rend(); ++step)
    if (step->time) return *step->time;
  return 0;
}
