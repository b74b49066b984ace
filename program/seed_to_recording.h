#pragma once

#include <cstdint>

#include "frame/game.h"
#include "platform/recording_terminal.h"

// Hands the seed start-up chose to a session's recording, whose first line names it.
class SeedToRecording : public GameWatcher {
 public:
  explicit SeedToRecording(SessionRecording& recording) : recording_(recording) {}
  void SeedChosen(std::int32_t seed) override { recording_.Seed(seed); }

 private:
  SessionRecording& recording_;
};
