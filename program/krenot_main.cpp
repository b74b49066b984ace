// krenot: the game on a real terminal; the data files are read from the current folder first,
// then from the build's or the installed data folder. Without options it reads nothing of the
// command line's and writes no file.
// Exit statuses: 0 End, 1 a data file that cannot be read, 2 a usage or environment error,
// 128 + n killed by signal n.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/fatal.h"
#include "platform/key_recording.h"
#include "platform/ncurses/fatal_report.h"
#include "platform/ncurses/ncurses_terminal.h"
#include "platform/recording_terminal.h"
#include "program/seed_to_recording.h"

#ifndef KRENOT_VERSION
#define KRENOT_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "usage: krenot [--record FILE [--force]] [--seed N]\n"
    "       krenot --help | --version\n"
    "Runs the game in this terminal, which needs a UTF-8 locale and at least 80x25 cells.\n"
    "The End key leaves (on a Mac keyboard without one: Fn+Right, with Shift in Terminal.app).\n"
    "\n"
    "  --record FILE  also write the session to FILE as it is played: the seed and every key,\n"
    "                 a script that krenot-replay and krenot-debrief read back\n"
    "  --force        let --record overwrite a FILE that exists\n"
    "  --seed N       play the scenario of seed N (0 to 999999999) instead of the clock's,\n"
    "                 so that a class can play the same days\n"
    "  --help         print this text\n"
    "  --version      print the version\n";

struct Options {
  std::optional<std::string> record;
  bool force = false;
  std::optional<std::int32_t> seed;
  bool help = false;
  bool version = false;
};

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "krenot: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// Fills options; on a usage error says why and returns false.
bool ParseOptions(int argc, char** argv, Options& options, std::string& problem) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::optional<std::string> value;
    // --record=FILE and --seed=N as well as the two-word forms.
    if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    if (arg == "--record" || arg == "--seed") {
      if (!value) {
        if (i + 1 >= argc) {
          problem = arg + " needs a value";
          return false;
        }
        value = argv[++i];
      }
      if (arg == "--record") {
        if (value->empty()) {
          problem = "--record needs a file name";
          return false;
        }
        options.record = *value;
      } else {
        const std::optional<std::int32_t> seed = ParseSeed(*value);
        if (!seed) {
          problem = "--seed takes a whole number from 0 to 999999999, not '" + *value + "'";
          return false;
        }
        options.seed = *seed;
      }
    } else if (value) {
      problem = "'" + arg + "' takes no value";
      return false;
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else {
      problem = (arg.rfind('-', 0) == 0 ? "unknown option '" : "unexpected argument '") + arg + "'";
      return false;
    }
  }
  if (options.force && !options.record) {
    problem = "--force goes with --record";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string problem;
  if (!ParseOptions(argc, argv, options, problem)) return UsageError(problem);
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::puts("krenot " KRENOT_VERSION);
    return 0;
  }

  // The file is made before the terminal is taken: a session that could not be kept is not
  // started.
  std::unique_ptr<SessionRecording> recording;
  if (options.record) {
    std::error_code ignored;
    if (!options.force && std::filesystem::exists(*options.record, ignored)) {
      std::fprintf(stderr, "krenot: '%s' exists already; --force overwrites it\n",
                   options.record->c_str());
      return 2;
    }
    recording = SessionRecording::Create(*options.record, options.force, problem);
    if (!recording) {
      std::fprintf(stderr, "krenot: %s\n", problem.c_str());
      return 2;
    }
  }

  const std::unique_ptr<NcursesTerminal> terminal = NcursesTerminal::Open(problem);
  if (!terminal) {
    if (recording) recording->Discard();
    std::fprintf(stderr, "krenot: %s\n", problem.c_str());
    return 2;
  }
  std::optional<RecordingTerminal> recorder;
  std::optional<SeedToRecording> seedWatcher;
  GameOptions game;
  game.seed = options.seed;
  if (recording) {
    recorder.emplace(*terminal, *recording);
    seedWatcher.emplace(*recording);
    game.watcher = &*seedWatcher;
  }
  const SessionResult result =
      PlaySession(recorder ? static_cast<Terminal&>(*recorder) : *terminal, game);
  int status = result.status;
  if (result.ending == SessionResult::Ending::kFatal)
    status = ReportFatalError(*terminal, FatalError(result.message, result.status), stderr);
  terminal->Restore();
  if (recording && !recording->problem().empty())
    std::fprintf(stderr, "krenot: the recording is incomplete: %s\n", recording->problem().c_str());
  return status;
}
