#pragma once

#include <string>

#include "tools/debrief/session_debrief.h"

// The session player's section of a debrief page: the trainee's screen for every key with its
// controls, the truth beside it, a timeline per day, the screen as text for screen readers, and
// the scripts and the font inline, so that the page still opens from disk alone. Empty for a
// session that showed no screen.
std::string PlayerSection(const SessionDebrief& session);
