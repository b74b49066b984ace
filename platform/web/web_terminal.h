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
  WebTerminal();
  ~WebTerminal() override;
  WebTerminal(const WebTerminal&) = delete;
  WebTerminal& operator=(const WebTerminal&) = delete;

  void Present(const ScreenFrame& frame) override;
  KeyPress ReadKey() override;
  TimeOfDay Now() override;

  // The scenario, once start-up has chosen it; -1 before.
  void SetSeed(std::int32_t seed);
  std::int32_t Seed() const { return seed_; }
  // The seed line, then one token a line for every key read so far (the keys of the title pages,
  // read before the seed is chosen, included); empty before the seed is known.
  const std::string& Recording();

 private:
  std::int32_t seed_ = -1;
  std::string keys_;
  std::string recording_;
};

// Tells the page that the game has ended with this status, or cannot go on (message non-empty).
void ShowGameOver(int status, const std::string& message);
