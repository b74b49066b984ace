#include "exercise/exercise_days.h"

#include <algorithm>

#include "world/borrowed_globals.h"
#include "world/daily_update.h"
#include "world/scenario.h"
#include "world/weather.h"
#include "world/wind_words.h"

namespace {

constexpr Real kCircle = 6.28;
// A second-type source's evening on a normal day is drawn below this.
constexpr Real kSecondTypeEvening = 0.2;

void MakeNormal(int i, EmissionSource& s) {
  // Period 2 is the accident's only on the days after its first; before that it is the day's own.
  if (s.accidentStart < 0) s.regime[2] = std::min<Real>(s.regime[2], 1);
  s.accidentStart = kNoAccident;
  s.accidentEnd = kNoAccident;
  s.regime[3] = std::min<Real>(s.regime[3], 1);
  s.regime[4] = std::min<Real>(s.regime[4], IsFirstTypeSource(i) ? 1 : kSecondTypeEvening);
}

void Quieten(EmissionSource& s) {
  for (int k = 1; k <= kPeriodCount; ++k) s.regime[k] = std::min<Real>(s.regime[k], 1);
}

void SetPoint(WeatherSeries& series, int point, const ExerciseWeather& w) {
  if (w.temperature) series.temperature[point] = *w.temperature;
  if (w.pressure) series.pressure[point] = *w.pressure;
  if (w.speed) series.windSpeed[point] = *w.speed;
  if (w.windWord || w.directionDegrees) series.windDirection[point] = ExerciseWindDirection(w);
}

}  // namespace

bool InAccident(const EmissionSource& s) {
  return s.accidentStart != kNoAccident;
}

int AccidentStartDay(const EmissionSource& s, int day) {
  const std::int32_t start = s.accidentStart;
  return day +
         (start >= 0 ? start / kMinutesPerDay : -((-start + kMinutesPerDay - 1) / kMinutesPerDay));
}

Real ExerciseWindDirection(const ExerciseWeather& weather) {
  if (weather.directionDegrees) return *weather.directionDegrees * kCircle / 360;
  if (!weather.windWord) return 0;
  const WindWord& band = kWindWords[static_cast<std::size_t>(*weather.windWord)];
  // West's band runs across the end of the circle; its middle lands just past 0.
  if (band.to > band.from) return (band.from + band.to) / 2;
  return (band.from + band.to - kCircle) / 2;
}

ExerciseDays::ExerciseDays(const Exercise& exercise) : exercise_(exercise) {}

void ExerciseDays::ComputePlainTo(int day) {
  if (static_cast<int>(plain_.size()) >= day) return;
  const BorrowedGlobals borrowed;
  if (plain_.empty()) {
    // Start-up as the game runs it, with nothing shown.
    World = WorldState{};
    RandomSeed = exercise_.seed;
    AverageGrade = 0;
    InitScenario();
    DailyUpdate();
    plain_.push_back(World);
    seeds_.push_back(RandomSeed);
  }
  while (static_cast<int>(plain_.size()) < day) {
    World = plain_.back();
    RandomSeed = seeds_.back();
    World.clock.minute = kDayStartMinute;
    World.clock.day += 1;
    DailyUpdate();
    plain_.push_back(World);
    seeds_.push_back(RandomSeed);
  }
}

const WorldState& ExerciseDays::Plain(int day) {
  ComputePlainTo(day);
  return plain_[static_cast<std::size_t>(day - 1)];
}

std::int32_t ExerciseDays::WorldSeed(int day) {
  ComputePlainTo(day);
  return seeds_[static_cast<std::size_t>(day - 1)];
}

void ExerciseDays::LayTo(int day) {
  while (static_cast<int>(laid_.size()) < day)
    laid_.push_back(LayDay(static_cast<int>(laid_.size()) + 1));
}

const WorldState& ExerciseDays::Day(int day) {
  LayTo(day);
  return laid_[static_cast<std::size_t>(day - 1)].world;
}

bool ExerciseDays::MorningCarried(int day, int i) {
  LayTo(day);
  return laid_[static_cast<std::size_t>(day - 1)].morningCarried[static_cast<std::size_t>(i)];
}

ExerciseDays::Laid ExerciseDays::LayDay(int day) {
  const Exercise& e = exercise_;
  // A seed's accident lasts at most three days: its end is known two days on.
  ComputePlainTo(day + 2);
  Laid out;
  out.world = plain_[static_cast<std::size_t>(day - 1)];
  WorldState& w = out.world;
  const Laid* before = day > 1 ? &laid_[static_cast<std::size_t>(day - 2)] : nullptr;

  for (int i = 1; i <= kSourceCount; ++i) {
    EmissionSource& s = w.sources[i];
    bool dropped = false;
    if (InAccident(s)) {
      // The seed's own accident, from its first to its last day.
      const int first = AccidentStartDay(s, day);
      int last = day;
      while (last + 1 <= static_cast<int>(plain_.size())) {
        const EmissionSource& next = plain_[static_cast<std::size_t>(last)].sources[i];
        if (!InAccident(next) || AccidentStartDay(next, last + 1) != first) break;
        ++last;
      }
      dropped = e.others == OtherEvents::Quiet;
      for (const ExerciseAccident& a : e.accidents)
        if (a.enterprise == i && a.day <= last && first <= a.endDay) dropped = true;
      for (const ExerciseRaised& r : e.raised)
        if (r.enterprise == i && first <= r.day && r.day <= last) dropped = true;
    }
    const bool continuing = InAccident(s) && s.accidentStart < 0 && !dropped;
    if (dropped) MakeNormal(i, s);
    if (e.others == OtherEvents::Quiet) Quieten(s);
    bool carried = IsFirstTypeSource(i) || continuing;
    // The night continues the evening before, as the exercise left it.
    if (before) {
      s.regime[1] = before->world.sources[i].regime[4];
      if (carried) s.regime[2] = s.regime[1];
    }

    for (const ExerciseAccident& a : e.accidents) {
      if (a.enterprise != i || day < a.day || day > a.endDay) continue;
      const Real level = a.level;
      s.accidentStart = a.start - (day - a.day) * kMinutesPerDay;
      if (day == a.day) {
        s.regimeChangeAt = a.start;
        s.regime[3] = level;
        s.regime[4] = level;
        s.accidentEnd = (a.endDay - day) * kMinutesPerDay + a.end;
      } else if (day < a.endDay) {
        for (int k = 1; k <= kPeriodCount; ++k) s.regime[k] = level;
        s.regimeChangeAt = kDayStartMinute;
        s.accidentEnd = (a.endDay - day) * kMinutesPerDay + a.end;
        carried = true;
      } else {
        s.regime[1] = level;
        s.regime[2] = level;
        s.regime[3] = 1;
        s.regime[4] = IsFirstTypeSource(i) ? 1 : std::min<Real>(s.regime[4], kSecondTypeEvening);
        s.regimeChangeAt = a.end;
        s.accidentEnd = a.end;
        carried = true;
      }
    }
    for (const ExerciseRaised& r : e.raised) {
      if (r.enterprise != i || r.day != day) continue;
      s.regimeChangeAt = r.from;
      s.regime[3] = r.level;
      if (r.to == kMinutesPerDay) s.regime[4] = r.level;
      s.accidentStart = kNoAccident;
      s.accidentEnd = kNoAccident;
    }
    out.morningCarried[static_cast<std::size_t>(i)] = carried;
  }

  // A station's first breakdown named by the file replaces the one its seed drew; a station never
  // repaired stays on the seed's cycle until the plain world restarts it.
  for (int st = 1; st <= kStationCount; ++st) {
    const ExerciseBreakdown* first = nullptr;
    for (const ExerciseBreakdown& b : e.breakdowns)
      if (b.station == st && (!first || b.day < first->day)) first = &b;
    ControlStation& c = w.stations[st];
    // Start-up's own update has moved the first cycle's times back by a day already.
    if (first && c.workFrom == -day * kMinutesPerDay)
      c.failAt = (first->day - day) * kMinutesPerDay + first->at;
  }

  // Weather points, each named on its own day or on the neighbour day that shares it.
  for (const ExerciseWeather& f : e.weather) {
    const int d = f.day;
    int point = 0;
    if (d == day)
      point = f.point;
    else if (d == day + 1 && f.point <= 2)
      point = f.point + 2;
    else if (d == day - 1 && f.point >= 3)
      point = f.point - 2;
    if (point != 0) SetPoint(w.weatherSeries, point, f);
  }
  for (const ExerciseRain& r : e.rain) {
    WeatherPoints& rain = w.weatherSeries.rain;
    if (r.day == day) {
      rain[1] = r.none ? -1 : r.from;
      rain[2] = r.none ? -1 : r.to;
    } else if (r.day == day + 1) {
      // Tomorrow's share, so that the report on tomorrow agrees.
      rain[4] = r.none ? 0 : static_cast<Real>(r.to - r.from) / (kMinutesPerDay - r.from);
    }
  }

  {
    const BorrowedGlobals borrowed;
    World = w;
    World.calmHours[24] = before ? before->world.calmHours[24] : 0;
    CountCalmHours();
    w.calmHours = World.calmHours;
    w.weather = World.weather;
  }
  return out;
}
