// krenot-replay [--seed N] [--dir DIR] [SCRIPT]: the game, headless, driven by a key script.
// Prints one JSON object per line for each snap and state step and a final screen at the end.
// A recorded session names its seed on its first line; --seed overrides it. The data files come
// from DIR alone, or from the program's own and the build's folders, never the current one.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/data_files.h"
#include "platform/key_script.h"
#include "platform/scripted_terminal.h"
#include "program/command_line.h"
#include "program/session_setup.h"
#include "tools/replay/replay_json.h"

namespace {

constexpr const char* kUsage =
    "usage: krenot-replay [--seed N] [--dir DIR] [SCRIPT]\n"
    "       krenot-replay --help | --version\n"
    "Plays the game headless from a key script, SCRIPT or standard input (when it is absent or\n"
    "-), and prints one JSON line for each snap and state step and the final screen.\n"
    "\n"
    "  --seed N   play seed N (0 to 999999999) in place of the clock's; without it a recording\n"
    "             plays the seed its first line \"# seed N\" names, any other script seed 0.\n"
    "             A seed is taken modulo 32768, so 0 and 32768 play the same game\n"
    "  --dir DIR  the only folder searched for the data files\n"
    "  --help     print this text\n"
    "  --version  print the version\n";

void PrintScreen(const ScriptedTerminal& terminal) {
  std::cout << ScreenJson(terminal.Screen(), terminal.Columns(), terminal.CursorColumn(),
                          terminal.CursorRow())
            << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::int32_t> seed;
  std::optional<std::string> dir;
  std::optional<std::string> script;
  CommandLine line("krenot-replay", kUsage);
  line.Seed(seed, "a whole number from 0");
  line.Value("--dir", dir);
  line.Script(script, true);
  if (const std::optional<int> status = line.Parse(argc, argv)) return *status;

  const std::optional<std::string> text = ReadScript(script);
  if (!text) {
    std::fprintf(stderr, "krenot-replay: cannot read script '%s'\n", script.value_or("-").c_str());
    return 2;
  }
  GameOptions options;
  options.seed = ChooseSeed(seed, *text).seed;

  std::vector<ScriptStep> steps;
  std::string error;
  if (!ParseKeyScript(*text, steps, error)) {
    std::fprintf(stderr, "krenot-replay: %s\n", error.c_str());
    return 2;
  }

  SetDataDirectories(dir ? std::vector<std::string>{*dir} : ToolDataFolders());

  ScriptedTerminal terminal(std::move(steps));
  terminal.SetHook([&terminal](ScriptStep::Kind kind) {
    if (kind == ScriptStep::Kind::Snap) {
      PrintScreen(terminal);
    } else {
      std::cout << StateJson() << '\n';
    }
  });
  const SessionResult result = PlaySession(terminal, options);
  if (result.ending == SessionResult::Ending::kFatal) {
    std::cout.flush();
    std::fprintf(stderr, "krenot-replay: %s\n", result.message.c_str());
    return result.status;
  }
  // At End the last screen is the one shown before its key was read: nothing draws after it.
  PrintScreen(terminal);
  std::cout.flush();
  return result.status;
}
