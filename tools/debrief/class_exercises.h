#pragma once

#include <string>
#include <vector>

#include "tools/debrief/class_scenarios.h"

// For the scenario of an exercise: how many of its trainees met each expectation, and each
// trainee's points by expectation; empty for a plain seed. Names are given as links[trainee].
std::string ExerciseTables(const Scenario& scenario, const std::vector<ClassTrainee>& trainees,
                           const std::vector<std::string>& links);
