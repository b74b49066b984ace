#pragma once

#include <string>

#include "platform/terminal.h"

class SessionRecording;

// The game in a web page: each frame is handed to the page's script, which draws the cells; a key
// read suspends the game (Asyncify) until the page's keydown handler hands over a key, so nothing
// runs while the trainee thinks. The page's download button offers the session's recording, kept
// in memory by the recorder the terminal game writes its file with; the page's help line under the
// screen says what the game waits for. There is one at a time: the page has one screen.
class WebTerminal : public Terminal {
 public:
  // The recording outlives the terminal: the page still downloads it after the game has ended.
  explicit WebTerminal(const SessionRecording& recording);
  ~WebTerminal() override;
  WebTerminal(const WebTerminal&) = delete;
  WebTerminal& operator=(const WebTerminal&) = delete;

  void Present(const ScreenFrame& frame) override;
  KeyPress ReadKey() override;
  TimeOfDay Now() override;

  const SessionRecording& recording() const { return recording_; }
  // What the game waited for at the last frame, for the page's help line.
  KeyWait wait() const { return wait_; }

 private:
  const SessionRecording& recording_;
  KeyWait wait_ = KeyWait::kBusy;
};

// Tells the page that the game has ended with this status, or cannot go on (message non-empty).
void ShowGameOver(int status, const std::string& message);
