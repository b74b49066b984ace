#include "world/daily_update.h"

void DailyUpdate() {}
