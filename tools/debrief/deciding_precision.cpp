/*
 * Finds how many decimals a number needs by writing it, reading the text back and comparing both
 * with the threshold.
 */
#include "tools/debrief/deciding_precision.h"

#include <algorithm>
#include <cstdlib>

#include "tools/debrief/html_text.h"

namespace {

int Side(Real value, Real threshold) {
  return value < threshold ? -1 : value > threshold ? 1 : 0;
}

}  // namespace

int DecidingDecimals(Real value, Real threshold) {
  const int side = Side(value, threshold);
  for (int decimals = 2; decimals < kMostDecimals; ++decimals) {
    const Real written = std::strtod(Fixed(value, decimals).c_str(), nullptr);
    // For 0.998 against 1, two decimals read back as 1, on the threshold, while three stay below
    // it, so 3 is returned.
    if (Side(written, threshold) == side) return decimals;
  }
  return kMostDecimals;
}

std::string OnItsSide(Real value, std::initializer_list<Real> thresholds) {
  int decimals = 2;
  for (const Real threshold : thresholds)
    decimals = std::max(decimals, DecidingDecimals(value, threshold));
  return Fixed(value, decimals);
}
