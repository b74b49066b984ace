#include "run/time_charging.h"

#include "world/world_state.h"

void ClearTimeCharged() {
  World.timeCharged = 0;
}

void ChargeTime(int minutes) {
  World.clock.minute += minutes;
  World.timeCharged = 1;
}

void ChargeIdleMenu() {
  if (World.timeCharged == 0) World.clock.minute += kIdleMenuCost;
}
