#include "dispatch/enterprise_answers.h"

#include <cstdint>
#include <string>

#include "console/boxes.h"
#include "console/rect.h"
#include "console/scoped_screen.h"
#include "console/status_clock.h"
#include "console/text_layout.h"
#include "run/game_watcher.h"
#include "run/selections.h"
#include "run/time_charging.h"
#include "world/analysis_log.h"
#include "world/predicates.h"
#include "world/random_real.h"
#include "world/world_state.h"

namespace {

constexpr int kAnswerCost = 20;

// A lab told to the enterprise works there 180 minutes from the call and is back 30 later.
constexpr std::int32_t kAnnouncedWork = 180;
constexpr std::int32_t kAnnouncedBack = 210;
constexpr int kAnalysisTask = 2;

constexpr Real kMeasuresFactor = 0.95;

// Moderately raised emissions are admitted only now and then.
constexpr Real kAdmitRaisedAbove = 0.9;

const std::string kWorksNormally = "Предприятие работает нормально.";

std::string RepliesTitle(int s) {
  return "ПРЕДПРИЯТИЕ N " + FormatInt(s, 2) + " ОТВЕЧАЕТ:";
}

std::string AnswerReceivedTitle(int s) {
  return "ОТ ПРЕДПРИЯТИЯ N " + FormatInt(s, 2) + " ПОЛУЧЕН ОТВЕТ:";
}

// The enterprise's answer over the screen as it was; the time is charged once the trainee has
// read it.
void ShowAnswer(const Rect& box, const std::string& title, const std::string& answer,
                EnterpriseReply reply, GameWatcher& watcher) {
  watcher.Shown({.kind = ShownKind::kEnterpriseReply,
                 .day = World.clock.day,
                 .minute = World.clock.minute,
                 .enterprise = SelectedSource,
                 .reply = reply,
                 .text = answer});
  {
    const ScopedScreen saved;
    InfoBox(MakeInfoBox(box, title, {answer}));
    ChargeTime(kAnswerCost);
  }
  ShowClock();
}

// The last lab analysing source s, or 0. A lab out on air samples keeps the source of its
// earlier analysis, but it is not at that enterprise and its timetable is not the enterprise's;
// that earlier visit lapses at the first call and is no analysis (see IsAnalysis).
int LabAnalysing(int s) {
  int found = 0;
  for (int l = 1; l <= kLabCount; ++l) {
    const MobileLab& lab = World.labs[l];
    if (lab.task == kAnalysisTask && lab.source == s) found = l;
  }
  return found;
}

// Lapsed entries are passed over: the lab found is never on one.
void MoveLastAnalysisOf(int s, std::int32_t endAt) {
  for (auto entry = World.analysisLog.rbegin(); entry != World.analysisLog.rend(); ++entry) {
    if (entry->source == s && !entry->lapsed) {
      entry->endAt = endAt;
      return;
    }
  }
}

std::string RaisedEmissionAnswer(Real e) {
  if (e >= 2) return "На предприятии авария.Устранить пока не удается.";
  if (e <= 1) return kWorksNormally;
  // Only the doubtful middle band draws.
  return RandomReal() > kAdmitRaisedAbove ? "Есть повышенный выброс.Пытаемся устранить."
                                          : kWorksNormally;
}

// From the accident's start a, its end l and the minute m. A negative start is an accident of
// an earlier day; an end within today is the minute it is (or was) liquidated.
std::string AccidentEndAnswer(std::int32_t a, std::int32_t l, std::int32_t m) {
  if (a < 0) {
    if (l > kMinutesPerDay) return "Аварию устранить сегодня вероятно не удасться";
    if (m < l) return "Аварию надеемся ликвидировать к " + FormatInt(l / 60 + 1, 2) + " час.";
    return "Аварию удалось ликвидировать в " + FormatInt(l / 60, 2) + " час. " +
           FormatInt(l % 60, 2) + " мин.";
  }
  if (m < a) return "На предприятии аварии нет";
  const std::int32_t h = l / 60 - 24;
  if (h <= 24) return "Надеемся ликвидировать аварию завтра около " + FormatInt(h, 2) + " час.";
  return "Авария не будет ликвидирована даже завтра";
}

}  // namespace

void AnnounceLab(GameWatcher& watcher) {
  const int s = SelectedSource;
  const std::int32_t m = World.clock.minute;
  const int l = LabAnalysing(s);
  // A lab given another task before the first call never analysed there.
  if (World.sources[s].labAccepted == 0) LapseAnalysesLeftBehind(s);
  World.sources[s].labAccepted = 1;
  if (l != 0) {
    MobileLab& lab = World.labs[l];
    lab.workEndAt = m + kAnnouncedWork;
    lab.backAt = m + kAnnouncedBack;
    MoveLastAnalysisOf(s, lab.workEndAt);
  }
  ShowAnswer({7, 10, 60, 12}, RepliesTitle(s), "Готово принять ПСК", EnterpriseReply::kLabMessage,
             watcher);
}

void DemandMeasures(GameWatcher& watcher) {
  const int s = SelectedSource;
  EmissionSource& source = World.sources[s];
  // Measures help only once an accident of an earlier day has been liquidated.
  if (source.accidentStart < 0 && World.clock.minute > source.accidentEnd) {
    source.regime[3] *= kMeasuresFactor;
    source.regime[4] *= kMeasuresFactor;
  }
  ShowAnswer({7, 11, 60, 13}, RepliesTitle(s), "Меры будут приняты",
             EnterpriseReply::kMeasuresMessage, watcher);
}

void AskRaisedEmission(GameWatcher& watcher) {
  const int s = SelectedSource;
  const Real e = World.sources[s].regime[RegimePeriod(s, World.clock.minute)];
  ShowAnswer({7, 11, 60, 13}, AnswerReceivedTitle(s), RaisedEmissionAnswer(e),
             EnterpriseReply::kRaisedEmission, watcher);
}

void AskAccidentEnd(GameWatcher& watcher) {
  const int s = SelectedSource;
  const EmissionSource& source = World.sources[s];
  ShowAnswer({7, 12, 64, 14}, AnswerReceivedTitle(s),
             AccidentEndAnswer(source.accidentStart, source.accidentEnd, World.clock.minute),
             EnterpriseReply::kAccidentEnd, watcher);
}
