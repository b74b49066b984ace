#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/key_script.h"
#include "platform/terminal.h"

// A recorded session played again on the way to a real terminal: the recorded keys are given to
// the game first, without a frame reaching the terminal, then the terminal's own. The frame the
// game presents once the recorded keys are used up is the first the terminal shows, so the
// trainee sees the session where it stood and nothing of the way there.
class ResumingTerminal : public Terminal {
 public:
  // Told of each recorded key as it is given, with its step's index among the steps.
  using Fed = std::function<void(std::size_t step, const KeyPress& key)>;

  // Steps other than keys are passed over.
  ResumingTerminal(Terminal& inner, std::vector<ScriptStep> steps, Fed fed = {})
      : inner_(inner), steps_(std::move(steps)), fed_(std::move(fed)) {
    SkipEmptySteps();
  }

  void Present(const ScreenFrame& frame) override {
    if (Resumed()) inner_.Present(frame);
  }
  KeyPress ReadKey() override;
  TimeOfDay Now() override { return inner_.Now(); }
  void Restore() override { inner_.Restore(); }

  // Whether the recorded keys are used up and the terminal has the game.
  bool Resumed() const { return step_ >= steps_.size(); }

 private:
  void SkipEmptySteps();

  Terminal& inner_;
  std::vector<ScriptStep> steps_;
  Fed fed_;
  std::size_t step_ = 0;
  // Keys of the current step given so far.
  std::uint32_t given_ = 0;
};
