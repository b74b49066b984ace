#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/debrief/day_truth.h"

// A lab out on a task, at the point or enterprise it was sent to.
struct LabPlace {
  int lab = 0;
  int x = 0;
  int y = 0;
  bool operator==(const LabPlace&) const = default;
};

// The truth the player shows beside the screen, read off the world when an action starts, in
// short lines of the page's words: each station's real state, the enterprises emitting above
// their passport (an accident or not), where the labs and the crew are, and the rain; and the
// maps of the true concentrations at that minute. It is stored per action, not recomputed in the
// page: the page holds no world to compute it from.
struct ActionTruth {
  std::int32_t minute = 0;
  std::vector<std::string> stations;   // one line per station, 1..4
  std::vector<std::string> emissions;  // one line per enterprise above its passport emission
  std::vector<std::string> labs;       // one line per lab, 1..2
  std::string crew;
  std::string rain;
  std::vector<LabPlace> places;
  // Each ingredient's classes over the city, with the emissions running at the minute.
  OneBased<IngredientMap, kIngredientCount> maps;
  bool operator==(const ActionTruth&) const = default;
};

// The truth of the world now in World at the minute of its clock. The maps take the minute's
// weather; the weather is put back as it was found, so the game plays on unchanged.
ActionTruth ReadActionTruth();
