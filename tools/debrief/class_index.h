#pragma once

#include <string>
#include <vector>

#include "tools/debrief/class_folder.h"
#include "tools/debrief/class_scenarios.h"

// The index of a class's folder of pages: its trainees by scenario, each scenario's table of
// the day's grades beside those of the default answers with the class's means, and for a
// scenario that several played the items' points, the exercise's expectations and the day's
// events with how many caught each; then the recordings that are damaged or could not be
// replayed, with their errors, and the files skipped. Each name links to the trainee's page.
std::string ClassIndex(const std::string& className, const std::vector<ClassTrainee>& trainees,
                       const std::vector<Scenario>& scenarios,
                       const std::vector<ClassFile>& skipped);

// The file name of the index in the folder.
inline constexpr const char* kClassIndexName = "index.html";
