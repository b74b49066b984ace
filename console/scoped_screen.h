#pragma once

#include <exception>

#include "console/text_window.h"

// Saves the screen now and restores it when the scope is left, so a dialog gives back what lay
// under it on every path. A scope left by an exception (a replay script that ran out) keeps the
// screen as it was at that moment: the console is then inspected, not played on.
class ScopedScreen {
 public:
  ScopedScreen() : exceptions_(std::uncaught_exceptions()) { SaveScreen(); }
  ~ScopedScreen() {
    if (std::uncaught_exceptions() == exceptions_) RestoreScreen();
  }
  ScopedScreen(const ScopedScreen&) = delete;
  ScopedScreen& operator=(const ScopedScreen&) = delete;

 private:
  int exceptions_;
};
