/*
 * Takes a recording from its path to a state a game can go on from. PrepareResumption reads and
 * parses the file, finds the exercise it carries, cuts the keys where asked and has
 * PlayedToTheirEnd try them on a scripted terminal; the first step that fails puts its reason in
 * error and stops the rest. ResumedHeader builds the header for a session continued in a new
 * recording.
 */
#include "program/resume_setup.h"

#include <sys/stat.h>

#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/message_text.h"
#include "platform/scripted_terminal.h"
#include "program/session_setup.h"

namespace {

std::string Keys(std::int64_t n) {
  return std::to_string(n) + (n == 1 ? " key" : " keys");
}

// Plays the keys headless; an error when they do not bring the game to a key it waits for.
bool PlayedToTheirEnd(const std::string& name, const Resumption& resumption, bool toTheEnd,
                      std::string& error) {
  ScriptedTerminal terminal(ScriptSteps(resumption.replayed));
  GameOptions options;
  options.seed = resumption.recording.seed;
  if (resumption.exercise.exercise) options.exercise = &*resumption.exercise.exercise;
  const SessionResult result = PlaySession(terminal, options);
  switch (result.ending) {
    // Running out of keys is the success here: the game was still asking for the next one.
    case SessionResult::Ending::kScriptEnded:
      return true;
    case SessionResult::Ending::kFatal:
      error = name + " cannot be played again: " +
              (result.message.empty() ? std::string("the game left at once") : result.message);
      return false;
    case SessionResult::Ending::kEnd:
      break;
  }
  const std::int64_t left = static_cast<std::int64_t>(terminal.KeysLeft());
  if (left == 0 && toTheEnd) {
    error = name + " ends with End: there is nothing to resume";
    return false;
  }
  // A step can stand for several presses, so their counts are summed: with counts 3 and 4 and 2
  // keys left, the message names key 5.
  std::int64_t played = 0;
  for (const RecordedStep& step : resumption.replayed) played += step.step.count;
  error = "key " + std::to_string(played - left) + " of " + name + " ends the game with " +
          Keys(left) + " still to play";
  return false;
}

}  // namespace

bool PrepareResumption(const std::string& path, std::optional<std::int64_t> at,
                       Resumption& resumption, std::string& error) {
  const std::string name = "'" + Escaped(path) + "'";
  // A FIFO would hold the reading, and a recording goes on in an ordinary file.
  struct stat info {};
  // A folder, or a path that stat cannot reach, passes this test because ReadScript below reports
  // each in its own words.
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    error = name + " is not a regular file, so no recording";
    return false;
  }
  const ScriptFile file = ReadScript(path);
  if (file.problem == ScriptFile::Problem::kFolder) {
    error = name + " is a folder, not a recording";
    return false;
  }
  if (file.problem != ScriptFile::Problem::kNone) {
    error = ReadProblemText(file, path);
    return false;
  }
  RecordingContents& recording = resumption.recording;
  if (!ReadRecordingContents(file.text, recording, error)) {
    error = name + " is " + (BeginsWithSeedLine(file.text) ? "a damaged recording: " : "") + error;
    return false;
  }
  // A session that ended with End can still be taken up at an earlier key, so its ending matters
  // only without at.
  if (!at && recording.ended == "end") {
    error = name + " ended with End: there is nothing to resume";
    return false;
  }
  if (at && (*at < 1 || *at > recording.keys)) {
    error = recording.keys == 0 ? name + " holds no key to start from"
                                : name + " holds " + Keys(recording.keys) + "; --at takes 1 to " +
                                      std::to_string(recording.keys);
    return false;
  }
  ChosenExercise chosen = ChooseExercise(std::nullopt, false, file.text, path);
  if (!chosen.error.empty()) {
    error = chosen.error;
    return false;
  }
  resumption.exercise = std::move(chosen.file);
  // Key *at itself is not played: of 10 keys, 4 replays the first 3, and 1 replays none.
  resumption.replayed = at ? FirstKeys(recording.steps, *at - 1) : recording.steps;
  return PlayedToTheirEnd(name, resumption, !at, error);
}

std::string NameHeaderLine(const std::string& name) {
  // The result is dereferenced unchecked, so the name must be one RecordingFieldLine accepts;
  // krenot's main puts --name through NameProblem first.
  return *RecordingFieldLine("name", name);
}

// The new name goes first and each line holding just a name field is dropped; the other lines are
// copied unchanged, in their order.
std::string ResumedHeader(const std::string& header, const std::optional<std::string>& name) {
  if (!name) return header;
  std::string kept = NameHeaderLine(*name);
  std::string_view rest = header;
  while (!rest.empty()) {
    const std::size_t newline = rest.find('\n');
    const std::string_view line =
        rest.substr(0, newline == std::string_view::npos ? rest.size() : newline + 1);
    rest.remove_prefix(line.size());
    const std::vector<RecordingField> fields = RecordingFields(line);
    if (fields.size() == 1 && fields[0].name == "name") continue;
    kept.append(line);
  }
  return kept;
}
