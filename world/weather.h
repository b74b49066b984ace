#pragma once

#include <cstdint>

#include "world/world_state.h"

// Below this wind speed the air counts as calm.
inline constexpr Real kCalmWindSpeed = 0.5;

// Copies weather point k (1..6) into World.weather; rain and calm minutes are left alone.
void WeatherAtPoint(int k);

// Interpolates points k and k + 1 with fraction f (0..1) into World.weather. The direction is
// interpolated as a plain number, across the 6.28 wrap too.
void WeatherBetweenPoints(int k, Real f);

// The weather of minute t of the current day into World.weather. Minutes past 1440 look into
// later days and keep the calm minutes of the last evaluation.
void WeatherAt(std::int32_t t);

// Moves one quantity's six points on by a day (two draws); only today's 22:00 is kept in lo..hi.
void AdvanceSeries(WeatherPoints& series, Real amplitude, Real lo, Real hi);

// The weather part of a day change: the four series and the rain, ten draws.
void AdvanceWeather();

// Refills World.calmHours for the new day; leaves the weather of minute 1440 behind.
void CountCalmHours();
