#pragma once

#include <string>

#include "tools/debrief/class_summary.h"

// One trainee of a class, as its worker debriefs it: the recording replayed (a damaged one up to
// its first bad line), its page written into the class's folder, and the summary for the index.
struct TraineeJob {
  std::string recording;  // its path
  std::string name;       // on the pages
  std::string page;       // the path its page is written to
  std::string className;  // the class's folder as the index names it, for the way back
};

TraineeSummary DebriefTrainee(const TraineeJob& job);
