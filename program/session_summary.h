#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "run/game_watcher.h"
#include "world/world_state.h"

// The game's last word, on standard error once the terminal is given back after End or a signal:
// one line in Russian with the reports filed, the last day's grade and the mean as the report
// screen shows them, and where the session was recorded.

struct ReportsFiled {
  int count = 0;
  Real lastGrade = 0;
  Real average = 0;
};

// "КРЕНОТ: справок подано 3, последняя оценка 74.20, средняя 63.95; запись сессии в FILE",
// "КРЕНОТ: справок не подано; сессия не записывалась". No newline.
std::string SessionSummaryLine(const ReportsFiled& reports,
                               const std::optional<std::string>& recording);

// Counts the reports as they are filed and passes everything on to next; reported is called after
// each, with the count so far.
class ReportTally : public GameWatcher {
 public:
  ReportTally(GameWatcher& next, std::function<void(const ReportsFiled&)> reported)
      : next_(next), reported_(std::move(reported)) {}

  void SeedChosen(std::int32_t seed) override { next_.SeedChosen(seed); }
  void AtMainMenu() override { next_.AtMainMenu(); }
  void ActionStarts(int item) override { next_.ActionStarts(item); }
  void ActionEnds(int item) override { next_.ActionEnds(item); }
  void Shown(const ShownEvent& event) override { next_.Shown(event); }
  void DayReported(const DayReport& report) override;
  void DayClosed(std::int32_t closedAt) override { next_.DayClosed(closedAt); }

  const ReportsFiled& reports() const { return reports_; }

 private:
  GameWatcher& next_;
  std::function<void(const ReportsFiled&)> reported_;
  ReportsFiled reports_;
};
