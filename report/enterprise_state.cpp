/*
 * Reads a source's class and accident state off World. CountEnterprises puts every source into
 * exactly one class, so its three counts add up to kSourceCount.
 */
#include "report/enterprise_state.h"

#include <algorithm>

EnterpriseClass ClassifyEnterprise(int k) {
  const EmissionSource& s = World.sources[k];
  // A peak of 1 is still within the limit and 2 still only exceeded; 2.1 is an accident.
  Real peak = 0;
  for (int p = 1; p <= kPeriodCount; ++p) peak = std::max(peak, s.regime[p]);
  if (peak <= 1) return EnterpriseClass::kWithinMpe;
  if (peak <= 2) return EnterpriseClass::kExceeded;
  return EnterpriseClass::kAccident;
}

EnterpriseTally CountEnterprises() {
  EnterpriseTally tally;
  for (int k = 1; k <= kSourceCount; ++k) {
    switch (ClassifyEnterprise(k)) {
      case EnterpriseClass::kWithinMpe:
        ++tally.withinMpe;
        break;
      case EnterpriseClass::kExceeded:
        ++tally.exceeded;
        break;
      case EnterpriseClass::kAccident:
        ++tally.accident;
        break;
    }
  }
  return tally;
}

int AccidentState(int k) {
  const EmissionSource& s = World.sources[k];
  if (s.accidentEnd >= kNoAccident) return kNoAccidentState;
  // A start below 0 means the accident began before today; from 0 on it counts as arisen today,
  // whenever it ends.
  if (s.accidentStart >= 0) return kAroseTodayState;
  if (s.accidentEnd > kMinutesPerDay) return kLastsOverDayState;
  return kRemovedTodayState;
}
