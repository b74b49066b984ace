/*
 * Works out what happens on each day of an exercise from its day worlds, and marks which facts
 * come from the exercise file. BuildTimeline takes a source's accident first, since its raised
 * emissions leave out the periods the accident holds, then outages, weather, calm and rain.
 * Origins come from matching the file's tables, or for calm from comparing with the plain world.
 * AccidentOn and RainOf read just the world they are given, so they serve a plain world as well.
 */
#include "tools/exercise/exercise_timeline.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "exercise/exercise_days.h"
#include "world/predicates.h"

namespace {

// Rounds down, for a positive b: -1 by 1440 gives -1, where plain division gives 0 and would put
// minutes before day 1 on the wrong day.
int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// A minute counted from day 1's midnight, as a day and a minute of its clock.
std::pair<int, int> DayAndMinute(int day, int minute) {
  // The minute may be negative or past midnight: day 3 with -60 makes 2820 minutes in all, which
  // is day 2 at 1380, or 23:00.
  const int absolute = (day - 1) * kMinutesPerDay + minute;
  const int d = FloorDiv(absolute, kMinutesPerDay);
  return {d + 1, absolute - d * kMinutesPerDay};
}

bool SameAccident(const EmissionSource& s, int day, int startDay) {
  return InAccident(s) && AccidentStartDay(s, day) == startDay;
}

// The periods of a day's regime: 1 up to 07:00, 2 up to the change, 3 up to 19:00, 4 to midnight.
std::array<std::pair<int, int>, kPeriodCount + 1> Periods(const EmissionSource& s) {
  // The clamp keeps the bounds in order: a change before 07:00 leaves period 2 empty, one after
  // 19:00 period 3, and RaisedOf skips empty periods.
  const int change = std::clamp<int>(s.regimeChangeAt, kDayStartMinute, kEveningMinute);
  return {{{0, 0},
           {0, kDayStartMinute},
           {kDayStartMinute, change},
           {change, kEveningMinute},
           {kEveningMinute, kMinutesPerDay}}};
}

// Which periods of the day an accident holds, from its start to its end.
std::array<bool, kPeriodCount + 1> AccidentPeriods(const std::optional<TimelineAccident>& a,
                                                   int day) {
  std::array<bool, kPeriodCount + 1> held{};
  if (!a) return held;
  for (int k = 1; k <= kPeriodCount; ++k) {
    // An accident from day 2 to day 4 holds periods 3 and 4 of day 2, all of day 3, and periods 1
    // and 2 of day 4.
    const bool started = a->startDay < day || k >= 3;
    const bool going = a->endDay > day || k <= 2;
    held[static_cast<std::size_t>(k)] = started && going;
  }
  return held;
}

std::vector<TimelineRaised> RaisedOf(ExerciseDays& days, const Exercise& e, int day, int i,
                                     const std::optional<TimelineAccident>& accident) {
  const EmissionSource& s = days.Day(day).sources[i];
  const auto periods = Periods(s);
  const auto held = AccidentPeriods(accident, day);
  auto fileRaised = [&](int d, bool evening) {
    for (const ExerciseRaised& r : e.raised)
      if (r.enterprise == i && r.day == d && (!evening || r.to == kMinutesPerDay)) return true;
    return false;
  };
  std::array<Origin, kPeriodCount + 1> origin{};
  // The night continues the evening before, so a table of the previous day that ran to midnight is
  // its origin; period 2 shares it only when the morning was carried over.
  origin[1] = fileRaised(day - 1, true) ? Origin::kFile : Origin::kSeed;
  origin[2] = days.MorningCarried(day, i) ? origin[1] : Origin::kSeed;
  origin[3] = fileRaised(day, false) ? Origin::kFile : Origin::kSeed;
  origin[4] = fileRaised(day, true) ? Origin::kFile : Origin::kSeed;

  std::vector<TimelineRaised> out;
  for (int k = 1; k <= kPeriodCount; ++k) {
    const auto [from, to] = periods[static_cast<std::size_t>(k)];
    const Real level = s.regime[k];
    if (from == to || held[static_cast<std::size_t>(k)] || !(level > 1)) continue;
    const Origin o = origin[static_cast<std::size_t>(k)];
    // Joins touching periods of equal level and origin: 1.4 from 13:00 to 19:00 and again to
    // midnight becomes one span, 13:00 to 24:00.
    if (!out.empty() && out.back().to == from && out.back().level == level &&
        out.back().origin == o) {
      out.back().to = to;
    } else {
      out.push_back({i, from, to, level, o});
    }
  }
  return out;
}

std::vector<std::string> FileValues(const Exercise& e, int day, int point) {
  bool named[4] = {};
  for (const ExerciseWeather& f : e.weather) {
    // Neighbouring days share points: day 2's points 3 and 4 are day 3's points 1 and 2, so a
    // table under either day counts.
    const bool here = (f.day == day && f.point == point) ||
                      (point >= 3 && f.day == day + 1 && f.point == point - 2) ||
                      (point <= 2 && f.day == day - 1 && f.point == point + 2);
    if (!here) continue;
    named[0] = named[0] || f.calm || f.windWord || f.directionDegrees;
    named[1] = named[1] || f.speed.has_value();
    named[2] = named[2] || f.temperature.has_value();
    named[3] = named[3] || f.pressure.has_value();
  }
  static const char* const kNames[] = {"wind", "speed", "temperature", "pressure"};
  std::vector<std::string> values;
  for (int v = 0; v < 4; ++v)
    if (named[v]) values.emplace_back(kNames[v]);
  return values;
}

std::vector<CalmHours> CalmOf(const WorldState& w) {
  std::vector<CalmHours> calm;
  for (int h = 1; h <= 24; ++h) {
    if (w.calmHours[static_cast<std::size_t>(h)] <= 0) continue;
    if (!calm.empty() && calm.back().last == h - 1) {
      calm.back().last = h;
    } else {
      calm.push_back({h, h});
    }
  }
  return calm;
}

bool SameCalm(const std::vector<CalmHours>& a, const std::vector<CalmHours>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k].first != b[k].first || a[k].last != b[k].last) return false;
  return true;
}

}  // namespace

// Gives at least 1, even with no tables; an accident counts by its end day, as it can outlast its
// start.
int LastNamedDay(const Exercise& e) {
  int last = 1;
  for (const ExerciseAccident& a : e.accidents) last = std::max(last, a.endDay);
  for (const ExerciseRaised& r : e.raised) last = std::max(last, r.day);
  for (const ExerciseBreakdown& b : e.breakdowns) last = std::max(last, b.day);
  for (const ExerciseWeather& w : e.weather) last = std::max(last, w.day);
  for (const ExerciseRain& r : e.rain) last = std::max(last, r.day);
  for (const ExerciseExpectation& x : e.expectations) last = std::max(last, x.byDay);
  return last;
}

std::optional<TimelineAccident> AccidentOn(const DayWorld& world, int day, int i) {
  const EmissionSource& s = world(day).sources[i];
  if (!InAccident(s)) return std::nullopt;
  TimelineAccident a;
  a.enterprise = i;
  std::tie(a.startDay, a.start) = DayAndMinute(day, s.accidentStart);
  // The level stands in the start day's afternoon regime; before day 1 there is no such day to
  // ask, so the given day's first period serves.
  a.level = a.startDay >= 1 ? world(a.startDay).sources[i].regime[3] : s.regime[1];
  // It ends on the first of its days whose end lies within that day.
  const int lastPossible = a.startDay + 10;
  // The search asks for days after the given one, so world must also answer past the end of a
  // timeline; lastPossible bounds it.
  for (int e = day;; ++e) {
    const EmissionSource& on = world(e).sources[i];
    if (e > day && !SameAccident(on, e, a.startDay)) {
      // Only a day module gone wrong leaves an accident without its end: its last day stands.
      a.endDay = e - 1;
      a.end = kMinutesPerDay;
      break;
    }
    if (on.accidentEnd < kMinutesPerDay || e >= lastPossible) {
      std::tie(a.endDay, a.end) = DayAndMinute(e, on.accidentEnd);
      break;
    }
  }
  return a;
}

std::vector<TimelineOutage> OutagesOf(const WorldState& world, int day, int s) {
  const ControlStation& c = world.stations[s];
  std::vector<TimelineOutage> out;
  for (int t = 0; t < kMinutesPerDay; ++t) {
    if (StationWorks(c, t)) continue;
    if (!out.empty() && out.back().to == t) {
      out.back().to = t + 1;
      continue;
    }
    TimelineOutage o;
    o.station = s;
    o.from = t;
    o.to = t + 1;
    // An outage already on at midnight is traced back through a negative failAt: -120 on day 3 is
    // day 2 at 22:00.
    std::tie(o.failDay, o.failAt) = DayAndMinute(day, t > 0 ? t : std::min(c.failAt, 0));
    out.push_back(o);
  }
  return out;
}

std::optional<std::pair<int, int>> RainOf(const WorldState& world) {
  const WeatherPoints& rain = world.weatherSeries.rain;
  // Keeps the whole minutes inside the span, both ends included: 600.2 to 660.7 gives 601 to 660,
  // while 100.3 to 100.8 holds none and counts as no rain.
  const Real first = std::max<Real>(std::ceil(rain[1]), 0);
  const Real last = std::min<Real>(std::floor(rain[2]), kMinutesPerDay - 1);
  if (first > last) return std::nullopt;
  return std::make_pair(static_cast<int>(first), static_cast<int>(last));
}

std::vector<TimelineDay> BuildTimeline(ExerciseDays& days, int lastDay) {
  const Exercise& e = days.exercise();
  const DayWorld world = [&days](int d) -> const WorldState& { return days.Day(d); };
  std::vector<TimelineDay> timeline;
  for (int d = 1; d <= lastDay; ++d) {
    TimelineDay day;
    day.day = d;
    for (int i = 1; i <= kSourceCount; ++i) {
      std::optional<TimelineAccident> a = AccidentOn(world, d, i);
      if (a) {
        // Matching on the start day, not on d, lets the file's accident be recognised on the later
        // days it runs into.
        for (const ExerciseAccident& f : e.accidents)
          if (f.enterprise == i && f.day == a->startDay && f.start == a->start)
            a->origin = Origin::kFile;
        day.accidents.push_back(*a);
      }
      for (const TimelineRaised& r : RaisedOf(days, e, d, i, a)) day.raised.push_back(r);
    }

    const WorldState& w = days.Day(d);
    for (int s = 1; s <= kStationCount; ++s) {
      for (TimelineOutage o : OutagesOf(w, d, s)) {
        for (const ExerciseBreakdown& b : e.breakdowns)
          if (b.station == s && b.day == o.failDay && b.at == o.failAt) o.origin = Origin::kFile;
        day.outages.push_back(o);
      }
    }
    // A file breakdown that starts no outage at its minute, for instance because the station is
    // already out, is listed as conditional.
    for (const ExerciseBreakdown& b : e.breakdowns) {
      if (b.day != d) continue;
      bool held = false;
      for (const TimelineOutage& o : day.outages)
        held = held || (o.station == b.station && o.failDay == d && o.failAt == b.at);
      if (!held) day.conditional.push_back({b.station, b.at, b.line});
    }

    const WeatherSeries& series = w.weatherSeries;
    for (int k = 1; k <= 4; ++k) {
      TimelinePoint& p = day.points[static_cast<std::size_t>(k - 1)];
      p.point = k;
      p.temperature = series.temperature[k];
      p.pressure = series.pressure[k];
      p.direction = series.windDirection[k];
      p.speed = series.windSpeed[k];
      p.fileValues = FileValues(e, d, k);
    }
    day.calm = CalmOf(w);
    day.calmOrigin = SameCalm(day.calm, CalmOf(days.Plain(d))) ? Origin::kSeed : Origin::kFile;
    day.rain = RainOf(w);
    // A rain table makes the day's rain the file's even when it leaves the day dry.
    for (const ExerciseRain& r : e.rain)
      if (r.day == d) day.rainOrigin = Origin::kFile;
    timeline.push_back(std::move(day));
  }
  return timeline;
}
