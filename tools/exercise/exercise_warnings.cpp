/*
 * Finds the expectations whose deadline the played days or the timetables rule out or cut short,
 * and the seed's accidents that a fact of the file pushes out. Two passes append to one list: the
 * first compares the plain days (ExerciseDays::Plain) with the file's facts, the second holds each
 * expectation against the days as played (ExerciseDays::Day) or against fixed hours. A sort by
 * line then brings the list into the file's order. Nothing is refused here; the result is only
 * text for the instructor.
 */
#include "tools/exercise/exercise_warnings.h"

#include <algorithm>

#include "dispatch/mobile_lab.h"
#include "dispatch/repair_crew.h"
#include "tools/exercise/clock_text.h"
#include "tools/exercise/exercise_timeline.h"
#include "world/predicates.h"

namespace {

// The first minute of a day; the first a lab or the crew can be sent.
constexpr int kFirstMinute = kDayStartMinute;
constexpr int kFirstAnalysis = kFirstMinute + kEnterpriseArrival;
constexpr int kFirstSample = kFirstMinute + kPointWork;
constexpr int kLastSample = kLatestPointDispatch + kPointWork;

// x.by must be set, as it is dereferenced unchecked; the kinds that need no deadline time never
// come here.
std::string Deadline(const ExerciseExpectation& x) {
  return DayClockText(x.byDay, *x.by);
}

// A deadline before the first minute a kind of task can be done in a day.
std::string TooEarly(const ExerciseExpectation& x, const std::string& what, int first) {
  std::string text =
      what + " by " + Deadline(x) + ": " + ExerciseClockText(first) +
      " is the earliest of a day (" +
      (x.kind == ExpectKind::Analysis ? "a lab sent at 07:00 arrives at the enterprise at "
                                      : "a lab sent at 07:00 takes its samples at ") +
      ExerciseClockText(first) + ")";
  // Day 1 has no day before it from which a lab could still be out, so only there is the deadline
  // beyond reach.
  return text + (x.byDay == 1 ? ": it cannot be met" : ": only a lab of an earlier day meets it");
}

// Searches for one minute at which the crew can be sent and the station is out of order; the first
// one found ends the search without a warning. Every day from 1 to the deadline's is tried.
void RepairWarning(ExerciseDays& days, const ExerciseExpectation& x,
                   std::vector<ExerciseWarning>& out) {
  const int s = x.station;
  for (int d = 1; d <= x.byDay; ++d) {
    const ControlStation& c = days.Day(d).stations[s];
    // The deadline cuts the search short on its own day only. With a deadline of day 2 10:00, day
    // 1 is searched to kLatestCrewDispatch and day 2 to 10:00, both ends included; a deadline
    // before 07:00 leaves its own day no minute at all.
    const int last = d == x.byDay ? std::min(*x.by, kLatestCrewDispatch) : kLatestCrewDispatch;
    for (int t = kFirstMinute; t <= last; ++t)
      if (!StationWorks(c, t)) return;
  }
  std::string text = "repair of station " + std::to_string(s) + " by " + Deadline(x) +
                     ": the station works at every minute the crew could be sent until then "
                     "(07:00 to " +
                     ExerciseClockText(kLatestCrewDispatch) + " of a day), so it cannot be met";
  const ControlStation& c = days.Day(x.byDay).stations[s];
  // Adds the near miss: a breakdown that comes, but after the deadline. The upper bound keeps out
  // the value that stands for no breakdown.
  if (c.failAt > *x.by && c.failAt < kNeverRepaired) {
    // failAt counts from the start of byDay and may pass midnight, so it is turned into minutes
    // since day 1 and split again. With byDay 2 and failAt 1500 that is 1440 + 1500 = 2940, which
    // reads as day 3 01:00.
    const int absolute = (x.byDay - 1) * kMinutesPerDay + c.failAt;
    text += "; it breaks down on " +
            DayClockText(absolute / kMinutesPerDay + 1, absolute % kMinutesPerDay);
  }
  out.push_back({x.line, text});
}

void AccidentEndWarning(ExerciseDays& days, const ExerciseExpectation& x,
                        std::vector<ExerciseWarning>& out) {
  // The answer tells of an accident begun by the minute asked, or of one of an earlier day.
  for (int d = 1; d <= x.byDay; ++d) {
    // An earlier day counts with all its minutes, the deadline's day only up to the deadline; a
    // start at the very minute of the deadline is still in time.
    const int last = d == x.byDay ? *x.by : kMinutesPerDay;
    if (days.Day(d).sources[x.enterprise].accidentStart <= last) return;
  }
  out.push_back({x.line, "question to enterprise " + std::to_string(x.enterprise) +
                             " about the accident's end by " + Deadline(x) +
                             ": no accident runs there by then, and the answer is \"На "
                             "предприятии аварии нет\""});
}

void ExpectationWarnings(ExerciseDays& days, std::vector<ExerciseWarning>& out) {
  for (const ExerciseExpectation& x : days.exercise().expectations) {
    switch (x.kind) {
      case ExpectKind::Repair:
        RepairWarning(days, x, out);
        break;
      case ExpectKind::Analysis:
        if (*x.by < kFirstAnalysis)
          out.push_back(
              {x.line, TooEarly(x, "analysis at enterprise " + std::to_string(x.enterprise),
                                kFirstAnalysis)});
        break;
      case ExpectKind::Sample:
        if (*x.by < kFirstSample) out.push_back({x.line, TooEarly(x, "sample", kFirstSample)});
        // Unlike the other warnings on deadlines, this does not call the expectation impossible:
        // it says that the real limit comes before the written deadline.
        if (*x.by > kLastSample)
          out.push_back({x.line, "sample by " + Deadline(x) +
                                     ": no lab goes out for samples after " +
                                     ExerciseClockText(kLatestPointDispatch) +
                                     ", so the last sample of a day is taken at " +
                                     ExerciseClockText(kLastSample) + ", not by the deadline's " +
                                     ExerciseClockText(*x.by)});
        break;
      case ExpectKind::Question:
        if (x.ask == QuestionAsk::AccidentEnd) AccidentEndWarning(days, x, out);
        break;
      case ExpectKind::Weather:
      case ExpectKind::Report:
        break;
    }
  }
}

// The level is compared exactly, so a file that rounds a seed's 2.37 to 2.4 states another
// accident. The enterprise is not compared; the caller has matched it already.
bool SameAccident(const TimelineAccident& seed, const ExerciseAccident& file) {
  return seed.startDay == file.day && seed.start == file.start && seed.endDay == file.endDay &&
         seed.end == file.end && seed.level == file.level;
}

// A seed's accident is dropped whole when a fact of the file for its enterprise falls on one of
// its days; one the file restates as it is changes nothing.
void DroppedAccidentWarnings(ExerciseDays& days, std::vector<ExerciseWarning>& out) {
  const Exercise& e = days.exercise();
  if (e.others == OtherEvents::Quiet) return;
  // The return type is spelled out because a deduced one would be a plain value, and DayWorld
  // would then hand on a reference to a temporary.
  const DayWorld plain = [&days](int d) -> const WorldState& { return days.Plain(d); };
  // The file's facts end by this day, so an accident starting later cannot meet one.
  const int lastDay = LastNamedDay(e);
  for (int d = 1; d <= lastDay; ++d) {
    for (int i = 1; i <= kSourceCount; ++i) {
      const std::optional<TimelineAccident> a = AccidentOn(plain, d, i);
      // AccidentOn finds an accident on each day it runs; taking it on its first day alone keeps
      // one of days 2 to 3 from being told twice.
      if (!a || a->startDay != d) continue;
      const std::string seed = "the seed's own accident of enterprise " + std::to_string(i) + " (" +
                               DayClockText(a->startDay, a->start) + " to " +
                               DayClockText(a->endDay, a->end) + ", level " + LevelText(a->level) +
                               ")";
      const std::string dropped = ": the game drops it, and it runs on none of its days";
      // Whole days are compared, not hours: a seed's accident of days 2 to 3 meets a file's of
      // days 3 to 4 even if one ends before the other begins. Each fact it meets gets a warning of
      // its own.
      for (const ExerciseAccident& f : e.accidents)
        if (f.enterprise == i && f.day <= a->endDay && a->startDay <= f.endDay &&
            !SameAccident(*a, f))
          out.push_back({f.line, seed + " runs into this accident's days" + dropped});
      for (const ExerciseRaised& r : e.raised)
        if (r.enterprise == i && a->startDay <= r.day && r.day <= a->endDay)
          out.push_back({r.line, seed + " runs into this raised emission's day " +
                                     std::to_string(r.day) + dropped});
    }
  }
}

}  // namespace

std::vector<ExerciseWarning> ExerciseWarnings(ExerciseDays& days) {
  std::vector<ExerciseWarning> out;
  DroppedAccidentWarnings(days, out);
  ExpectationWarnings(days, out);
  // Stable, so warnings on one line keep the order they were found in, such as two accidents of
  // the seed dropped for the same fact.
  std::stable_sort(out.begin(), out.end(), [](const ExerciseWarning& a, const ExerciseWarning& b) {
    return a.line < b.line;
  });
  return out;
}
