#pragma once

#include <cstdio>

#include "platform/fatal.h"
#include "platform/terminal.h"

// The end of the fatal path: the terminal is given back first, so the line "krenot: <message>"
// lands on the user's own screen; returns the status to exit with.
int ReportFatalError(Terminal& terminal, const FatalError& error, std::FILE* out);
