/*
 * Works out what really happened, or will happen, so that the report's answers can be scored. Each
 * scan goes through AtReportMoment, which sets the weather for a minute, picks the emission regime
 * of each source and hands it to a callback that scans the squares. The scans therefore change the
 * shared World and must not overlap. A watcher passed in by the caller is told of the progress.
 */
#include "report/report_truth.h"

#include "world/random_real.h"
#include "world/weather.h"

namespace {

// These numbers select a slot of a source's regime multipliers; the passport case below relies on
// the night being slot 1.
constexpr int kNightPeriod = 1;
constexpr int kMorningPeriod = 2;
constexpr int kEveningPeriod = 3;

}  // namespace

SourceMode DaytimeSourceMode(std::int32_t t) {
  SourceMode mode;
  // Each source has its own changeover, and that minute still belongs to the morning: with
  // regimeChangeAt 600, minute 600 gives period 2 and 601 gives period 3.
  for (int i = 1; i <= kSourceCount; ++i)
    mode[i] = t <= World.sources[i].regimeChangeAt ? kMorningPeriod : kEveningPeriod;
  return mode;
}

void AtReportMoment(std::int32_t t, ReportEmissions emissions,
                    const std::function<void(const SourceMode&)>& look) {
  // Weather comes first, since the callback scans under whatever was last set. Of the three cases
  // only daytime can mix periods among the sources; present emissions put them all in the evening
  // period.
  if (emissions != ReportEmissions::kPassport) {
    WeatherAt(t);
    look(emissions == ReportEmissions::kNight     ? AllSourcesAt(kNightPeriod)
         : emissions == ReportEmissions::kDaytime ? DaytimeSourceMode(t)
                                                  : AllSourcesAt(kEveningPeriod));
    return;
  }
  // The passport case borrows the night slot: every source at multiplier 1, then the day's own
  // regimes back, so that the next day starts from them.
  OneBased<Real, kSourceCount> kept;
  for (int i = 1; i <= kSourceCount; ++i) {
    kept[i] = World.sources[i].regime[1];
    World.sources[i].regime[1] = 1;
  }
  // The multipliers are already 1 here and are put back right after the callback, so it has to
  // finish its scanning inside the call.
  WeatherAt(t);
  look(AllSourcesAt(kNightPeriod));
  for (int i = 1; i <= kSourceCount; ++i) World.sources[i].regime[1] = kept[i];
}

SquareTable ScanNight(ScanWatcher& watcher) {
  SquareTable table;
  AtReportMoment(kNightMinute, ReportEmissions::kNight, [&](const SourceMode& mode) {
    for (int d = 1; d <= kSquareCount; ++d) {
      watcher.ScanStarts(d);
      table[d] = ScanSquare(NightSquareOrigin(d), mode, watcher);
    }
  });
  return table;
}

int ScanBadness(const SquareCounts& counts) {
  // One in n2 weighs as much as five in n1: 10 and 4 give 10 + 5 * 4 = 30.
  return counts.n1 + 5 * counts.n2;
}

BadnessTable ScanDaytimeBadness(ScanWatcher& watcher) {
  BadnessTable badness;
  for (int d = 1; d <= kSquareCount; ++d) {
    int squareBadness = 0;
    // The minutes run inside the squares, so a square's total is complete when the watcher is told
    // of it. The price is that the weather is set anew for each pair of square and minute.
    for (const std::int32_t t : kDaytimeMinutes) {
      AtReportMoment(t, ReportEmissions::kDaytime, [&](const SourceMode& mode) {
        watcher.ScanStarts(d);
        squareBadness += ScanBadness(ScanSquare(DaySquareOrigin(d), mode, watcher));
      });
    }
    badness[d] = squareBadness;
    watcher.BadnessKnown(d, squareBadness);
  }
  return badness;
}

int ExaminedSquare(int worstSquareAnswer) {
  // A named square is returned without touching the generator; only the answer "normal" uses up a
  // random number.
  if (worstSquareAnswer != 1) return worstSquareAnswer;
  const Real r = RandomReal();
  // Splits 0..1 into six nearly equal parts, 0.16 or 0.17 wide, for the answers 2..7. The
  // comparisons are strict, so 0.4 gives 4 while 0.5 itself gives 5.
  if (r < 0.17) return 2;
  if (r < 0.33) return 3;
  if (r < 0.5) return 4;
  if (r < 0.66) return 5;
  if (r < 0.83) return 6;
  return 7;
}

Concentrations ScanDaytimeMaxima(const SquareOrigin& origin, ScanWatcher& watcher) {
  Concentrations maxima;
  for (const std::int32_t t : kDaytimeMinutes) {
    AtReportMoment(t, ReportEmissions::kDaytime, [&](const SourceMode& mode) {
      // The same maxima go through each minute in turn, so the result covers the whole day rather
      // than its last scan.
      ScanSquareMaxima(origin, mode, maxima, watcher);
    });
  }
  return maxima;
}

SquareCounts ScanTomorrowPresent(const SquareOrigin& origin, ScanWatcher& watcher) {
  SquareCounts counts;
  // The callback runs before AtReportMoment returns, so counts is filled by the time it is handed
  // back.
  AtReportMoment(kTomorrowAfternoon, ReportEmissions::kPresent,
                 [&](const SourceMode& mode) { counts = ScanSquare(origin, mode, watcher); });
  return counts;
}

SquareCounts ScanTomorrowPassport(const SquareOrigin& origin, ScanWatcher& watcher) {
  // The same minute as the present-emission scan: nothing of the weather changes.
  SquareCounts counts;
  AtReportMoment(kTomorrowAfternoon, ReportEmissions::kPassport,
                 [&](const SourceMode& mode) { counts = ScanSquare(origin, mode, watcher); });
  return counts;
}
