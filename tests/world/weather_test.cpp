/*
 * Checks how six weather points become the weather of one minute, and how the points and the calm
 * hours move on from day to day. WeatherAt and WeatherAtPoint write their result to World.weather,
 * where ExpectWeather and the tests read it. The fixture gives each point a different value, so
 * that reading the wrong point shows. The tests of the daily advance replay the generator from a
 * known seed and depend on the order of the draws.
 */
#include <algorithm>
#include <string>

#include "tests/world/world_test_support.h"
#include "world/random_real.h"
#include "world/weather.h"

namespace {

class Weather : public WorldTest {
 protected:
  void SetUp() override {
    // The base class resets the world, so it has to run before the points are set.
    WorldTest::SetUp();
    WeatherSeries& s = World.weatherSeries;
    SetPoints(s.temperature, 11, 14, 17, 20, 23, 26);
    SetPoints(s.pressure, 701, 731, 761, 791, 811, 819);
    SetPoints(s.windDirection, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5);
    SetPoints(s.windSpeed, 1, 3, 5, 7, 9, 11);
    // Today's rain interval: none.
    s.rain[1] = 5000;
    s.rain[2] = 5000;
  }
};

// Temperature and pressure are whole numbers because the weather of a minute holds them rounded,
// while direction and speed stay real.
struct Expected {
  int temperature, pressure;
  Real direction, speed;
};

void ExpectWeather(const Expected& e, const char* what) {
  EXPECT_EQ(World.weather.temperature, e.temperature) << what;
  EXPECT_EQ(World.weather.pressure, e.pressure) << what;
  EXPECT_DOUBLE_EQ(World.weather.windDirection, e.direction) << what;
  EXPECT_DOUBLE_EQ(World.weather.windSpeed, e.speed) << what;
}

}  // namespace

// Point 1 holds until 08:00, then the values move in a straight line to point 2 at 15:00 and to
// point 3 at 22:00, 420 minutes each. Point 3 holds to the end of today. Point 4 serves tomorrow,
// point 5 runs to minute 5760 and point 6 serves what comes later, without interpolation.
TEST_F(Weather, PointsAndInterpolationWindows) {
  const Expected p1{11, 701, 0.5, 1}, p2{14, 731, 1.5, 3}, p3{17, 761, 2.5, 5};
  const Expected p4{20, 791, 3.5, 7}, p5{23, 811, 4.5, 9}, p6{26, 819, 5.5, 11};
  const struct {
    std::int32_t t;
    Expected e;
  } cases[] = {
      {-30, p1},
      {0, p1},
      {480, p1},
      // 08:01: one 420th of the way from point 1 to point 2.
      {481, {11, 701, 0.5 + 1.0 / 420, 1 + 2.0 / 420}},
      {690, {13, 716, 1.0, 2}},  // 12.5 rounds away from zero; 716 exactly
      {900, p2},
      {901, {14, 731, 1.5 + 1.0 / 420, 3 + 2.0 / 420}},
      {1320, p3},
      {1321, p3},
      {1440, p3},
      {1441, p4},
      {2880, p4},
      {2881, p5},
      {5760, p5},
      {5761, p6},
  };
  for (const auto& c : cases) {
    WeatherAt(c.t);
    ExpectWeather(c.e, ("t = " + std::to_string(c.t)).c_str());
  }
}

TEST_F(Weather, TemperatureAndPressureRoundHalvesUp) {
  World.weatherSeries.temperature[1] = 10.5;
  World.weatherSeries.pressure[1] = 759.5;
  World.weatherSeries.temperature[2] = 10.4999;
  // 760.5 has to give 761. Rounding halves to the even number would give 760, so this value tells
  // the two rules apart.
  World.weatherSeries.pressure[2] = 760.5;
  WeatherAtPoint(1);
  EXPECT_EQ(World.weather.temperature, 11);
  EXPECT_EQ(World.weather.pressure, 760);
  WeatherAt(900);
  EXPECT_EQ(World.weather.temperature, 10);
  EXPECT_EQ(World.weather.pressure, 761);
}

// The direction runs straight from 6.2 down to 0.1 through 3.15, not the short way across zero. A
// quarter of the way it is 6.2 - 0.25 * 6.1 = 4.675.
TEST_F(Weather, DirectionInterpolatesWithoutWrap) {
  World.weatherSeries.windDirection[1] = 6.2;
  World.weatherSeries.windDirection[2] = 0.1;
  WeatherAt(690);
  EXPECT_DOUBLE_EQ(World.weather.windDirection, 3.15);
  WeatherBetweenPoints(1, 0.25);
  EXPECT_DOUBLE_EQ(World.weather.windDirection, 4.675);
}

// The minute is whole but the ends may be fractions: 600.5 to 700.5 covers minutes 601 to 700. An
// interval of length zero rains for one minute when it lies on a whole minute, as at 650, and for
// none at 650.25.
TEST_F(Weather, RainIntervalHasClosedEndsComparedAsReals) {
  WeatherPoints& rain = World.weatherSeries.rain;
  const struct {
    Real from, to;
    std::int32_t t;
    int raining;
  } cases[] = {
      {600, 700, 599, 0},     {600, 700, 600, 1},     {600, 700, 700, 1},
      {600, 700, 701, 0},     {600.5, 700.5, 600, 0}, {600.5, 700.5, 601, 1},
      {600.5, 700.5, 700, 1}, {600.5, 700.5, 701, 0}, {650, 650, 649, 0},
      {650, 650, 650, 1},     {650, 650, 651, 0},     {650.25, 650.25, 650, 0},
      {1000, 1440, 1440, 1},  {1000, 1440, 2000, 0},
  };
  for (const auto& c : cases) {
    rain[1] = c.from;
    rain[2] = c.to;
    WeatherAt(c.t);
    EXPECT_EQ(World.weather.raining, c.raining) << c.from << ".." << c.to << " at " << c.t;
  }
}

// The hour's count is turned into minutes and the minutes past the hour are added. A count of 1
// stands for 30 minutes, so 07:59 gives 30 + 59 = 89, while a count of 3 stands for 180, so 11:15
// gives 195.
TEST_F(Weather, CalmMinutesFromTheHourCount) {
  World.calmHours[7] = 1;
  World.calmHours[11] = 3;
  World.calmHours[12] = 0;
  World.calmHours[24] = 5;
  const struct {
    std::int32_t t, calmMinutes;
  } cases[] = {
      {7 * 60, 30}, {7 * 60 + 59, 89}, {11 * 60 + 15, 195}, {12 * 60 + 40, 40}, {1440, 300},
  };
  for (const auto& c : cases) {
    WeatherAt(c.t);
    EXPECT_EQ(World.weather.calmMinutes, c.calmMinutes) << "t = " << c.t;
  }
  // Later days have no hour count: the last value stays.
  WeatherAt(1441);
  EXPECT_EQ(World.weather.calmMinutes, 300);
  WeatherAt(7000);
  EXPECT_EQ(World.weather.calmMinutes, 300);
}

TEST_F(Weather, AdvanceSeriesClampsOnlyTodaysLastPoint) {
  WeatherPoints s;
  SetPoints(s, 1, 2, 3, 29, 45, 60);  // points 5 and 6 outside 10..30 on purpose
  RandomSeed = 100;
  GeneratorReplay g{100};
  // The step is drawn before the new point 6, and swapping the two draws would change both. The
  // first draw from seed 100 is 3905 / 32768, so the step is about -15.23 and point 3 becomes
  // about 13.77.
  const Real step = (g.Next() - 0.5) * 40;  // amplitude large enough to leave the bounds
  const Real r6 = g.Next();
  AdvanceSeries(s, 40, 10, 30);
  EXPECT_EQ(s[1], 3);
  EXPECT_EQ(s[2], 29);
  const Real unclamped = 29 + step;
  EXPECT_EQ(s[3], unclamped < 10 ? 10 : unclamped > 30 ? 30 : unclamped);
  // The mean is 37, above the upper bound of 30, and has to stay so. Point 5 leans towards the
  // nearer forecast: (90 + 60) / 3 = 50.
  EXPECT_EQ(s[4], (29 + 45) / 2.0) << "not clamped";
  EXPECT_EQ(s[5], (2 * 45 + 60) / 3.0) << "not clamped";
  EXPECT_EQ(s[6], 10 + 20 * r6);
  EXPECT_EQ(RandomSeed, g.seed);

  // Both bounds, with steps chosen by the seed.
  for (std::int32_t seed = 0; seed < 64; ++seed) {
    WeatherPoints q;
    SetPoints(q, 0, 0, 0, 20, 20, 20);
    RandomSeed = seed;
    // With an amplitude of 1000 the step lies between -500 and 500, so from 20 nearly every seed
    // passes one of the bounds.
    AdvanceSeries(q, 1000, 10, 30);
    ASSERT_GE(q[3], 10);
    ASSERT_LE(q[3], 30);
  }
}

// Each of the four quantities takes two draws, first the step of point 3 and then the new point 6.
// Rain takes the last two, the start of today's interval and its new point 6.
TEST_F(Weather, AdvanceWeatherDrawsTenTimesInOrder) {
  WeatherSeries& s = World.weatherSeries;
  SetPoints(s.temperature, 0, 0, 0, 20, 20, 20);
  SetPoints(s.pressure, 0, 0, 0, 760, 760, 760);
  SetPoints(s.windDirection, 0, 0, 0, 3, 3, 3);
  SetPoints(s.windSpeed, 0, 0, 0, 6, 6, 6);
  SetPoints(s.rain, 0, 0, 0, 0.25, 0.5, 1);
  RandomSeed = 4321;
  GeneratorReplay g{4321};
  Real r[11];
  for (int i = 1; i <= 10; ++i) r[i] = g.Next();
  AdvanceWeather();
  // The starting values sit in the middle of their ranges, so no step reaches a bound: temperature
  // moves by at most 5, pressure by 20, direction by 1.5 and speed by 2.5.
  EXPECT_DOUBLE_EQ(s.temperature[3], std::clamp(20 + (r[1] - 0.5) * 10, 10.0, 30.0));
  EXPECT_DOUBLE_EQ(s.temperature[6], 10 + 20 * r[2]);
  EXPECT_DOUBLE_EQ(s.pressure[3], 760 + (r[3] - 0.5) * 40);
  EXPECT_DOUBLE_EQ(s.pressure[6], 700 + 120 * r[4]);
  EXPECT_DOUBLE_EQ(s.windDirection[3], 3 + (r[5] - 0.5) * 3);
  EXPECT_DOUBLE_EQ(s.windDirection[6], 6.28 * r[6]);
  EXPECT_DOUBLE_EQ(s.windSpeed[3], 6 + (r[7] - 0.5) * 5);
  EXPECT_DOUBLE_EQ(s.windSpeed[6], 0.01 + 14.99 * r[8]);
  // The share 0.25 is rain point 4 as it was before the advance. It bounds the start to the first
  // 1080 minutes and takes a quarter of what then remains: a draw of 0.5 gives a start of 540 and
  // an end of 540 + 225 = 765.
  EXPECT_DOUBLE_EQ(s.rain[1], 0.75 * 1440 * r[9]);
  EXPECT_DOUBLE_EQ(s.rain[2], (1440 - s.rain[1]) * 0.25 + s.rain[1]);
  EXPECT_DOUBLE_EQ(s.rain[4], 0.375);
  EXPECT_DOUBLE_EQ(s.rain[5], 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(s.rain[6], r[10]);
  EXPECT_EQ(RandomSeed, g.seed);
}

TEST_F(Weather, NoRainShareGivesAnIntervalOfLengthZero) {
  World.weatherSeries.rain[4] = 0;
  RandomSeed = 9;
  AdvanceWeather();
  EXPECT_EQ(World.weatherSeries.rain[1], World.weatherSeries.rain[2]);
}

TEST_F(Weather, CalmHoursCountAcrossDays) {
  WeatherSeries& s = World.weatherSeries;
  SetPoints(s.windSpeed, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3);
  CountCalmHours();
  for (std::size_t h = 0; h <= 24; ++h) EXPECT_EQ(World.calmHours[h], static_cast<int>(h));
  // The second day starts from the first day's last count, so hour 0 holds 24 and hour 24 holds
  // 48.
  CountCalmHours();
  EXPECT_EQ(World.calmHours[0], 24);
  EXPECT_EQ(World.calmHours[24], 48);
  // The weather of minute 1440 stays behind.
  EXPECT_EQ(World.weather.windSpeed, 0.3);
  EXPECT_EQ(World.weather.temperature, 17);
}

TEST_F(Weather, WindOfExactlyHalfAMetreEndsACalm) {
  WeatherSeries& s = World.weatherSeries;
  // Calm until the wind rises past 0.5 between 08:00 and 15:00: 0.2 + 0.8 (t - 480) / 420 is
  // 0.4286 at 10:00 and 0.5429 at 11:00; from 22:00 on it is exactly 0.5.
  SetPoints(s.windSpeed, 0.2, 1.0, 0.5, 0.5, 0.5, 0.5);
  // Yesterday's last count passes to hour 0, so hour 8 holds 4 + 8 = 12 and hour 10 holds 14
  // before the wind breaks the calm.
  World.calmHours[24] = 4;
  CountCalmHours();
  EXPECT_EQ(World.calmHours[0], 4);
  EXPECT_EQ(World.calmHours[8], 12);
  EXPECT_EQ(World.calmHours[10], 14);
  EXPECT_EQ(World.calmHours[11], 0);
  EXPECT_EQ(World.calmHours[23], 0) << "0.5 itself is wind";
  EXPECT_EQ(World.calmHours[24], 0);
}
