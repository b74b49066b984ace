/*
 * Names the enterprises that may be emitting too much at an hour of today. SourceDetection asks
 * the hour, has ListRaisedSources sift the sources in World with three falling thresholds, tells
 * the watcher the finished box, shows it and then charges game time. The lists depend on random
 * draws, so asking again for the same hour can give another answer.
 */
#include "analysis/source_detection.h"

#include "analysis/programs.h"
#include "console/boxes.h"
#include "console/colours.h"
#include "console/number_entry.h"
#include "console/scoped_screen.h"
#include "console/status_clock.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "run/shown_telling.h"
#include "run/time_charging.h"
#include "world/predicates.h"
#include "world/random_real.h"

namespace {

constexpr int kListWidth = 40;
constexpr int kDetectionCost = 20;

std::string ListLine(const std::string& list) {
  return list.empty() ? "   НЕТ   " : "     " + list;
}

// A full hour of today, not later than the present one.
std::int32_t AskHour() {
  const ScopedScreen saved;
  SetColours(kYellowOnBlack);
  WriteAt(10, 10, "Укажите,на какой час сегодняшнего дня следует провести расчет ");
  WriteAt(10, 11, "/этот час не должен превышать текущего времени/               ");
  // The upper limit is the last full hour reached: at 14:35 the clock holds 875 minutes, and 875 /
  // 60 gives 14.
  return EnterNumber(7, {58, 11, 2, 0, World.clock.minute / 60}).value;
}

}  // namespace

std::string ListRaisedSources(Real threshold, Real bound, std::int32_t t) {
  std::string list;
  for (int i = 1; i <= kSourceCount; ++i) {
    // This test comes before the draw, so the number of random draws a call uses up depends on the
    // multipliers.
    if (World.sources[i].regime[RegimePeriod(i, t)] <= threshold) continue;
    if (RandomReal() > bound) list = CutToWidth(list + FormatInt(i, 2) + " ", kListWidth);
  }
  return list;
}

void SourceDetection(GameWatcher& watcher) {
  const std::int32_t h = AskHour();
  const std::int32_t t = h * 60;
  {
    const ScopedScreen saved;
    // Three lists, three runs of draws, in this order.
    const std::string emergency = ListRaisedSources(2.0, 0.0, t);
    const std::string likely = ListRaisedSources(1.1, 0.3, t);
    // A source at 2.5 passes all three thresholds and draws anew for each list, so it can stand in
    // several.
    const std::string possible = ListRaisedSources(0.7, 0.9, t);
    const InfoBoxSpec box = MakeInfoBox(
        {10, 9, 76, 16}, "      на" + FormatInt(h, 2) + " час.",
        {"Предприятия с аварийными выбросами:", ListLine(emergency),
         "Предприятия,имеющие повышенные выбросы с большой вероятностью", ListLine(likely),
         "Предприятия,на которых также возможны повышенные выбросы", ListLine(possible)});
    TellProgramAnswer(watcher, 4, "на " + std::to_string(h) + " час", BoxLines(box));
    InfoBox(box);
  }
  ChargeTime(kDetectionCost);
  ShowClock();
}
