#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "tools/figures/least_bytes.h"

// The game on the ncursesw backend inside a pseudo-terminal of 80x25, played key by key from
// here. The game runs in a child process (this program again, with GameChildMain), which marks
// each moment it waits for a key with a private escape sequence holding the frame it asked to
// show; the bytes before a mark are what the backend sent for that frame.
class PtyGame {
 public:
  struct Wait {
    std::size_t bytes = 0;  // sent to the terminal since the previous wait, marks left out
    std::string sent;       // those bytes
    ShownScreen screen;
    std::chrono::steady_clock::time_point at;
  };

  // Starts `program --game-child` with TERM=xterm-256color and LANG=C.UTF-8.
  explicit PtyGame(const std::string& program);
  ~PtyGame();
  PtyGame(const PtyGame&) = delete;
  PtyGame& operator=(const PtyGame&) = delete;

  std::chrono::steady_clock::time_point started() const { return started_; }
  pid_t pid() const { return pid_; }

  // Waits until the game waits for a key; false when it ended or took too long.
  bool NextWait(Wait& wait, double seconds = 20);
  // Sends a key as an xterm in application keypad mode does: "Right", "Enter", "Space", "Esc".
  void Send(const std::string& key);

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::chrono::steady_clock::time_point started_;
  std::string pending_;
  std::string counted_;
};

// The child's side: the game on the real terminal, marking every wait. Returns the exit status.
int GameChildMain();

// CPU time (user + system) the process has used so far, in milliseconds.
double CpuMilliseconds(pid_t pid);
