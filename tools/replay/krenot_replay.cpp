// krenot-replay [--seed N] [--dir DIR] [--text] [SCRIPT]: the game, headless, driven by a key
// script. Prints one JSON object per line for each snap and state step and a final screen at the
// end, or with --text the screens alone as rows of text.
// A recorded session names its seed on its first line; --seed overrides it. The data files come
// from DIR alone, or from the program's own and the build's folders, never the current one.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/data_files.h"
#include "platform/key_script.h"
#include "platform/scripted_terminal.h"
#include "program/command_line.h"
#include "program/exercise_setup.h"
#include "program/session_setup.h"
#include "program/tool_output.h"
#include "tools/replay/replay_json.h"
#include "tools/replay/screen_text.h"

namespace {

constexpr const char* kUsage =
    "usage: krenot-replay [--seed N | --exercise FILE] [--dir DIR] [--text] [SCRIPT]\n"
    "       krenot-replay --help | --version\n"
    "Plays the game headless from a key script, SCRIPT or standard input (when it is absent or\n"
    "-), and prints one JSON line for each snap and state step and the final screen.\n"
    "\n"
    "  --seed N   play seed N (0 to 999999999) in place of the clock's; without it a recording\n"
    "             plays the seed its first line \"# seed N\" names, any other script seed 0.\n"
    "             A seed is taken modulo 32768, so 0 and 32768 play the same game\n"
    "  --exercise FILE  play the exercise of FILE, for a script that does not carry one; a\n"
    "             recording of an exercise carries it and plays it without this option\n"
    "  --dir DIR  the only folder searched for the data files\n"
    "  --text     print each snap's screen and the final one as text instead: 25 rows in\n"
    "             UTF-8 without their trailing blanks, then an empty line; a state step\n"
    "             prints nothing\n"
    "  --help     print this text\n"
    "  --version  print the version\n";

void PrintLine(ToolOutput& out, const std::string& json) {
  Put(out, json);
  Put(out, "\n");
}

void PrintScreen(ToolOutput& out, const ScriptedTerminal& terminal, bool text) {
  if (text) {
    Put(out, ScreenTextBlock(terminal.Screen(), terminal.Columns()));
    return;
  }
  PrintLine(out, ScreenJson(terminal.Screen(), terminal.Columns(), terminal.CursorColumn(),
                            terminal.CursorRow()));
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::int32_t> seed;
  std::optional<std::string> dir;
  std::optional<std::string> script;
  CommandLine line("krenot-replay", kUsage);
  line.Seed(seed, "a whole number from 0");
  line.Value("--dir", dir);
  std::optional<std::string> exerciseFile;
  line.Value("--exercise", exerciseFile);
  bool text = false;
  line.Flag("--text", text);
  line.Script(script, true);
  if (const std::optional<int> status = line.Parse(argc, argv)) return *status;
  if (seed && exerciseFile) return line.UsageError("--seed goes against the exercise's own seed");

  const ScriptFile file = ReadScript(script);
  if (file.problem != ScriptFile::Problem::kNone) {
    std::fprintf(stderr, "krenot-replay: %s\n", ReadProblemText(file, script).c_str());
    return 2;
  }
  GameOptions options;
  options.seed = ChooseSeed(seed, file.text).seed;
  const ChosenExercise exercise = ChooseExercise(exerciseFile, seed.has_value(), file.text, script);
  if (!exercise.error.empty()) {
    std::fprintf(stderr, "krenot-replay: %s\n", exercise.error.c_str());
    return 2;
  }
  if (exercise.file.exercise) options.exercise = &*exercise.file.exercise;

  std::vector<ScriptStep> steps;
  std::string error;
  if (!ParseKeyScript(file.text, steps, error)) {
    std::fprintf(stderr, "krenot-replay: %s\n", error.c_str());
    return 2;
  }

  SetDataDirectories(dir ? std::vector<std::string>{*dir} : ToolDataFolders());

  ToolOutput out = StandardOutput();
  ScriptedTerminal terminal(std::move(steps));
  terminal.SetHook([&out, &terminal, text](ScriptStep::Kind kind) {
    if (kind == ScriptStep::Kind::Snap) {
      PrintScreen(out, terminal, text);
    } else if (!text) {
      PrintLine(out, StateJson());
    }
  });
  const SessionResult result = PlaySession(terminal, options);
  // At End the last screen is the one shown before its key was read: nothing draws after it.
  if (result.ending != SessionResult::Ending::kFatal) PrintScreen(out, terminal, text);
  // The lines go out before any message, which follows them where both share a file.
  const bool written = Finish(out);
  if (!written)
    std::fprintf(stderr, "krenot-replay: %s\n", OutputProblemText(out, "standard output").c_str());
  if (result.ending == SessionResult::Ending::kFatal)
    std::fprintf(stderr, "krenot-replay: %s\n", result.message.c_str());
  return written ? result.status : kOutputFailedStatus;
}
