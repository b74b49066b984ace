#pragma once

#include <string>
#include <vector>

#include "exercise/exercise.h"
#include "tools/exercise/exercise_timeline.h"
#include "tools/exercise/exercise_warnings.h"

// What `krenot-exercise check` prints: the exercise's header line, its days one by one with every
// hidden event marked [file] or [seed], its expectations and the warnings. The same exercise
// prints the same text.
std::string CheckText(const Exercise& exercise, const std::string& file,
                      const std::vector<TimelineDay>& days,
                      const std::vector<ExerciseWarning>& warnings);

// One expectation as the text names it: "analysis at enterprise 7 by day 1 13:00, 10 points".
std::string ExpectationLine(const ExerciseExpectation& expectation);
