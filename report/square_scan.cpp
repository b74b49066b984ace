/*
 * Samples the points of a square and either counts them by class or raises running maxima. A scan
 * multiplies out its source weights once, then at each point sums them against the dilution
 * factors Dispersion gives for that point. Those factors follow World.weather, so the weather must
 * be set before a scan starts. ScanSquare and ScanSquareMaxima share one point loop, which tells
 * the watcher of points and rows; ScanDone comes from ScanSquare alone.
 */
#include "report/square_scan.h"

namespace {

constexpr int kSquareRows = 10;
constexpr int kSquareColumns = 5;
constexpr int kSampleStep = 2;

// Each source's emission of each ingredient at its chosen regime, worked out once per scan.
using SourceWeights = OneBased<OneBased<Real, kIngredientCount>, kSourceCount>;

SourceWeights WeightsOf(const SourceMode& mode) {
  SourceWeights w;
  for (int i = 1; i <= kSourceCount; ++i) {
    const EmissionSource& s = World.sources[i];
    for (int j = 1; j <= kIngredientCount; ++j) w[i][j] = s.regime[mode[i]] * s.emission[j];
  }
  return w;
}

Concentrations WeightedSum(Real x, Real y, const SourceWeights& w) {
  const DilutionFactors k = Dispersion(x, y);
  Concentrations c;
  // Sources add in the order 1..15; one that does not reach the point adds exactly nothing.
  for (int i = 1; i <= kSourceCount; ++i) {
    if (k[i] == 0) continue;
    for (int j = 1; j <= kIngredientCount; ++j) c[j] += w[i][j] * k[i];
  }
  return c;
}

// Visits the 50 points of a square in row order, telling the watcher as it goes.
template <typename Visit>
void ForEachPoint(const SquareOrigin& o, ScanWatcher& watcher, Visit visit) {
  for (int y = o.y0; y < o.y0 + kSquareRows; ++y) {
    int columnCounter = 0;
    // From x0 = 1 this visits 1, 3, 5, 7 and 9, while the column counter told to the watcher reads
    // 2, 4, 6, 8 and 10.
    for (int x = o.x0; x < o.x0 + kSquareColumns * kSampleStep; x += kSampleStep) {
      visit(x, y);
      columnCounter += kSampleStep;
      watcher.PointCounted(columnCounter);
    }
    watcher.RowCounted();
  }
}

}  // namespace

SquareOrigin DaySquareOrigin(int square) {
  // Square 5 gives (5 - 1) % 3 = 1, so its origin is y0 = 11, x0 = 11.
  const int across = (square - 1) % 3;
  return {square <= 3 ? 1 : 11, 1 + 10 * across};
}

SquareOrigin NightSquareOrigin(int square) {
  SquareOrigin o = DaySquareOrigin(square);
  // The night's middle squares have always been sampled one unit further east.
  if (o.x0 == 11) o.x0 = 12;
  return o;
}

bool InDaySquare(int square, int x, int y) {
  const SquareOrigin o = DaySquareOrigin(square);
  return x >= o.x0 && x < o.x0 + kSquareColumns * kSampleStep && y >= o.y0 &&
         y < o.y0 + kSquareRows;
}

char SquareLetter(int square) {
  return static_cast<char>('A' + square - 1);
}

SourceMode AllSourcesAt(int period) {
  SourceMode mode;
  for (int i = 1; i <= kSourceCount; ++i) mode[i] = period;
  return mode;
}

int ClassifyPoint(const Concentrations& c) {
  // The double limit is tried for every ingredient first; in a single loop an early ingredient
  // just over its MPC would hide a later one above twice its own.
  for (int j = 1; j <= kIngredientCount; ++j)
    if (c[j] > 2 * World.ingredients[j].mpc) return kAboveTwiceMpc;
  for (int j = 1; j <= kIngredientCount; ++j)
    if (c[j] > World.ingredients[j].mpc) return kAboveMpc;
  return kNormalPoint;
}

Concentrations ReportConcentrations(Real x, Real y, const SourceMode& mode) {
  return WeightedSum(x, y, WeightsOf(mode));
}

ScanWatcher& NoWatcher() {
  static ScanWatcher none;
  return none;
}

SquareCounts ScanSquare(const SquareOrigin& origin, const SourceMode& mode, ScanWatcher& watcher) {
  const SourceWeights w = WeightsOf(mode);
  SquareCounts counts;
  ForEachPoint(origin, watcher, [&](int x, int y) {
    switch (ClassifyPoint(WeightedSum(x, y, w))) {
      case kNormalPoint:
        ++counts.n0;
        break;
      case kAboveMpc:
        ++counts.n1;
        break;
      default:
        ++counts.n2;
        break;
    }
  });
  watcher.ScanDone(counts);
  return counts;
}

void ScanSquareMaxima(const SquareOrigin& origin, const SourceMode& mode, Concentrations& maxima,
                      ScanWatcher& watcher) {
  const SourceWeights w = WeightsOf(mode);
  ForEachPoint(origin, watcher, [&](int x, int y) {
    const Concentrations c = WeightedSum(x, y, w);
    // The maxima are not cleared here, so a caller can carry them through several scans and must
    // set their starting values itself.
    for (int j = 1; j <= kIngredientCount; ++j)
      if (maxima[j] < c[j]) maxima[j] = c[j];
  });
}
