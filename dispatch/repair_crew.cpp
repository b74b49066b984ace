#include "dispatch/repair_crew.h"

// Not built yet.
void DispatchRepairCrew() {}
