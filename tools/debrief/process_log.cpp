/*
 * Keeps a list of steps per day while the replay runs. Shown copies each event with the truth of
 * that moment and remembers which step belongs to each lab and to the crew; Refresh then copies
 * the world's current times into those remembered steps until the lab or crew gets another task or
 * the day closes. ActionStarts has to come before the events of its action, and DayEnds before
 * Take.
 */
#include "tools/debrief/process_log.h"

#include <utility>

#include "world/analysis_log.h"
#include "world/predicates.h"

namespace {

// Two steps show the same thing asked for again: the same report, table, question of the same
// enterprise or calculation. A refusal is marked as one every time, never as a repeat.
bool SameRequest(const ShownEvent& a, const ShownEvent& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case ShownKind::kWeatherReport:
      return a.report == b.report;
    case ShownKind::kStationTable:
      return a.station == b.station && a.mode == b.mode;
    case ShownKind::kEnterpriseReply:
      return a.enterprise == b.enterprise && a.reply == b.reply;
    case ShownKind::kProgramAnswer:
      return a.program == b.program && a.choice == b.choice;
    default:
      return false;
  }
}

bool SameShown(const ShownEvent& a, const ShownEvent& b) {
  return a.text == b.text && a.lines == b.lines && a.alarms == b.alarms;
}

}  // namespace

// The remembered positions index one day's vector, so they are dropped when the day changes; kept,
// they would point into another day's steps.
void ProcessLogger::FollowFrom(std::int32_t day) {
  if (day == openDay_) return;
  openDay_ = day;
  for (auto& step : labSteps_) step.reset();
  crewStep_.reset();
}

// Counts the action after the refresh. Shown takes the count less one, so after the third start of
// a day its steps get action 2; before any start they get -1.
void ProcessLogger::ActionStarts() {
  Refresh();
  ++actions_[World.clock.day];
}

void ProcessLogger::Shown(const ShownEvent& event) {
  FollowFrom(event.day);
  std::vector<LogStep>& steps = days_[event.day];
  LogStep step;
  step.event = event;
  const auto action = actions_.find(event.day);
  step.action = action == actions_.end() ? -1 : action->second - 1;
  // The search stops at the earliest match, so a third showing is compared with the first one, not
  // with the second.
  for (const LogStep& earlier : steps) {
    if (!SameRequest(earlier.event, event)) continue;
    step.firstShownAt = earlier.event.minute;
    step.sameAsFirst = SameShown(earlier.event, event);
    break;
  }
  const int s = event.enterprise;
  switch (event.kind) {
    case ShownKind::kEnterpriseReply: {
      const EmissionSource& source = World.sources[s];
      step.emission = source.regime[RegimePeriod(s, event.minute)];
      step.accidentStart = source.accidentStart;
      step.accidentEnd = source.accidentEnd;
      // A negative start marks an accident begun on an earlier day. With a start of -300 and an
      // end of 480, measures work when asked at 481 but not yet at 480.
      step.measuresWork = source.accidentStart < 0 && event.minute > source.accidentEnd;
      break;
    }
    case ShownKind::kLabToPoint:
    case ShownKind::kLabToEnterprise: {
      // Told once the lab's timetable is set.
      const MobileLab& lab = World.labs[event.lab];
      step.plannedEnd = step.finalEnd = lab.workEndAt;
      step.plannedBack = step.finalBack = lab.backAt;
      if (event.kind == ShownKind::kLabToEnterprise) {
        step.fate = AnalysisFate::kNotTold;
        // Takes the newest entry as this dispatch's own, so the entry has to be in the log before
        // the event is shown.
        step.analysisEntry = World.analysisLog.empty() ? 0 : World.analysisLog.size() - 1;
      }
      // The position the step gets when pushed below. It is an index, since a pointer would not
      // survive the vector's growth.
      labSteps_[event.lab] = steps.size();
      break;
    }
    case ShownKind::kCrewSent:
      // Told before the repair's length is drawn.
      crewStep_ = steps.size();
      break;
    default:
      break;
  }
  steps.push_back(std::move(step));
  // Only after the push: the remembered position does not exist before it.
  Refresh();
}

void ProcessLogger::Refresh() {
  const auto day = days_.find(openDay_);
  if (day == days_.end()) return;
  std::vector<LogStep>& steps = day->second;
  for (int l = 1; l <= kLabCount; ++l) {
    if (!labSteps_[l]) continue;
    LogStep& step = steps[*labSteps_[l]];
    const MobileLab& lab = World.labs[l];
    step.finalEnd = lab.workEndAt;
    step.finalBack = lab.backAt;
    // A lab sent to a point has fate kNone and is done once its times are copied.
    if (step.fate == AnalysisFate::kNone || step.analysisEntry >= World.analysisLog.size())
      continue;
    const AnalysisEntry& entry = World.analysisLog[step.analysisEntry];
    step.fate = IsAnalysis(entry) ? AnalysisFate::kMade
                : entry.lapsed    ? AnalysisFate::kLapsed
                                  : AnalysisFate::kNotTold;
  }
  // The end stays 0 until the world has a repair of this station that ends no earlier than the
  // dispatch. For a crew sent at 600, a busyUntil of 560 is left over from before and is passed
  // by.
  if (crewStep_) {
    LogStep& step = steps[*crewStep_];
    const RepairCrew& crew = World.crew;
    // An earlier repair of the same station ended before this dispatch.
    if (crew.station == step.event.station && crew.busyUntil >= step.event.minute)
      step.finalEnd = crew.busyUntil;
  }
}

// The refresh comes first, because FollowFrom drops the positions it needs.
void ProcessLogger::DayEnds() {
  Refresh();
  FollowFrom(0);
}

// The steps are moved out and the day erased, so a second call returns an empty list.
std::vector<LogStep> ProcessLogger::Take(std::int32_t day) {
  const auto found = days_.find(day);
  if (found == days_.end()) return {};
  std::vector<LogStep> steps = std::move(found->second);
  days_.erase(found);
  return steps;
}
