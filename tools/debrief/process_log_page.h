#pragma once

#include <string>

#include "tools/debrief/process_log.h"
#include "tools/debrief/session_debrief.h"

// The day's process log in the debrief page: each main-menu action with every step under it,
// what the trainee was shown, and marks for refusals, repeats and moved timetables.
std::string ProcessLogSection(const DayDebrief& day);

// The truth behind an answer to "Нет ли повышенного выброса": the multiplier written so that its
// side of 1 and of 2 shows, and its class as the answer is drawn from it: "×1.003, выше ПДВ".
std::string EmissionTruth(Real multiplier);
