#include "analysis/programs.h"

// Not built yet.
void FieldFromEmissions() {}
