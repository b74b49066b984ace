/*
 * Collects one day's truth from the global World: classes, accident states and tally first, then
 * station changes minute by minute, then a set of concentration maps for each report moment. The
 * maps come last because they are computed at other minutes, and the copy of World taken at the
 * start is put back after them.
 */
#include "tools/debrief/day_truth.h"

#include "report/square_scan.h"
#include "world/predicates.h"

int ConcentrationBin(Real concentration, Real mpc) {
  int bin = 0;
  // A value equal to a limit stays in the lower bin. With an MPC of 0.5, a concentration of 0.6
  // exceeds the limits up to 1 (0.5) but not 1.5 (0.75), giving bin 4.
  while (bin < static_cast<int>(kBinLimits.size()) &&
         concentration > kBinLimits[static_cast<std::size_t>(bin)] * mpc)
    ++bin;
  return bin;
}

const std::vector<ReportMoment>& ReportMoments() {
  // Built on the first call and shared afterwards; its order is also the order of DayTruth::maps.
  static const std::vector<ReportMoment> moments = [] {
    std::vector<ReportMoment> m = {{kNightMinute, ReportEmissions::kNight}};
    for (const std::int32_t t : kDaytimeMinutes) m.push_back({t, ReportEmissions::kDaytime});
    m.push_back({kTomorrowAfternoon, ReportEmissions::kPresent});
    m.push_back({kTomorrowAfternoon, ReportEmissions::kPassport});
    return m;
  }();
  return moments;
}

namespace {

MomentMaps MapsAt(const ReportMoment& moment) {
  MomentMaps maps;
  maps.moment = moment;
  AtReportMoment(moment.minute, moment.emissions, [&](const SourceMode& mode) {
    std::size_t cell = 0;
    for (int y = kMapRows; y >= 1; --y) {
      // cell advances with x, so point (1, 20) is cell 0 and (1, 19) is cell 30.
      for (int x = 1; x <= kMapColumns; ++x, ++cell) {
        const Concentrations c = ReportConcentrations(x, y, mode);
        for (int j = 1; j <= kIngredientCount; ++j) {
          const Real mpc = World.ingredients[j].mpc;
          IngredientMap& map = maps.ingredients[j];
          map.bins[cell] = static_cast<std::uint8_t>(ConcentrationBin(c[j], mpc));
          // The peak is a ratio, so an ingredient without a positive MPC keeps a peak of 0.
          if (mpc > 0 && c[j] / mpc > map.peak) map.peak = c[j] / mpc;
        }
      }
    }
  });
  return maps;
}

std::vector<StationChange> StationChanges() {
  std::vector<StationChange> changes;
  for (int s = 1; s <= kStationCount; ++s) {
    bool working = StationWorking(s, 0);
    // A station working at minute 0 gets no entry until it first fails; after that only changes
    // are recorded.
    if (!working) changes.push_back({s, 0, false});
    for (std::int32_t t = 1; t < kMinutesPerDay; ++t) {
      const bool now = StationWorking(s, t);
      if (now != working) changes.push_back({s, t, now});
      working = now;
    }
  }
  return changes;
}

}  // namespace

DayTruth ReadDayTruth() {
  DayTruth truth;
  truth.world = World;
  for (int k = 1; k <= kSourceCount; ++k) {
    truth.classes[k] = ClassifyEnterprise(k);
    truth.accidentStates[k] = AccidentState(k);
  }
  truth.tally = CountEnterprises();
  truth.stationChanges = StationChanges();
  for (const ReportMoment& moment : ReportMoments()) truth.maps.push_back(MapsAt(moment));
  World = truth.world;
  return truth;
}
