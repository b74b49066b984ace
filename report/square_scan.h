#pragma once

#include "world/dispersion.h"
#include "world/one_based.h"
#include "world/world_state.h"

// The report judges the city square by square: six squares of 10 x 10 map units, A B C along
// the south edge and D E F north of them, each sampled at 50 points (ten rows, five columns
// two units apart), so one point stands for 2 % of its square.
inline constexpr int kSquareCount = 6;
inline constexpr int kSquarePoints = 50;

// The first sample point of a square: rows y0..y0 + 9, columns x0, x0 + 2, .., x0 + 8.
struct SquareOrigin {
  int y0 = 1;
  int x0 = 1;
  bool operator==(const SquareOrigin&) const = default;
};

// Squares 1..6 as the day's items sample them (B and E from X 11).
SquareOrigin DaySquareOrigin(int square);
// The same for the past night, which starts B and E at X 12.
SquareOrigin NightSquareOrigin(int square);
// "A".."F".
char SquareLetter(int square);
// Whether map point (x, y) lies in square 1..6 as the day's items take it: the 10 x 10 units its
// sample points stand for, from its origin.
bool InDaySquare(int square, int x, int y);

// For each source, which of its four regime multipliers the report's sums take.
using SourceMode = OneBased<int, kSourceCount>;
SourceMode AllSourcesAt(int period);

// A point's class: normal, above one MPC of some ingredient, above two MPC of some ingredient.
// Both tests are strict, so a concentration equal to the limit is not above it.
inline constexpr int kNormalPoint = 0;
inline constexpr int kAboveMpc = 1;
inline constexpr int kAboveTwiceMpc = 2;
int ClassifyPoint(const Concentrations& c);

// N0, N1, N2: how many of a square's 50 points fall in each class.
struct SquareCounts {
  int n0 = 0;
  int n1 = 0;
  int n2 = 0;
  int OfClass(int pointClass) const { return pointClass == 0 ? n0 : pointClass == 1 ? n1 : n2; }
  bool operator==(const SquareCounts&) const = default;
};

// Concentrations at (x, y) under the weather now in World.weather, each source's emission taken
// at the regime its mode names.
Concentrations ReportConcentrations(Real x, Real y, const SourceMode& mode);

// Told of a scan's progress point by point, so the screen can show it; the scans themselves never
// draw. The default watcher looks away.
class ScanWatcher {
 public:
  virtual ~ScanWatcher() = default;
  // Square d's scan is about to start.
  virtual void ScanStarts(int /*square*/) {}
  // One more point of the current row; the column counter has grown by 2.
  virtual void PointCounted(int /*columnCounter*/) {}
  virtual void RowCounted() {}
  virtual void ScanDone(const SquareCounts& /*counts*/) {}
  // Square d's badness summed over its scans.
  virtual void BadnessKnown(int /*square*/, int /*badness*/) {}
};
ScanWatcher& NoWatcher();

// Classifies and counts the 50 points of a square under the current weather.
SquareCounts ScanSquare(const SquareOrigin& origin, const SourceMode& mode, ScanWatcher& watcher);

// Raises each ingredient's running maximum to the largest concentration over the 50 points.
void ScanSquareMaxima(const SquareOrigin& origin, const SourceMode& mode, Concentrations& maxima,
                      ScanWatcher& watcher);
