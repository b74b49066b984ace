/*
 * Answers, from the times kept in World, what is working or free at a given minute.
 */
#include "world/predicates.h"

#include "world/world_state.h"

bool StationWorking(int s, std::int32_t t) {
  return StationWorks(World.stations[s], t);
}

bool StationWorks(const ControlStation& station, std::int32_t t) {
  return (station.workFrom <= t && t < station.failAt) || t >= station.repairedAt;
}

int RegimePeriod(int i, std::int32_t t) {
  // Each bound belongs to the earlier period; a change at 420 leaves no period 2, one at 1140 no
  // period 3.
  if (t <= kDayStartMinute) return 1;
  if (t <= World.sources[i].regimeChangeAt) return 2;
  if (t <= kEveningMinute) return 3;
  return 4;
}

bool LabAvailable(int l, std::int32_t t) {
  const MobileLab& lab = World.labs[l];
  return lab.task == 0 || t > lab.backAt;
}

bool CrewFree(std::int32_t t) {
  return World.crew.station == 0 || t > World.crew.busyUntil;
}
