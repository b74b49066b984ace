/*
 * Keeps step_ on a key step that still has keys to give, or past the end, so ReadKey can index
 * steps_ without searching.
 */
#include "platform/resuming_terminal.h"

void ResumingTerminal::SkipEmptySteps() {
  while (step_ < steps_.size() &&
         (steps_[step_].kind != ScriptStep::Kind::Key || given_ >= steps_[step_].count)) {
    ++step_;
    given_ = 0;
  }
}

KeyPress ResumingTerminal::ReadKey() {
  if (Resumed()) return inner_.ReadKey();
  const std::size_t step = step_;
  const KeyPress key = steps_[step].key;
  ++given_;
  SkipEmptySteps();
  // The saved index is passed because SkipEmptySteps may already have moved step_ on.
  if (fed_) fed_(step, key);
  return key;
}
