#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "report/enterprise_state.h"
#include "report/report_truth.h"
#include "world/one_based.h"
#include "world/world_state.h"

// The truth of one game day as the debrief shows it, read off the world with the game's own
// predicates and report code: the enterprises' classes and accident states, the stations' faults
// and repairs, and maps of the concentrations at the report's moments.

// The map covers the cursor's points X 1..30, Y 1..20.
inline constexpr int kMapColumns = 30;
inline constexpr int kMapRows = 20;
inline constexpr int kMapPoints = kMapColumns * kMapRows;

// The colour classes of a concentration in multiples of its MPC: up to 0.25, 0.5, 0.75, 1, 1.5,
// 2, 3, 5 and above 5. The limits 1 and 2 are the report's own, tested the same strict way.
inline constexpr std::array<Real, 8> kBinLimits = {0.25, 0.5, 0.75, 1, 1.5, 2, 3, 5};
inline constexpr int kBinCount = static_cast<int>(kBinLimits.size()) + 1;
int ConcentrationBin(Real concentration, Real mpc);

// One ingredient over the city: the class of each point, row by row from the north edge (Y 20)
// and west to east within a row, and its largest multiple of the MPC.
struct IngredientMap {
  std::array<std::uint8_t, kMapPoints> bins{};
  Real peak = 0;
};

// A moment of the report: the weather minute and the emissions its item sums.
struct ReportMoment {
  std::int32_t minute = 0;
  ReportEmissions emissions = ReportEmissions::kNight;
};
// The night at 06:30, the day at 08:00, 13:00 and 18:00, tomorrow at 15:00 with the emissions
// running now and with passport emissions.
const std::vector<ReportMoment>& ReportMoments();

struct MomentMaps {
  ReportMoment moment;
  OneBased<IngredientMap, kIngredientCount> ingredients;
};

// A station going out of order, or working again, at a minute of the day; minute 0 with working
// false means it was out of order when the day began.
struct StationChange {
  int station = 0;
  std::int32_t minute = 0;
  bool working = false;
};

struct DayTruth {
  // The day's world as it was read: regimes, accidents, stations, the passport data.
  WorldState world;
  OneBased<EnterpriseClass, kSourceCount> classes;
  OneBased<int, kSourceCount> accidentStates;
  EnterpriseTally tally;
  std::vector<StationChange> stationChanges;
  std::vector<MomentMaps> maps;
};

// The truth of the day now in World. The maps take the weather of other minutes; the world is
// put back as it was found, so the game plays on unchanged.
DayTruth ReadDayTruth();
