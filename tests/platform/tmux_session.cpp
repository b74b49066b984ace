/*
 * Runs a program in a tmux pane by calling the tmux command line through the shell. Each session
 * has its own server socket and temporary folder, where a wrapper around the command leaves the
 * terminal modes and the exit status as files. Some methods send keys, text or a new size, and
 * others ask what the pane shows; a capture with colours is parsed into cells. None of them waits
 * for the program to react, so callers poll with WaitUntil. The destructor stops the server before
 * it deletes the folder.
 */
#include "tests/platform/tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Inside single quotes the shell takes everything literally except the quote itself, so that one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Only the output comes back. The command's status is dropped, and a pipe that cannot be opened
// looks like a command that printed nothing.
std::string Shell(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Chomp(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// One SGR sequence's parameters applied to the current cell style.
void ApplySgr(const std::string& parameters, PaneCell& style) {
  // The style carries over from earlier sequences, so only what the codes name is changed: 1;31
  // sets bold and foreground 1 and leaves the background alone.
  std::vector<int> codes;
  std::stringstream in(parameters);
  std::string part;
  while (std::getline(in, part, ';')) codes.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
  // A sequence without parameters is a reset, the same as 0.
  if (codes.empty()) codes.push_back(0);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int c = codes[i];
    if (c == 0) {
      style = PaneCell{};
    } else if (c == 1) {
      style.bold = true;
    } else if (c == 22) {
      style.bold = false;
    } else if (c == 5) {
      style.blink = true;
    } else if (c == 25) {
      style.blink = false;
    } else if (c >= 30 && c <= 37) {
      style.foreground = c - 30;
    } else if (c >= 90 && c <= 97) {
      // Bright colours follow the eight plain ones, so 91 gives 91 - 90 + 8 = 9, the same
      // numbering as in 38;5;9.
      style.foreground = c - 90 + 8;
    } else if (c == 39) {
      style.foreground = -1;
    } else if (c >= 40 && c <= 47) {
      style.background = c - 40;
    } else if (c >= 100 && c <= 107) {
      style.background = c - 100 + 8;
    } else if (c == 49) {
      style.background = -1;
    } else if ((c == 38 || c == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      (c == 38 ? style.foreground : style.background) = codes[i + 2];
      // Steps over the 5 and the colour number, which would otherwise count as codes of their own:
      // in 38;5;1 they would turn on blinking and bold.
      i += 2;
    }
  }
}

}  // namespace

bool TmuxSession::Available() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

TmuxSession::TmuxSession(const std::string& command, int width, int height, Screens screens) {
  // Together with the process id this keeps socket names apart, both between sessions of one test
  // program and between test programs running at once.
  static std::atomic<int> count{0};
  socket_ = "krenot-test-" + std::to_string(getpid()) + "-" + std::to_string(count++);
  char folder[] = "/tmp/krenot-tmux-XXXXXX";
  // mkdtemp writes the name it chose into the array, so this cannot be a string literal. An empty
  // root_ marks failure and keeps the destructor from deleting anything.
  root_ = mkdtemp(folder) != nullptr ? folder : "";
  std::error_code ignored;
  std::filesystem::create_directory(Folder(), ignored);
  std::filesystem::create_directory(Home(), ignored);
  // The server and the program take their environment from here.
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  // LC_ALL and LC_CTYPE take precedence over LANG and could undo the UTF-8 set there.
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  unsetenv("TMUX");
  unsetenv("ESCDELAY");
  // The shell outlives the command to write down the terminal's modes after it and its status
  // (the status last, so that an ended command has everything written), then keeps the pane
  // alive: a dead pane no longer tells whether the cursor is shown. It catches (not ignores)
  // the signals that reach the whole foreground group, so the command still gets them with
  // their defaults.
  const std::string wrapped = "export HOME=" + Quote(Home()) + "; trap : INT QUIT; stty -g > " +
                              Quote(root_ + "/stty-before") + "; " + command +
                              "; status=$?; stty -g > " + Quote(root_ + "/stty-after") +
                              "; echo $status > " + Quote(root_ + "/exit-status") +
                              "; exec sleep 3600";
  const std::string alternate =
      screens == Screens::kMainScreenOnly ? "\\; set -g alternate-screen off " : "";
  // The options go before new-session in the same call, so they are in force when the pane is
  // created. The escaped semicolons reach tmux, which splits its commands there, instead of ending
  // the shell command.
  Run("start-server \\; set -g default-terminal xterm-256color \\; set -g remain-on-exit on " +
      alternate + "\\; new-session -d -s pane -c " + Quote(Folder()) + " -x " +
      std::to_string(width) + " -y " + std::to_string(height) + " " + Quote(wrapped));
}

TmuxSession::~TmuxSession() {
  Run("kill-server");
  if (!root_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
}

std::string TmuxSession::Run(const std::string& arguments) const {
  // The user's own tmux configuration is kept out with -f /dev/null. Errors are discarded, so a
  // failed call returns an empty string.
  return Shell("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null");
}

std::string TmuxSession::Format(const std::string& format) const {
  return Chomp(Run("display-message -p -t pane " + Quote(format)));
}

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> TmuxSession::Lines() const {
  return SplitLines(Run("capture-pane -p -N -t pane"));
}

std::vector<std::string> TmuxSession::LinesWithHistory() const {
  // With -S - the capture starts at the beginning of the history, and -J joins lines that tmux
  // wrapped.
  return SplitLines(Run("capture-pane -p -J -S - -t pane"));
}

std::vector<std::vector<PaneCell>> TmuxSession::Cells() const {
  return ParseCapturedCells(Run("capture-pane -p -e -N -t pane"));
}

void TmuxSession::Keys(const std::string& names) const {
  // The names are not quoted, so one call can send several keys separated by spaces; characters
  // special to the shell need quoting by the caller.
  Run("send-keys -t pane " + names);
}

void TmuxSession::Type(const std::string& text) const {
  // With -l the text is typed as it stands, so "Enter" is five letters and not the key.
  Run("send-keys -t pane -l " + Quote(text));
}

void TmuxSession::Resize(int width, int height) const {
  Run("resize-window -t pane -x " + std::to_string(width) + " -y " + std::to_string(height));
}

std::string TmuxSession::TerminalModesBefore() const {
  return Chomp(ReadText(root_ + "/stty-before"));
}

std::string TmuxSession::TerminalModesAfter() const {
  return Chomp(ReadText(root_ + "/stty-after"));
}

int TmuxSession::ExitStatus() const {
  std::ifstream in(root_ + "/exit-status");
  // Gives -1 while the file is absent or still empty, so it can be asked before the command has
  // ended.
  int status = -1;
  if (!(in >> status)) return -1;
  return status;
}

int TmuxSession::CommandPid() const {
  // The pane's process is the wrapping shell, so the command is looked up as its first child
  // through Linux's /proc. Without a child the result is 0, which must not be passed to kill,
  // where it means the whole process group.
  const std::string shell = Format("#{pane_pid}");
  std::ifstream in("/proc/" + shell + "/task/" + shell + "/children");
  int pid = 0;
  in >> pid;
  return pid;
}

bool TmuxSession::WaitUntil(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the clock, so it gets at least one try even with no time
  // allowed, and another after each sleep.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::vector<std::vector<PaneCell>> ParseCapturedCells(const std::string& captured) {
  // One row is open from the start and each line break opens another, so "a\nb\n" ends with an
  // empty third row, which is dropped at the end. Blank rows before it stay, and an empty capture
  // gives no rows.
  std::vector<std::vector<PaneCell>> rows(1);
  PaneCell style;
  for (std::size_t i = 0; i < captured.size();) {
    const auto byte = static_cast<unsigned char>(captured[i]);
    if (byte == '\n') {
      rows.emplace_back();
      ++i;
    } else if (byte == 0x1B) {
      // For ESC[31m the search stops at the m, and the parameters between are "31". Sequences with
      // another final byte are skipped without effect.
      std::size_t end = i + 1;
      if (end < captured.size() && captured[end] == '[') {
        ++end;
        while (end < captured.size() && (captured[end] < 0x40 || captured[end] > 0x7E)) ++end;
        if (end < captured.size() && captured[end] == 'm')
          ApplySgr(captured.substr(i + 2, end - i - 2), style);
      }
      i = end + 1;
    } else {
      // The first byte tells the length of a UTF-8 character. The bytes after it are not checked,
      // so the capture is taken to be well formed.
      const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
      PaneCell cell = style;
      cell.glyph = captured.substr(i, length);
      rows.back().push_back(cell);
      i += length;
    }
  }
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

std::string CellText(const std::vector<PaneCell>& row, std::size_t from, std::size_t count) {
  std::string text;
  // Positions count cells, not bytes, and a row that ends early gives a shorter text.
  for (std::size_t i = from; i < from + count && i < row.size(); ++i) text += row[i].glyph;
  return text;
}
