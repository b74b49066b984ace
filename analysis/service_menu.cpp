#include "analysis/service_menu.h"

#include "analysis/programs.h"

// Not built yet.
void ServiceMenu() {}
