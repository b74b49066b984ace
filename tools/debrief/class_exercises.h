#pragma once

#include <string>
#include <vector>

#include "tools/debrief/class_page.h"

// A class's recordings grouped by the exercise they played: for each member its group, 0 for
// none (or a recording that did not replay), 1 and on for each exercise in the order first met.
// Two recordings share a group when their exercises are the same in every value.
struct ExerciseGroups {
  std::vector<int> of;                    // by member
  std::vector<const Exercise*> exercise;  // by group; [0] is none
};
ExerciseGroups GroupByExercise(const std::vector<ClassMember>& members);

// For each exercise, how many of its trainees met each expectation and each trainee's points;
// empty when nobody played one. Names link to the trainees' sections by link(member).
std::string ClassExercises(const std::vector<ClassMember>& members, const ExerciseGroups& groups,
                           const std::vector<std::string>& links);
