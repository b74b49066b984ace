#include "tests/frame/world_invariants.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "world/dispersion.h"

namespace {

// The lifetime bands end at seven and a half days.
constexpr std::int32_t kLongestLifetime = 10800;
// A station left broken counts its "never" down by a day per update and starts a new cycle by
// itself at the 101st: its working period began at most that many days ago.
constexpr std::int32_t kEarliestWorkFrom = -101 * kMinutesPerDay;

class Faults {
 public:
  // Adds "what: values" when the condition fails.
  template <typename... Values>
  void Expect(bool condition, const std::string& what, const Values&... values) {
    if (condition) return;
    std::ostringstream line;
    line << what << ":";
    ((line << ' ' << values), ...);
    lines_.push_back(line.str());
  }
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

std::string Name(const char* record, int n) {
  return std::string(record) + " " + std::to_string(n);
}

bool Within(Real v, Real lo, Real hi) {
  return std::isfinite(v) && v >= lo && v <= hi;
}

void CheckStations(Faults& f) {
  for (int s = 1; s <= kStationCount; ++s) {
    const ControlStation& st = World.stations[s];
    const std::string what = Name("station", s);
    f.Expect(st.workFrom <= st.failAt, what + " works from after its breakdown", st.workFrom,
             st.failAt);
    f.Expect(st.workFrom >= kEarliestWorkFrom, what + " working period older than its cycle",
             st.workFrom);
    f.Expect(st.failAt <= kLongestLifetime, what + " breaks down later than a lifetime", st.failAt);
    f.Expect(st.repairedAt >= 0 && st.repairedAt <= kNeverRepaired,
             what + " repair outside today and never", st.repairedAt);
    // The crew moves both by the same amount, so the drawn lifetime is kept.
    const std::int32_t lifetime = st.nextFailAt - st.repairedAt;
    f.Expect(lifetime >= 0 && lifetime <= kLongestLifetime, what + " lifetime after the repair",
             st.repairedAt, st.nextFailAt);
  }
}

void CheckCrew(Faults& f) {
  const RepairCrew& crew = World.crew;
  f.Expect(crew.station >= 0 && crew.station <= kStationCount, "crew station", crew.station);
  f.Expect(crew.busyUntil >= 0, "crew busy until before midnight", crew.busyUntil);
  if (crew.station == 0) {
    f.Expect(crew.busyUntil == 0, "crew never sent but busy", crew.busyUntil);
  } else if (crew.busyUntil > 0 && crew.station <= kStationCount) {
    // The job ends when the station's repair does, on this day or a later one.
    f.Expect(World.stations[crew.station].repairedAt == crew.busyUntil,
             "crew job and its station's repair differ", crew.station, crew.busyUntil,
             World.stations[crew.station].repairedAt);
  }
}

void CheckLabs(Faults& f) {
  for (int l = 1; l <= kLabCount; ++l) {
    const MobileLab& lab = World.labs[l];
    const std::string what = Name("lab", l);
    f.Expect(lab.task >= 0 && lab.task <= 2, what + " task", lab.task);
    f.Expect(lab.source >= 0 && lab.source <= kSourceCount, what + " source", lab.source);
    if (lab.task == 0) continue;
    // An announcement moves the end and the return together, and never before the arrival.
    const std::int32_t travel = lab.backAt - lab.workEndAt;
    f.Expect(lab.arriveAt >= kDayStartMinute && lab.arriveAt < lab.workEndAt &&
                 (travel == 15 || travel == 30),
             what + " timetable out of order", lab.arriveAt, lab.workEndAt, lab.backAt);
    // Every dispatch of the day is in its log until the daily update empties both.
    if (lab.task == 1) {
      f.Expect(lab.x >= 1 && lab.x <= 30 && lab.y >= 1 && lab.y <= 20, what + " point", lab.x,
               lab.y);
      const auto here = [&lab](const SampleEntry& e) { return e.x == lab.x && e.y == lab.y; };
      f.Expect(std::any_of(World.sampleLog.begin(), World.sampleLog.end(), here),
               what + " samples at a point not in the log", lab.x, lab.y);
    } else {
      f.Expect(lab.source >= 1, what + " analyses no source", lab.source);
      const auto there = [&lab](const AnalysisEntry& e) { return e.source == lab.source; };
      f.Expect(std::any_of(World.analysisLog.begin(), World.analysisLog.end(), there),
               what + " analyses a source not in the log", lab.source);
    }
  }
}

// The accident states the daily update leaves; no action changes the times.
void CheckAccident(Faults& f, int i) {
  const EmissionSource& s = World.sources[i];
  const std::string what = Name("source", i);
  const OneBased<Real, kPeriodCount>& r = s.regime;
  const bool firstType = IsFirstTypeSource(i);
  const std::int32_t start = s.accidentStart;
  const std::int32_t end = s.accidentEnd;
  if (start == kNoAccident) {
    f.Expect(end == kNoAccident, what + " no accident but an end", end);
    f.Expect(Within(r[3], 0.9, 1.1), what + " normal day level", r[3]);
    if (firstType) {
      f.Expect(r[2] == r[1] && r[4] == r[3], what + " first type periods", r[1], r[2], r[3], r[4]);
    } else {
      f.Expect(Within(r[2], 0.8, 1.2) && Within(r[4], 0, 0.2), what + " second type periods", r[2],
               r[4]);
    }
  } else if (start >= 0) {
    // Begins today at the change of regime; ends tomorrow or the day after, before 19:00.
    const bool tomorrow = end >= 1440 && end <= 2580;
    const bool dayAfter = end >= 2880 && end <= 4020;
    f.Expect(start == s.regimeChangeAt && (tomorrow || dayAfter), what + " accident of today",
             start, end, s.regimeChangeAt);
    f.Expect(Within(r[3], 3, 6) && r[4] == r[3], what + " accident level", r[3], r[4]);
  } else if (end > kMinutesPerDay) {
    // Began yesterday, runs through today into tomorrow.
    f.Expect(start >= -1020 && start <= -300 && end <= 2580 && s.regimeChangeAt == 420,
             what + " accident through the day", start, end, s.regimeChangeAt);
    f.Expect(Within(r[1], 3, 6) && r[2] == r[1] && r[3] <= r[2] && r[4] == r[3],
             what + " accident through the day, levels", r[1], r[2], r[3], r[4]);
  } else {
    // Ends today at the change of regime, having begun one or two days ago.
    f.Expect(start >= -2460 && start <= -300 && end == s.regimeChangeAt,
             what + " accident ending today", start, end, s.regimeChangeAt);
    f.Expect(r[2] == r[1] && r[3] <= 1 && (firstType ? r[4] == r[3] : r[4] <= 0.2),
             what + " accident ending today, levels", r[1], r[2], r[3], r[4]);
  }
}

void CheckSources(Faults& f) {
  for (int i = 1; i <= kSourceCount; ++i) {
    const EmissionSource& s = World.sources[i];
    const std::string what = Name("source", i);
    f.Expect(s.regimeChangeAt >= kDayStartMinute && s.regimeChangeAt <= kEveningMinute,
             what + " change of regime", s.regimeChangeAt);
    for (int p = 1; p <= kPeriodCount; ++p)
      f.Expect(Within(s.regime[p], 0, 6), what + " regime", p, s.regime[p]);
    f.Expect(s.labAccepted == 0 || s.labAccepted == 1, what + " lab accepted", s.labAccepted);
    CheckAccident(f, i);
  }
}

void CheckTruth(Faults& f) {
  const std::int32_t t = World.clock.minute;
  // The square centres, the stations and the corners of the city.
  static constexpr Real kPoints[][2] = {{5, 5},   {15, 5}, {25, 5},  {5, 15}, {15, 15},
                                        {25, 15}, {7, 9},  {14, 17}, {15, 6}, {26, 9},
                                        {1, 1},   {30, 1}, {1, 20},  {30, 20}};
  for (const auto& p : kPoints) {
    const Concentrations c = ConcentrationAt(p[0], p[1], t);
    for (int j = 1; j <= kIngredientCount; ++j) {
      f.Expect(std::isfinite(c[j]) && c[j] >= 0, "concentration", p[0], p[1], t, j, c[j]);
    }
  }
}

}  // namespace

std::vector<std::string> WorldFaults() {
  Faults f;
  const GameClock& clock = World.clock;
  f.Expect(clock.day >= 1 && clock.minute >= kDayStartMinute, "clock", clock.day, clock.minute);
  f.Expect(RandomSeed >= 0 && RandomSeed < 32768, "random seed", RandomSeed);
  f.Expect(std::isfinite(AverageGrade), "mean grade", AverageGrade);
  for (int k = 1; k <= kWeatherPoints; ++k)
    f.Expect(World.meteoReportTaken[k] == 0 || World.meteoReportTaken[k] == 1, "weather report", k,
             World.meteoReportTaken[k]);
  CheckStations(f);
  CheckCrew(f);
  CheckLabs(f);
  CheckSources(f);
  // The truth is looked at, not changed: the weather stays that of the minute last evaluated.
  const WeatherState weather = World.weather;
  const std::int32_t seed = RandomSeed;
  CheckTruth(f);
  World.weather = weather;
  f.Expect(RandomSeed == seed, "the truth drew random numbers", seed, RandomSeed);
  return f.Take();
}

LogSnapshot TakeLogSnapshot() {
  return LogSnapshot{World.clock.minute, World.analysisLog, World.sampleLog};
}

std::vector<std::string> LogFaultsSince(const LogSnapshot& earlier) {
  Faults f;
  const std::int32_t before = earlier.minute;
  const std::int32_t now = World.clock.minute;
  const std::vector<SampleEntry>& samples = World.sampleLog;
  const std::vector<AnalysisEntry>& analyses = World.analysisLog;
  if (samples.size() < earlier.samples.size() || analyses.size() < earlier.analyses.size()) {
    f.Expect(false, "a log shrank within the day", earlier.samples.size(), samples.size(),
             earlier.analyses.size(), analyses.size());
    return f.Take();
  }

  for (std::size_t k = 0; k < samples.size(); ++k) {
    const SampleEntry& e = samples[k];
    const std::string what = "sample " + std::to_string(k + 1);
    if (k < earlier.samples.size()) {
      f.Expect(e == earlier.samples[k], what + " changed", e.endAt, e.x, e.y);
    } else {
      // Taken 45 minutes after a dispatch made since, which itself cost 20 minutes.
      f.Expect(e.endAt >= before + 45 && e.endAt <= now + 25, what + " time", before, e.endAt, now);
      f.Expect(e.x >= 1 && e.x <= 30 && e.y >= 1 && e.y <= 20, what + " point", e.x, e.y);
    }
    if (k > 0)
      f.Expect(samples[k - 1].endAt <= e.endAt, what + " out of dispatch order",
               samples[k - 1].endAt, e.endAt);
  }
  for (std::size_t k = 0; k < analyses.size(); ++k) {
    const AnalysisEntry& e = analyses[k];
    const std::string what = "analysis " + std::to_string(k + 1);
    const bool old = k < earlier.analyses.size();
    if (old) {
      f.Expect(e.source == earlier.analyses[k].source, what + " changed its source", e.source);
      if (e.endAt == earlier.analyses[k].endAt) continue;
      // Moved by an announcement made since: 180 minutes after it, which cost 20.
      f.Expect(e.endAt >= before + 180 && e.endAt <= now + 160, what + " moved result", before,
               e.endAt, now);
    } else {
      // 210 minutes after its dispatch, or 180 after an announcement that followed it.
      f.Expect(e.endAt >= before + 180 && e.endAt <= now + 190, what + " result", before, e.endAt,
               now);
      f.Expect(e.source >= 1 && e.source <= kSourceCount, what + " source", e.source);
    }
  }
  return f.Take();
}

std::vector<std::string> NewDayFaults() {
  Faults f;
  f.Expect(World.clock.minute == kDayStartMinute && World.clock.dayEnded == 1, "new day's clock",
           World.clock.minute, World.clock.dayEnded);
  for (int l = 1; l <= kLabCount; ++l)
    f.Expect(World.labs[l].task == 0 && World.labs[l].source == 0, Name("lab", l) + " not back",
             World.labs[l].task, World.labs[l].source);
  f.Expect(World.analysisLog.empty() && World.sampleLog.empty(), "logs not emptied",
           World.analysisLog.size(), World.sampleLog.size());
  for (int i = 1; i <= kSourceCount; ++i)
    f.Expect(World.sources[i].labAccepted == 0, Name("source", i) + " still expects a lab");
  for (int k = 1; k <= kWeatherPoints; ++k)
    f.Expect(World.meteoReportTaken[k] == 0, "weather report still taken", k);
  return f.Take();
}
