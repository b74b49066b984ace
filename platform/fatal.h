#pragma once

#include <stdexcept>
#include <string>

// The one fatal path: thrown from wherever the game cannot go on (an unreadable data file) and
// caught only by the program's entry, which restores the terminal, prints the message and exits.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& message, int status = 1)
      : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

[[noreturn]] void Fatal(const std::string& message, int status = 1);

// Leaves the game at once with this status and no message, along the same path: the trainee
// asked to leave while the game could not be shown.
[[noreturn]] void LeaveAtOnce(int status);
