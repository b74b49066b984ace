#include "world/dispersion.h"

#include <cmath>

#include "world/predicates.h"
#include "world/weather.h"

namespace {

// Pi is taken as 3.14 throughout, as the city's model has always computed it; the plume sectors
// and their wrap at 6.28 depend on these exact values.
constexpr Real kPi = 3.14;
constexpr Real kHalfPi = 1.57;
constexpr Real kThreeHalvesPi = 4.71;
constexpr Real kTwoPi = 6.28;

constexpr Real kMetresPerUnit = 150;

// Bearing of the point (dx, dy) metres away, seen from the source; points within a map unit of
// the source's column or row are taken as due north/south or east/west.
Real Bearing(Real dx, Real dy) {
  const Real ax = std::fabs(dx);
  const Real ay = std::fabs(dy);
  if (ax < kMetresPerUnit) return dy > 0 ? kHalfPi : kThreeHalvesPi;
  if (ay < kMetresPerUnit) return dx > 0 ? 0 : kPi;
  const Real b = std::atan(ay / ax);
  if (dy > 0) return dx > 0 ? b : kPi - b;
  return dx > 0 ? kTwoPi - b : kPi + b;
}

// Angle between the wind direction and the bearing, across the wrap where they lie either side.
Real AngleToWind(Real wind, Real bearing) {
  if (wind < kHalfPi && bearing > kThreeHalvesPi) return (kTwoPi - bearing) + wind;
  if (wind > kThreeHalvesPi && bearing < kHalfPi) return (kTwoPi + bearing) - wind;
  return std::fabs(wind - bearing);
}

// Tells, without the arctangent, that a point off both of the source's axes lies well outside
// the plume. The bearing built with 3.14 is off the true one by at most 6.28 - 2pi (0.0032) and
// the wrap rule adds as much again, so a true angle to the wind above halfAngle + 0.01 always
// gives an angle at or above halfAngle, and a factor of 0.
struct SectorScreen {
  bool active;
  Real windX, windY, cosLimitSquared;

  SectorScreen(Real wind, Real sinHalf, Real cosHalf)
      : active(wind >= 0 && wind <= kTwoPi), windX(std::cos(wind)), windY(std::sin(wind)) {
    // cos(halfAngle + 0.01) by the sum rule.
    const Real cosLimit = cosHalf * 0.9999500004166653 - sinHalf * 0.009999833334166664;
    cosLimitSquared = cosLimit * cosLimit;
  }

  bool FarOutside(Real dx, Real dy) const {
    if (!active || std::fabs(dx) < kMetresPerUnit || std::fabs(dy) < kMetresPerUnit) return false;
    const Real along = dx * windX + dy * windY;
    return along <= 0 || along * along < cosLimitSquared * (dx * dx + dy * dy);
  }
};

void WindFactors(Real x, Real y, Real pressureFactor, DilutionFactors& k) {
  const WeatherState& w = World.weather;
  const Real u = w.windSpeed;
  const Real phi = w.windDirection;
  const Real halfAngle = 0.872 - 0.035 * u;
  const Real sinHalf = std::sin(halfAngle);
  const Real cosHalf = std::cos(halfAngle);
  const Real tanHalf = sinHalf / cosHalf;
  const SectorScreen screen(phi, sinHalf, cosHalf);
  for (int i = 1; i <= kSourceCount; ++i) {
    const EmissionSource& s = World.sources[i];
    k[i] = 0;
    const Real dx = (x - s.x) * kMetresPerUnit;
    const Real dy = (y - s.y) * kMetresPerUnit;
    if (screen.FarOutside(dx, dy)) continue;
    const Real delta = AngleToWind(phi, Bearing(dx, dy));
    if (delta >= halfAngle) continue;
    const Real r = std::sqrt(dx * dx + dy * dy);
    const Real downwind = std::cos(delta) * r;
    const Real crosswind = std::sin(delta) * r;
    // Too close for the plume to have come down yet.
    if (s.height >= downwind) continue;
    const Real spread = 1 - (crosswind / downwind) / tanHalf;
    k[i] = (300000 / u / downwind / downwind) * spread * spread * pressureFactor *
           std::exp(-10 * s.height / downwind);
  }
}

void CalmFactors(Real x, Real y, Real pressureFactor, DilutionFactors& k) {
  const WeatherState& w = World.weather;
  const Real radius = w.calmMinutes / 3.0 + 1000;
  const Real cosPhi = std::cos(w.windDirection);
  const Real sinPhi = std::sin(w.windDirection);
  const Real age = std::sqrt(w.calmMinutes + 80.0);
  for (int i = 1; i <= kSourceCount; ++i) {
    const EmissionSource& s = World.sources[i];
    k[i] = 0;
    // The patch drifts 5 m per metre of height along the last wind direction.
    const Real cx = 5 * s.height * cosPhi + s.x * kMetresPerUnit;
    const Real cy = 5 * s.height * sinPhi + s.y * kMetresPerUnit;
    const Real ex = x * kMetresPerUnit - cx;
    const Real ey = y * kMetresPerUnit - cy;
    const Real d = std::sqrt(ex * ex + ey * ey);
    if (d < radius) k[i] = (1 - d / radius) * age * 300 / (s.height * s.height) * pressureFactor;
  }
}

}  // namespace

DilutionFactors Dispersion(Real x, Real y) {
  DilutionFactors k;
  const Real pressureFactor = (World.weather.pressure - 160) / 600.0;
  if (World.weather.windSpeed >= kCalmWindSpeed) {
    WindFactors(x, y, pressureFactor, k);
  } else {
    CalmFactors(x, y, pressureFactor, k);
  }
  if (World.weather.raining != 0) {
    for (int i = 1; i <= kSourceCount; ++i) k[i] *= 0.75;
  }
  return k;
}

Concentrations ConcentrationAt(Real x, Real y, std::int32_t t) {
  WeatherAt(t);
  const DilutionFactors k = Dispersion(x, y);
  Concentrations c;
  // Each ingredient still sums its sources in the order 1..15; a source with no share adds
  // exactly nothing and is passed over.
  for (int i = 1; i <= kSourceCount; ++i) {
    if (k[i] == 0) continue;
    const EmissionSource& s = World.sources[i];
    const Real level = s.regime[RegimePeriod(i, t)];
    for (int j = 1; j <= kIngredientCount; ++j) c[j] += s.emission[j] * level * k[i];
  }
  return c;
}
