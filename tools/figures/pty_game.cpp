/*
 * Plays the game in a child process on a pseudo-terminal and measures, from the parent, what each
 * key makes it send. In the child, a wrapper round the real terminal remembers the last frame
 * presented and writes it out as a mark just before each wait for a key. The parent reads the
 * stream, cuts it at the marks and hands back the bytes between them with the decoded frame. A
 * caller therefore alternates waiting and sending: the first wait covers start-up, and each later
 * one the answer to the key sent before it.
 */
#include "tools/figures/pty_game.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/fatal.h"
#include "platform/ncurses/fatal_report.h"
#include "platform/ncurses/ncurses_terminal.h"

namespace {

// OSC 7770 ; <frame as hex> ; <cursor column> ; <cursor row> BEL: ignored by terminals, and
// never sent by the backend itself.
const std::string kMarkStart = "\x1b]7770;";
constexpr char kMarkEnd = '\a';

// Masks to the low four bits, so a whole byte may be passed for its second digit: 0xB4 gives 'b'
// from byte >> 4, then '4'.
char Hex(int n) {
  return "0123456789abcdef"[n & 15];
}

// Takes only what Hex writes, digits and lower-case a to f; there is no check for other
// characters.
int Unhex(char c) {
  return c <= '9' ? c - '0' : c - 'a' + 10;
}

// A write may take only part of the text, so it goes on from where the last one stopped. An error
// ends it without telling the caller.
void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

class MarkingTerminal : public Terminal {
 public:
  explicit MarkingTerminal(Terminal& inner) : inner_(inner) {}
  void Present(const ScreenFrame& frame) override {
    inner_.Present(frame);
    frame_ = frame;
    // The frame only points to its cells, and the mark is built later, in ReadKey, so they are
    // copied here.
    cells_ = *frame.bytes;
  }
  KeyPress ReadKey() override {
    std::string mark = kMarkStart;
    for (const std::uint8_t byte : cells_) {
      mark += Hex(byte >> 4);
      mark += Hex(byte);
    }
    mark += ";" + std::to_string(frame_.cursorColumn) + ";" + std::to_string(frame_.cursorRow);
    mark += kMarkEnd;
    // Written before the inner ReadKey blocks; otherwise the parent would wait for a mark while
    // the child waits for a key.
    WriteAll(STDOUT_FILENO, mark);
    return inner_.ReadKey();
  }
  TimeOfDay Now() override { return inner_.Now(); }
  void Restore() override { inner_.Restore(); }

 private:
  Terminal& inner_;
  ScreenFrame frame_;
  ScreenBytes cells_{};
};

bool ParseMark(const std::string& body, ShownScreen& screen) {
  // The shortest tail after the hex digits is ";1;1", hence the 4.
  if (body.size() < 2 * screen.cells.size() + 4) return false;
  for (std::size_t i = 0; i < screen.cells.size(); ++i)
    screen.cells[i] = static_cast<std::uint8_t>(Unhex(body[2 * i]) << 4 | Unhex(body[2 * i + 1]));
  std::istringstream rest(body.substr(2 * screen.cells.size()));
  char separator = 0;
  rest >> separator >> screen.cursorColumn >> separator >> screen.cursorRow;
  return static_cast<bool>(rest);
}

}  // namespace

int GameChildMain() {
  std::string problem;
  const std::unique_ptr<NcursesTerminal> terminal = NcursesTerminal::Open(problem);
  if (!terminal) {
    std::fprintf(stderr, "krenot-figures: %s\n", problem.c_str());
    return 2;
  }
  // Holds a reference to the terminal, which therefore has to outlive it.
  MarkingTerminal marking(*terminal);
  GameOptions options;
  options.seed = 0;
  const SessionResult result = PlaySession(marking, options);
  int status = result.status;
  if (result.ending == SessionResult::Ending::kFatal)
    status = ReportFatalError(*terminal, FatalError(result.message, result.status), stderr);
  terminal->Restore();
  return status;
}

PtyGame::PtyGame(const std::string& program) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  // Taken before the fork, so a start-up time measured from it includes starting the process and
  // loading the program.
  started_ = std::chrono::steady_clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    // LC_ALL would override LANG, and ESCDELAY would change how long ncurses waits after an Esc;
    // neither may leak in from the caller's environment.
    unsetenv("LC_ALL");
    unsetenv("ESCDELAY");
    execl(program.c_str(), program.c_str(), "--game-child", static_cast<char*>(nullptr));
    _exit(127);
  }
}

PtyGame::~PtyGame() {
  // The test matters: kill with -1, the value when no child was started, would signal every
  // process the user may signal. The waitpid keeps the ended child from staying a zombie.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

// pending_ holds bytes not yet judged, counted_ those known to lie before the next mark. Both
// outlive a call, so a mark split between two reads, or bytes arriving after one, are not lost.
bool PtyGame::NextWait(Wait& wait, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Everything before a complete mark belongs to the frame it marks.
    const std::size_t start = pending_.find(kMarkStart);
    if (start != std::string::npos) {
      const std::size_t end = pending_.find(kMarkEnd, start);
      if (end != std::string::npos) {
        wait.sent = counted_ + pending_.substr(0, start);
        wait.bytes = wait.sent.size();
        wait.at = std::chrono::steady_clock::now();
        const bool parsed =
            ParseMark(pending_.substr(start + kMarkStart.size(), end - start - kMarkStart.size()),
                      wait.screen);
        pending_.erase(0, end + 1);
        counted_.clear();
        return parsed;
      }
    } else {
      // No mark begins here: keep only what could be the start of one.
      const std::size_t keep = std::min(pending_.size(), kMarkStart.size());
      counted_ += pending_.substr(0, pending_.size() - keep);
      pending_.erase(0, pending_.size() - keep);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{master_, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, where the deadline decides.
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // the game has ended
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

// A name not in the table is sent as it stands, so "q" types a q.
void PtyGame::Send(const std::string& key) {
  static const std::map<std::string, std::string> kSequences = {
      {"Right", "\x1bOC"}, {"Left", "\x1bOD"}, {"Up", "\x1bOA"}, {"Down", "\x1bOB"},
      {"Enter", "\r"},     {"Esc", "\x1b"},    {"Space", " "},   {"End", "\x1bOF"},
  };
  const auto it = kSequences.find(key);
  WriteAll(master_, it != kSequences.end() ? it->second : key);
}

double CpuMilliseconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command name, which may hold blanks, start after its closing ')'.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int n = 3; fields >> field; ++n) {
    if (n == 14 || n == 15) ticks += std::atof(field.c_str());
    if (n == 15) break;
  }
  return 1000.0 * ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}
