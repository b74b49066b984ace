/*
 * Plays a queue of script steps as key input and keeps a copy of the last presented frame. ReadKey
 * consumes steps from the front while AddKeys appends at the back.
 */
#include "platform/scripted_terminal.h"

ScriptedTerminal::ScriptedTerminal(std::vector<ScriptStep> steps, TimeOfDay now)
    : steps_(steps.begin(), steps.end()), now_(now) {}

void ScriptedTerminal::Present(const ScreenFrame& frame) {
  screen_ = *frame.bytes;
  columns_ = frame.columns;
  cursorColumn_ = frame.cursorColumn;
  cursorRow_ = frame.cursorRow;
  wait_ = frame.wait;
  ++presents_;
}

KeyPress ScriptedTerminal::ReadKey() {
  while (!steps_.empty() &&
         (steps_.front().kind != ScriptStep::Kind::Key || steps_.front().count == 0)) {
    const ScriptStep::Kind kind = steps_.front().kind;
    // The step leaves the queue before the hook runs, so a hook that adds or counts steps sees the
    // queue without it.
    steps_.pop_front();
    if (hook_ && kind != ScriptStep::Kind::Key) hook_(kind);
  }
  if (steps_.empty()) throw ScriptEnded();
  // A repeat gives its keys one at a time and goes when it has none left.
  ScriptStep& front = steps_.front();
  const KeyPress key = front.key;
  // Zero counts were dropped by the loop above, so the decrement cannot wrap; key is a copy
  // because pop_front destroys front.
  if (--front.count == 0) steps_.pop_front();
  return key;
}

void ScriptedTerminal::AddKeys(const std::vector<KeyPress>& keys) {
  for (const KeyPress& key : keys) steps_.push_back(ScriptStep{ScriptStep::Kind::Key, key});
}

std::size_t ScriptedTerminal::KeysLeft() const {
  std::size_t n = 0;
  for (const ScriptStep& step : steps_) n += step.kind == ScriptStep::Kind::Key ? step.count : 0;
  return n;
}
