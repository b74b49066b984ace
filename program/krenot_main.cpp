// krenot: the game on a real terminal. It takes no arguments; the data files are read from the
// current folder first, then from the build's or the installed data folder.
// Exit statuses: 0 End, 1 a data file that cannot be read, 2 a usage or environment error,
// 128 + n killed by signal n.
#include <cstdio>
#include <memory>
#include <string>

#include "console/console.h"
#include "frame/game.h"
#include "platform/fatal.h"
#include "platform/ncurses/fatal_report.h"
#include "platform/ncurses/ncurses_terminal.h"

namespace {

constexpr const char* kUsage =
    "usage: krenot\n"
    "Runs the game in this terminal, which needs a UTF-8 locale and at least 80x25 cells.\n"
    "The End key leaves (on a Mac keyboard without one: Fn+Right, with Shift in Terminal.app).\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string arg = argv[1];
    if (argc == 2 && (arg == "--help" || arg == "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    std::fprintf(stderr, "krenot: takes no arguments, not '%s'\n%s", arg.c_str(), kUsage);
    return 2;
  }

  std::string problem;
  const std::unique_ptr<NcursesTerminal> terminal = NcursesTerminal::Open(problem);
  if (!terminal) {
    std::fprintf(stderr, "krenot: %s\n", problem.c_str());
    return 2;
  }
  AttachTerminal(terminal.get());
  int status = 0;
  try {
    status = RunGame(GameOptions{});
  } catch (const FatalError& error) {
    status = ReportFatalError(*terminal, error, stderr);
  }
  AttachTerminal(nullptr);
  terminal->Restore();
  return status;
}
