#pragma once

#include <string>
#include <vector>

#include "tools/debrief/session_debrief.h"

// One trainee's recording of a class: replayed, or the reason it could not be.
struct ClassMember {
  std::string name;
  std::string file;
  bool replayed = false;
  std::string error;
  SessionDebrief session;
};

// The page of a class: the trainees' points day by day with the class's means and full marks,
// for trainees on one seed the day's events and how many caught each, the recordings that could
// not be replayed with their errors, and every trainee's own debrief below, linked by name.
std::string ClassPage(const std::vector<ClassMember>& members, const std::string& folder);
