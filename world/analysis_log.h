#pragma once

#include "world/world_state.h"

// Which entries of the day's analysis log are emission analyses that ran. The archive lists only
// these, and anything else that asks whether an enterprise's emission was analysed asks here.

// An entry is an analysis when its enterprise has been told that the lab was coming, and the lab
// was sent after the call or was still on this task when it came (on its way, there, or back with
// the enterprise still its source). A lab given another task before the call never worked there.
bool IsAnalysis(const AnalysisEntry& entry);

// To be called as enterprise s is told for the first time that day, before any timetable moves:
// marks the entries of s whose lab has since been given another task as lapsed.
void LapseAnalysesLeftBehind(int s);
