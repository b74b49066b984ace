/*
 * Moves the clock's minute and keeps the mark by which a closing menu knows whether time was
 * charged.
 */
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
  ChargeIdleMenu(World.timeCharged != 0);
}

void ChargeIdleMenu(bool visitCharged) {
  if (!visitCharged) World.clock.minute += kIdleMenuCost;
}
