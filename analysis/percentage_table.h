#pragma once

#include "analysis/field_tables.h"

// The trainee retypes, source by source, the percentage of its passport emission (100 for every
// source at the start); the table closes on Esc. Each percentage is rounded to a whole number
// and taken as it stands: 0 switches a source off, 200 doubles it.
EmissionScale AskEmissionPercentages();
