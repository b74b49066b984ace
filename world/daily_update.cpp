#include "world/daily_update.h"

#include "world/random_real.h"
#include "world/rounding.h"
#include "world/weather.h"

namespace {

constexpr std::int32_t kDay = kMinutesPerDay;
std::int32_t DrawRegimeChange() {
  return RoundToInt(720 * RandomReal()) + kDayStartMinute;
}

}  // namespace

void ShiftCrew() {
  RepairCrew& crew = World.crew;
  crew.busyUntil = crew.busyUntil > kDay ? crew.busyUntil - kDay : 0;
}

// The times stay in 32 bits: a station left broken for weeks keeps losing a day per update and
// must not wrap round into "working" again.
void ShiftStation(ControlStation& s) {
  s.workFrom -= kDay;
  s.failAt -= kDay;
  s.repairedAt -= kDay;
  s.nextFailAt -= kDay;
  // A repair completed before the new day (or, for a station never repaired, after 100 days)
  // starts the next cycle.
  if (s.repairedAt < 0) {
    s.workFrom = s.repairedAt;
    s.failAt = s.nextFailAt;
    s.repairedAt = kNeverRepaired;
    s.nextFailAt = s.repairedAt + RoundToInt(DailyStationLifetime(RandomReal()));
  }
}

void FreeLabs() {
  for (int l = 1; l <= kLabCount; ++l) {
    World.labs[l].task = 0;
    World.labs[l].source = 0;
  }
  World.analysisLog.clear();
  World.sampleLog.clear();
}

namespace {

void BeginAccident(EmissionSource& s) {
  const Real a = RandomReal();
  const Real b = RandomReal();
  s.regime[3] = 3 + 2 * b + a;
  s.regime[4] = s.regime[3];
  s.regimeChangeAt = DrawRegimeChange();
  s.accidentStart = s.regimeChangeAt;
  s.accidentEnd = RoundToInt(kEveningMinute * RandomReal()) + kDay;
  if (RandomReal() > 0.5) s.accidentEnd += kDay;
}

void NormalDay(int i, EmissionSource& s) {
  s.regime[3] = 0.9 + 0.2 * RandomReal();
  s.regime[4] = IsFirstTypeSource(i) ? s.regime[3] : 0.2 * RandomReal();
  s.regimeChangeAt = DrawRegimeChange();
  s.accidentStart = kNoAccident;
  s.accidentEnd = kNoAccident;
}

void NewDay(int i, EmissionSource& s) {
  // The night continues yesterday's evening.
  s.regime[1] = s.regime[4];
  s.regime[2] = IsFirstTypeSource(i) ? s.regime[1] : 0.8 + 0.4 * RandomReal();
  if (RandomReal() > 0.9) {
    BeginAccident(s);
  } else {
    NormalDay(i, s);
  }
}

void ContinueAccident(int i, EmissionSource& s) {
  s.regime[1] = s.regime[4];
  s.regime[2] = s.regime[4];
  s.accidentEnd -= kDay;
  s.accidentStart -= kDay;
  if (s.accidentEnd > kDay) {
    // The whole day runs at the accident level.
    s.regime[3] = s.regime[2];
    s.regime[4] = s.regime[3];
    s.regimeChangeAt = kDayStartMinute;
    return;
  }
  // Ends today at a fresh minute, not at the drawn one; the start keeps its shifted value.
  s.regime[3] = 1;
  s.regime[4] = IsFirstTypeSource(i) ? 1 : 0.2 * RandomReal();
  s.regimeChangeAt = DrawRegimeChange();
  s.accidentEnd = s.regimeChangeAt;
}

void UpdateSources() {
  for (int i = 1; i <= kSourceCount; ++i) {
    EmissionSource& s = World.sources[i];
    s.labAccepted = 0;
    // Judged on yesterday's times: an accident that ended by 19:00 is over.
    if (s.accidentEnd > kEveningMinute && s.accidentEnd < kNoAccident) {
      ContinueAccident(i, s);
    } else {
      NewDay(i, s);
    }
  }
}

}  // namespace

Real DailyStationLifetime(Real r) {
  if (r > 0.99) return (1 - r) * 144000;
  if (r > 0.95) return (1 - r) * 2880 + 1440;
  if (r > 0.9) return (1 - r) * 14400 + 2880;
  if (r > 0.8) return (1 - r) * 7200 + 4320;
  if (r > 0.5) return (1 - r) * 2880 + 5760;
  return (1.5 - r) * 7200;
}

void DailyUpdate() {
  AdvanceWeather();
  ShiftCrew();
  for (int s = 1; s <= kStationCount; ++s) ShiftStation(World.stations[s]);
  FreeLabs();
  UpdateSources();
  CountCalmHours();
  for (int k = 1; k <= kWeatherPoints; ++k) World.meteoReportTaken[k] = 0;
}
