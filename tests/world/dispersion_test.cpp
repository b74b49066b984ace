#include <cmath>
#include <string>

#include "tests/world/world_test_support.h"
#include "world/dispersion.h"
#include "world/predicates.h"
#include "world/random_real.h"
#include "world/scenario.h"
#include "world/weather.h"

namespace {

class DispersionTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    InitScenario();
    Wind(3, 0);
  }

  static void Wind(Real speed, Real direction) {
    World.weather.windSpeed = speed;
    World.weather.windDirection = direction;
    World.weather.pressure = 760;
    World.weather.raining = 0;
    World.weather.calmMinutes = 0;
  }

  // Factor of source i at the point dx, dy metres away from it.
  static Real FactorAt(int i, Real dx, Real dy) {
    const EmissionSource& s = World.sources[i];
    return Dispersion(s.x + dx / 150, s.y + dy / 150)[i];
  }
};

// The plume formula for a point at distance r from a source of height h, at angle delta from
// the wind, with pressure factor 1.
Real Plume(Real h, Real u, Real r, Real delta) {
  const Real theta = 0.872 - 0.035 * u;
  const Real xd = std::cos(delta) * r;
  const Real yd = std::sin(delta) * r;
  const Real spread = 1 - (yd / xd) / std::tan(theta);
  return 300000 / u / xd / xd * spread * spread * std::exp(-10 * h / xd);
}

void ExpectRelative(Real actual, Real expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-9) << what;
}

}  // namespace

TEST_F(DispersionTest, PointOnTheSourceGetsNothingInTheWind) {
  Wind(3, 4.71);  // due south, where the bearing of the source's own point is taken to lie
  const DilutionFactors k = Dispersion(24, 5);
  EXPECT_EQ(k[1], 0);
}

TEST_F(DispersionTest, PointsNearTheSourcesAxesAreTakenAsOnThem) {
  // Source 1 has height 70; u = 3.
  const struct {
    Real dx, dy, wind;
  } cases[] = {
      {100, 1000, 1.57},  {-100, 1000, 1.57}, {100, -1000, 4.71},
      {0, -1000, 4.71},   {1000, -100, 0},    {1000, 100, 0},
      {-1000, 100, 3.14}, {-1000, 0, 3.14},   {149.9, -2000, 4.71},
  };
  for (const auto& c : cases) {
    Wind(3, c.wind);
    const Real r = std::hypot(c.dx, c.dy);
    ExpectRelative(FactorAt(1, c.dx, c.dy), 300000 / 3 / (r * r) * std::exp(-700 / r),
                   "dx " + std::to_string(c.dx) + " dy " + std::to_string(c.dy));
  }
}

TEST_F(DispersionTest, BearingUsesPiAsWritten) {
  // True diagonals: the wind points exactly at the point, but the bearing is built from 3.14.
  const Real b = std::atan(1.0);
  const Real pi = std::acos(-1.0);
  const struct {
    Real dx, dy, wind, bearing;
  } cases[] = {
      {1000, 1000, pi / 4, b},
      {-1000, 1000, 3 * pi / 4, 3.14 - b},
      {-1000, -1000, 5 * pi / 4, 3.14 + b},
      {1000, -1000, 7 * pi / 4, 6.28 - b},
      // A whole map unit off the axis is no longer taken as on it.
      {150, 1000, 1.57, std::atan(1000 / 150.0)},
      {-1000, -150, 3.14, 3.14 + std::atan(150 / 1000.0)},
  };
  for (const auto& c : cases) {
    Wind(3, c.wind);
    ExpectRelative(FactorAt(1, c.dx, c.dy),
                   Plume(70, 3, std::hypot(c.dx, c.dy), std::fabs(c.wind - c.bearing)),
                   "wind " + std::to_string(c.wind));
  }
}

TEST_F(DispersionTest, AngleAcrossTheWrap) {
  const Real dx = 3000;
  const struct {
    Real wind, bearingOffset;  // bearing 6.28 - offset below the axis, +offset above
    bool below;
  } cases[] = {{0.1, 0.08, true}, {6.2, 0.1, false}};
  for (const auto& c : cases) {
    Wind(2, c.wind);
    const Real dy = (c.below ? -1 : 1) * dx * std::tan(c.bearingOffset);
    ExpectRelative(FactorAt(1, dx, dy), Plume(70, 2, std::hypot(dx, dy), 0.18),
                   "wind " + std::to_string(c.wind));
  }
}

TEST_F(DispersionTest, SectorEdgeIsOutside) {
  const Real u = 2;
  const Real theta = 0.872 - 0.035 * u;
  Wind(u, theta);  // the point lies due east, bearing 0, so the angle is theta itself
  EXPECT_EQ(FactorAt(1, 2000, 0), 0);
  Wind(u, theta * (1 - 1e-6));
  EXPECT_GT(FactorAt(1, 2000, 0), 0);
  Wind(u, theta / 2);
  ExpectRelative(FactorAt(1, 2000, 0), Plume(70, u, 2000, theta / 2), "half the sector");
}

TEST_F(DispersionTest, NothingUntilThePlumeHasComeDown) {
  Wind(3, 1.57);  // north
  // Source 12 is 300 m high: at 300 m downwind nothing, at 450 m the plume.
  EXPECT_EQ(FactorAt(12, 0, 150), 0);
  EXPECT_EQ(FactorAt(12, 0, 300), 0);
  ExpectRelative(FactorAt(12, 0, 450), 300000 / 3.0 / (450 * 450) * std::exp(-3000 / 450.0),
                 "450 m");
  // Upwind of the source nothing either.
  EXPECT_EQ(FactorAt(12, 0, -3000), 0);
}

TEST_F(DispersionTest, HalfAMetreIsWindAndBelowIsCalm) {
  Wind(0.5, 0);
  EXPECT_EQ(FactorAt(1, 0, 0), 0) << "wind regime: nothing at the source itself";
  ExpectRelative(FactorAt(1, 3000, 0), Plume(70, 0.5, 3000, 0), "0.5 m/s plume");
  Wind(0.49, 0);
  EXPECT_GT(FactorAt(1, 0, 0), 0) << "calm regime: the patch covers the source";
}

TEST_F(DispersionTest, CalmPatchCentreAndEdge) {
  // Source 9 at (22, 2), 300 m high: its patch drifts 1500 m, ten map units, along the wind.
  Wind(0.2, 0);
  World.weather.calmMinutes = 150;  // radius 1050 m, seven map units
  const Real centre = std::sqrt(230.0) * 300 / (300 * 300);
  ExpectRelative(Dispersion(32, 2)[9], centre, "centre");
  ExpectRelative(Dispersion(35.5, 2)[9], centre / 2, "half way");
  ExpectRelative(Dispersion(32, 5.5)[9], centre / 2, "half way north");
  EXPECT_GT(Dispersion(38.99, 2)[9], 0);
  EXPECT_EQ(Dispersion(39, 2)[9], 0) << "edge";
  EXPECT_EQ(Dispersion(32, 9)[9], 0) << "edge";
  EXPECT_EQ(Dispersion(22, 2)[9], 0) << "the source itself lies outside its drifted patch";

  // Wind towards the west moves the patch the other way.
  World.weather.windDirection = 3.14;
  const Real cx = 1500 * std::cos(3.14) + 3300;
  const Real cy = 1500 * std::sin(3.14) + 300;
  ExpectRelative(Dispersion(12, 2)[9], (1 - std::hypot(1800 - cx, 300 - cy) / 1050) * centre,
                 "drifted west");
  EXPECT_EQ(Dispersion(32, 2)[9], 0);
}

TEST_F(DispersionTest, RainTakesAQuarterOffEveryFactor) {
  for (const Real speed : {3.0, 0.2}) {
    Wind(speed, 0.7);
    World.weather.calmMinutes = 300;
    for (Real x = 0; x <= 30; x += 1.5) {
      for (Real y = 0; y <= 20; y += 2.5) {
        World.weather.raining = 0;
        const DilutionFactors dry = Dispersion(x, y);
        World.weather.raining = 1;
        const DilutionFactors wet = Dispersion(x, y);
        for (int i = 1; i <= kSourceCount; ++i) ASSERT_EQ(wet[i], dry[i] * 0.75);
      }
    }
  }
}

TEST_F(DispersionTest, PressureFactor) {
  const struct {
    int pressure;
    Real factor;
  } cases[] = {{700, 0.9}, {760, 1.0}, {820, 1.1}};
  for (const Real speed : {3.0, 0.2}) {
    Wind(speed, 0);
    const Real normal = Dispersion(27, 5)[1];
    ASSERT_GT(normal, 0);
    for (const auto& c : cases) {
      World.weather.pressure = c.pressure;
      ExpectRelative(Dispersion(27, 5)[1], normal * c.factor, std::to_string(c.pressure));
    }
  }
}

TEST_F(DispersionTest, ConcentrationWeightsByThePeriodOfEachSource) {
  for (int i = 1; i <= kSourceCount; ++i) {
    EmissionSource& s = World.sources[i];
    s.regime[1] = 1;
    s.regime[2] = 10;
    s.regime[3] = 100;
    s.regime[4] = 1000;
    s.regimeChangeAt = i % 2 ? 500 : 700;
  }
  WeatherSeries& w = World.weatherSeries;
  SetPoints(w.windSpeed, 4, 2, 3, 3, 3, 3);
  SetPoints(w.windDirection, 1.2, 1.0, 0.8, 0, 0, 0);
  SetPoints(w.pressure, 740, 780, 760, 760, 760, 760);
  World.weatherSeries.rain[1] = 2000;
  World.weatherSeries.rain[2] = 2000;

  const Real x = 20, y = 15;
  for (const std::int32_t t : {420, 600, 1141}) {
    const Concentrations c = ConcentrationAt(x, y, t);
    const WeatherState left = World.weather;
    WeatherAt(t);
    EXPECT_EQ(left, World.weather) << "the weather of minute t stays behind";
    const DilutionFactors k = Dispersion(x, y);
    for (int j = 1; j <= kIngredientCount; ++j) {
      Real expected = 0;
      for (int i = 1; i <= kSourceCount; ++i) {
        const Real level = t == 420 ? 1 : t == 1141 ? 1000 : i % 2 ? 100 : 10;
        expected += World.sources[i].emission[j] * level * k[i];
      }
      ExpectRelative(c[j], expected, "t " + std::to_string(t) + " j " + std::to_string(j));
    }
  }
  // Somewhere downwind of the city there is something to weigh.
  EXPECT_GT(ConcentrationAt(x, y, 600)[1], 0);
}

namespace {

// The wind regime step by step, every source evaluated in full: the oracle for the shortcut
// that passes over sources far off the plume.
Real FullWindFactor(int i, Real x, Real y) {
  const EmissionSource& s = World.sources[i];
  const Real u = World.weather.windSpeed;
  const Real phi = World.weather.windDirection;
  const Real theta = 0.872 - 0.035 * u;
  const Real tanTheta = std::sin(theta) / std::cos(theta);
  const Real dx = (x - s.x) * 150;
  const Real dy = (y - s.y) * 150;
  Real beta;
  if (std::fabs(dx) < 150) {
    beta = dy > 0 ? 1.57 : 4.71;
  } else if (std::fabs(dy) < 150) {
    beta = dx > 0 ? 0 : 3.14;
  } else {
    const Real b = std::atan(std::fabs(dy) / std::fabs(dx));
    beta = dy > 0 ? (dx > 0 ? b : 3.14 - b) : (dx > 0 ? 6.28 - b : 3.14 + b);
  }
  Real delta;
  if (phi < 1.57 && beta > 4.71) {
    delta = (6.28 - beta) + phi;
  } else if (phi > 4.71 && beta < 1.57) {
    delta = (6.28 + beta) - phi;
  } else {
    delta = std::fabs(phi - beta);
  }
  if (delta >= theta) return 0;
  const Real r = std::sqrt(dx * dx + dy * dy);
  const Real xd = std::cos(delta) * r;
  const Real yd = std::sin(delta) * r;
  if (s.height >= xd) return 0;
  const Real spread = 1 - (yd / xd) / tanTheta;
  const Real f = (World.weather.pressure - 160) / 600.0;
  return (300000 / u / xd / xd) * spread * spread * f * std::exp(-10 * s.height / xd);
}

}  // namespace

TEST_F(DispersionTest, ShortcutNeverChangesAFactor) {
  int inside = 0;
  for (const Real u : {0.5, 3.0, 15.0}) {
    const Real theta = 0.872 - 0.035 * u;
    for (int step = -2; step <= 128; ++step) {
      const Real phi = step * 0.05 > 6.28 ? 6.28 : step * 0.05;
      Wind(u, phi);
      World.weather.pressure = 731;
      auto check = [&](Real x, Real y) {
        const DilutionFactors k = Dispersion(x, y);
        for (int i = 1; i <= kSourceCount; ++i) {
          ASSERT_EQ(k[i], FullWindFactor(i, x, y))
              << "source " << i << " at " << x << ", " << y << " wind " << phi << " u " << u;
          if (k[i] > 0) ++inside;
        }
      };
      for (int y = 0; y <= 20; ++y) {
        for (int x = 0; x <= 30; ++x) check(x, y);
      }
      // Points just either side of every source's sector edges, where the shortcut is closest
      // to passing over a source it must not.
      for (int i = 1; i <= kSourceCount; ++i) {
        const EmissionSource& s = World.sources[i];
        for (const Real side : {-1.0, 1.0}) {
          for (const Real off : {-0.004, -0.001, 0.0, 0.001, 0.004, 0.007, 0.011}) {
            for (const Real r : {500.0, 1500.0, 4000.0}) {
              const Real a = phi + side * (theta + off);
              check(s.x + r * std::cos(a) / 150, s.y + r * std::sin(a) / 150);
            }
          }
        }
      }
    }
  }
  EXPECT_GT(inside, 10000) << "the sweep reaches into the plumes";
}
