#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The truth the player shows beside the screen, read off the world when an action starts, in
// short lines of the page's words: each station's real state, the enterprises emitting above
// their passport (an accident or not), where the labs and the crew are, and the rain. It is
// stored per action, not recomputed in the page: the page holds no world to compute it from.
struct ActionTruth {
  std::int32_t minute = 0;
  std::vector<std::string> stations;   // one line per station, 1..4
  std::vector<std::string> emissions;  // one line per enterprise above its passport emission
  std::vector<std::string> labs;       // one line per lab, 1..2
  std::string crew;
  std::string rain;
  bool operator==(const ActionTruth&) const = default;
};

// The truth of the world now in World at the minute of its clock. Reads only.
ActionTruth ReadActionTruth();
