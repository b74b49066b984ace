#include "world/weather.h"

#include "world/random_real.h"
#include "world/rounding.h"

namespace {

Real Between(const WeatherPoints& q, int k, Real f) {
  return (q[k + 1] - q[k]) * f + q[k];
}

}  // namespace

void WeatherAtPoint(int k) {
  const WeatherSeries& s = World.weatherSeries;
  WeatherState& w = World.weather;
  w.temperature = RoundToInt(s.temperature[k]);
  w.pressure = RoundToInt(s.pressure[k]);
  w.windDirection = s.windDirection[k];
  w.windSpeed = s.windSpeed[k];
}

void WeatherBetweenPoints(int k, Real f) {
  const WeatherSeries& s = World.weatherSeries;
  WeatherState& w = World.weather;
  w.temperature = RoundToInt(Between(s.temperature, k, f));
  w.pressure = RoundToInt(Between(s.pressure, k, f));
  w.windDirection = Between(s.windDirection, k, f);
  w.windSpeed = Between(s.windSpeed, k, f);
}

void WeatherAt(std::int32_t t) {
  // Points 1, 2, 3 are today's 08:00, 15:00 and 22:00; 4 tomorrow 15:00, 5 and 6 further on.
  if (t <= 480) {
    WeatherAtPoint(1);
  } else if (t <= 900) {
    WeatherBetweenPoints(1, static_cast<Real>(t - 480) / 420);
  } else if (t <= 1320) {
    WeatherBetweenPoints(2, static_cast<Real>(t - 900) / 420);
  } else if (t <= kMinutesPerDay) {
    WeatherAtPoint(3);
  } else if (t <= 2880) {
    WeatherAtPoint(4);
  } else if (t <= 5760) {
    WeatherAtPoint(5);
  } else {
    WeatherAtPoint(6);
  }

  const WeatherPoints& rain = World.weatherSeries.rain;
  const Real minute = t;
  World.weather.raining = rain[1] <= minute && minute <= rain[2] ? 1 : 0;

  // Only today's hours are counted; an earlier day has no count to read either.
  const std::int32_t h = t / 60;
  if (t <= kMinutesPerDay && h >= 0) {
    const std::int32_t hours = World.calmHours[static_cast<std::size_t>(h)];
    // A calm that began within this hour is taken to be half an hour old.
    World.weather.calmMinutes = hours == 1 ? t % 60 + 30 : hours * 60 + t % 60;
  }
}

void AdvanceSeries(WeatherPoints& s, Real amplitude, Real lo, Real hi) {
  s[1] = s[3];
  s[2] = s[4];
  s[3] = s[4] + (RandomReal() - 0.5) * amplitude;
  if (s[3] < lo) s[3] = lo;
  if (s[3] > hi) s[3] = hi;
  s[4] = (s[4] + s[5]) / 2;
  s[5] = (2 * s[5] + s[6]) / 3;
  s[6] = lo + (hi - lo) * RandomReal();
}

void AdvanceWeather() {
  WeatherSeries& s = World.weatherSeries;
  AdvanceSeries(s.temperature, 10, 10, 30);
  AdvanceSeries(s.pressure, 40, 700, 820);
  AdvanceSeries(s.windDirection, 3, 0, 6.28);
  AdvanceSeries(s.windSpeed, 5, 0.01, 15);

  // Today's rain starts at a random minute and covers the old share of the rest of the day.
  WeatherPoints& rain = s.rain;
  rain[1] = (1 - rain[4]) * kMinutesPerDay * RandomReal();
  rain[2] = (kMinutesPerDay - rain[1]) * rain[4] + rain[1];
  rain[4] = (rain[4] + rain[5]) / 2;
  rain[5] = (2 * rain[5] + rain[6]) / 3;
  rain[6] = RandomReal();
}

void CountCalmHours() {
  World.calmHours[0] = World.calmHours[24];
  for (std::size_t h = 1; h <= 24; ++h) {
    WeatherAt(static_cast<std::int32_t>(60 * h));
    World.calmHours[h] = World.weather.windSpeed < kCalmWindSpeed ? World.calmHours[h - 1] + 1 : 0;
  }
}
