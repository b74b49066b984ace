#include "world/analysis_log.h"

namespace {

constexpr int kAnalysisTask = 2;

// Until the enterprise's first call nothing moves its entries or its labs' timetables, so a lab
// still on the analysis of an entry ends it at the entry's own minute; two dispatches are never
// made in the same minute.
bool LabStillOn(const AnalysisEntry& entry) {
  for (int l = 1; l <= kLabCount; ++l) {
    const MobileLab& lab = World.labs[l];
    if (lab.task == kAnalysisTask && lab.source == entry.source && lab.workEndAt == entry.endAt)
      return true;
  }
  return false;
}

}  // namespace

bool IsAnalysis(const AnalysisEntry& entry) {
  return World.sources[entry.source].labAccepted == 1 && !entry.lapsed;
}

void LapseAnalysesLeftBehind(int s) {
  for (AnalysisEntry& entry : World.analysisLog) {
    if (entry.source == s && !LabStillOn(entry)) entry.lapsed = true;
  }
}
