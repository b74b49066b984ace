#pragma once

#include <string>

// The figures of a class's debrief: the time krenot-debrief takes over 30 trainees of 30 days on
// every core and on two, and the size of the index, the grades and the whole folder for 1,000
// trainees of 10 days, with the largest process's peak memory beside each. The recordings are
// written from one fixed script into a temporary folder; debrief is the program's path.
void ClassFigures(const std::string& debrief);
