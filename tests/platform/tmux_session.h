#pragma once

#include <functional>
#include <string>
#include <vector>

// One cell of a tmux pane as captured with its colours: palette numbers 0..255, -1 for the
// terminal's default colour.
struct PaneCell {
  std::string glyph;  // UTF-8
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool operator==(const PaneCell&) const = default;
};

// A private tmux server (its own socket, no configuration) with one pane running a command in an
// empty temporary folder, with an empty HOME of its own, TERM=xterm-256color and LANG=C.UTF-8.
// The pane stays after the command ends, so its last screen and the terminal's state can be read.
// The exit status is taken through a small shell around the command: tmux itself loses it now and
// then (it stops catching SIGCHLD while it updates utmp).
class TmuxSession {
 public:
  static bool Available();

  // kMainScreenOnly: the pane ignores the switch to the alternate screen, so whatever the command
  // ever drew stays in the pane or its history after it ends.
  enum class Screens { kAlternateAllowed, kMainScreenOnly };

  TmuxSession(const std::string& command, int width, int height,
              Screens screens = Screens::kAlternateAllowed);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // A tmux format such as "#{cursor_x}" for the pane.
  std::string Format(const std::string& format) const;
  std::vector<std::string> Lines() const;
  // The lines scrolled off the top as well, each line the terminal wrapped joined up again.
  std::vector<std::string> LinesWithHistory() const;
  std::vector<std::vector<PaneCell>> Cells() const;
  // Key names as send-keys takes them ("End", "Escape", "C-c"), or literal text.
  void Keys(const std::string& names) const;
  void Type(const std::string& text) const;
  void Resize(int width, int height) const;

  bool Ended() const { return ExitStatus() >= 0; }
  // The command's exit status (128 + n when signal n ended it), or -1 while it runs.
  int ExitStatus() const;
  bool AlternateScreen() const { return Format("#{alternate_on}") == "1"; }
  bool CursorVisible() const { return Format("#{cursor_flag}") == "1"; }
  // Whether the keypad sends application sequences (curses asks for that; a shell does not).
  bool KeypadApplicationMode() const {
    return Format("#{keypad_cursor_flag}#{keypad_flag}") != "00";
  }
  // The pane's tty modes (stty -g) just before the command started and just after it ended.
  std::string TerminalModesBefore() const;
  std::string TerminalModesAfter() const;

  // The command's current folder and its HOME, both empty at the start.
  std::string Folder() const { return root_ + "/cwd"; }
  std::string Home() const { return root_ + "/home"; }
  // The process of the command itself (the shell around it is the pane's).
  int CommandPid() const;

  // Polls until done() holds, for at most a generous deadline; false when it never did.
  static bool WaitUntil(const std::function<bool()>& done, double seconds = 30);

 private:
  std::string Run(const std::string& arguments) const;

  std::string socket_;
  std::string root_;
};

// Parses capture-pane -e output: SGR colour codes and UTF-8 glyphs, one cell per character.
std::vector<std::vector<PaneCell>> ParseCapturedCells(const std::string& captured);

// A line of the pane as text.
std::string CellText(const std::vector<PaneCell>& row, std::size_t from, std::size_t count);
