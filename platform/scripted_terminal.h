#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/key_script.h"
#include "platform/terminal.h"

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
  // The steps still held: a repeat is one however many keys it has left.
  std::size_t StepsHeld() const { return steps_.size(); }

  // The screen as last presented.
  const ScreenBytes& Screen() const { return screen_; }
  int Columns() const { return columns_; }
  int CursorColumn() const { return cursorColumn_; }
  int CursorRow() const { return cursorRow_; }
  // What the game waited for at the last frame: at the end of the script, what it waits for.
  KeyWait Wait() const { return wait_; }
  int Presents() const { return presents_; }

 private:
  std::deque<ScriptStep> steps_;
  TimeOfDay now_;
  Hook hook_;
  ScreenBytes screen_{};
  int columns_ = 80;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  KeyWait wait_ = KeyWait::kBusy;
  int presents_ = 0;
};
