#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/terminal.h"

// One step of a key script: a key, or a request to print the screen or the world state.
struct ScriptStep {
  enum class Kind { Key, Snap, State };
  Kind kind = Kind::Key;
  KeyPress key;
};

// Thrown when the game waits for a key and the script has none left.
class ScriptEnded : public std::exception {
 public:
  const char* what() const noexcept override { return "key script ended"; }
};

// Keys from a script, the screen kept in memory: the headless game of tests and replays.
class ScriptedTerminal : public Terminal {
 public:
  using Hook = std::function<void(ScriptStep::Kind)>;

  explicit ScriptedTerminal(std::vector<ScriptStep> steps = {}, TimeOfDay now = {});

  void Present(const ScreenFrame& frame) override;
  KeyPress ReadKey() override;
  TimeOfDay Now() override { return now_; }
  void SetNow(TimeOfDay now) { now_ = now; }

  // Called for each snap and state step when the game next waits for a key.
  void SetHook(Hook hook) { hook_ = std::move(hook); }
  void Add(const ScriptStep& step) { steps_.push_back(step); }
  void AddKeys(const std::vector<KeyPress>& keys);
  std::size_t KeysLeft() const;

  // The screen as last presented.
  const ScreenBytes& Screen() const { return screen_; }
  int Columns() const { return columns_; }
  int CursorColumn() const { return cursorColumn_; }
  int CursorRow() const { return cursorRow_; }
  int Presents() const { return presents_; }

 private:
  std::deque<ScriptStep> steps_;
  TimeOfDay now_;
  Hook hook_;
  ScreenBytes screen_{};
  int columns_ = 80;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  int presents_ = 0;
};

// Parses a key script. Tokens are separated by white space and '#' starts a comment. Named keys
// Enter Esc Bksp Tab Space Up Down Left Right Home End PgUp PgDn Del Ins; any other printable
// ASCII character stands for itself; Code:N is the ordinary key of code N (1..255) and Ext:N the
// extended key of code N; "text" types its characters; KEY*N repeats a key; snap and
// state print the screen and the world state. On a bad token, error names it and its line.
bool ParseKeyScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);
