#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal.h"

// The game in a web page: each frame is handed to the page's script, which draws the cells; a key
// read suspends the game (Asyncify) until the page's keydown handler hands over a key, so nothing
// runs while the trainee thinks. Every key read is kept as a key script, the session so far, for
// the page's download button. There is one at a time: the page has one screen.
class WebTerminal : public Terminal {
 public:
  // seed names the scenario on the recording's first line.
  explicit WebTerminal(std::int32_t seed);
  ~WebTerminal() override;
  WebTerminal(const WebTerminal&) = delete;
  WebTerminal& operator=(const WebTerminal&) = delete;

  void Present(const ScreenFrame& frame) override;
  KeyPress ReadKey() override;
  TimeOfDay Now() override;

  std::int32_t Seed() const { return seed_; }
  // The seed line, then one token a line for every key read so far.
  const std::string& Recording() const { return recording_; }

 private:
  std::int32_t seed_;
  std::string recording_;
};

// The browser's local time of day, as the game's clock reads it.
TimeOfDay BrowserTimeOfDay();

// Tells the page that the game has ended with this status, or cannot go on (message non-empty).
void ShowGameOver(int status, const std::string& message);
