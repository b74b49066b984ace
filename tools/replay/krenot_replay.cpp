// krenot-replay [--seed N] [--dir DIR] [SCRIPT]: the game, headless, driven by a key script.
// Prints one JSON object per line for each snap and state step and a final screen at the end.
// A recorded session names its seed on its first line; --seed overrides it.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/data_files.h"
#include "platform/key_recording.h"
#include "platform/scripted_terminal.h"
#include "tools/replay/replay_json.h"

namespace {

int Usage(const std::string& problem) {
  std::fprintf(stderr, "krenot-replay: %s\nusage: krenot-replay [--seed N] [--dir DIR] [SCRIPT]\n",
               problem.c_str());
  return 2;
}

void PrintScreen(const ScriptedTerminal& terminal) {
  std::cout << ScreenJson(terminal.Screen(), terminal.Columns(), terminal.CursorColumn(),
                          terminal.CursorRow())
            << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  GameOptions options;
  options.seed = 0;
  bool haveSeed = false;
  std::string dir;
  bool haveDir = false;
  std::string scriptPath;
  bool haveScript = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seed" || arg == "--dir") {
      if (i + 1 >= argc) return Usage(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--seed") {
        const std::optional<std::int32_t> seed = ParseSeed(value);
        if (!seed) return Usage("--seed takes a whole number from 0, not '" + value + "'");
        options.seed = *seed;
        haveSeed = true;
      } else {
        dir = value;
        haveDir = true;
      }
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return Usage("unknown option '" + arg + "'");
    } else if (haveScript) {
      return Usage("only one script may be given");
    } else {
      scriptPath = arg;
      haveScript = true;
    }
  }

  std::string text;
  if (haveScript && scriptPath != "-") {
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "krenot-replay: cannot read script '%s'\n", scriptPath.c_str());
      return 2;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }

  if (!haveSeed) {
    if (const std::optional<std::int32_t> recorded = RecordedSeed(text)) options.seed = *recorded;
  }

  std::vector<ScriptStep> steps;
  std::string error;
  if (!ParseKeyScript(text, steps, error)) {
    std::fprintf(stderr, "krenot-replay: %s\n", error.c_str());
    return 2;
  }

  if (haveDir) {
    SetDataDirectories({dir});
  } else {
    std::vector<std::string> dirs = DefaultDataDirectories();
    dirs.erase(dirs.begin());  // the build's data folder, not whatever the current folder holds
    SetDataDirectories(dirs);
  }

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
