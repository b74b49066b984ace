#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/one_based.h"

// All simulation arithmetic runs in this type.
using Real = double;

// Times are minutes from 00:00 of the current game day; these two mean "never".
inline constexpr std::int32_t kNeverRepaired = 144000;
inline constexpr std::int32_t kNoAccident = 14400;

// The clock of a game day, in minutes from its midnight.
inline constexpr std::int32_t kMinutesPerDay = 1440;
inline constexpr std::int32_t kDayStartMinute = 420;  // 07:00, the working day begins
inline constexpr std::int32_t kEveningMinute =
    1140;  // 19:00, the day's last period begins after it
inline constexpr std::int32_t kDayOverMinute = 1200;  // 20:00, the working day is over
// A report filed by choice (main-menu item 8) sets the clock to this minute, which tells the
// end-of-day check to skip its notice.
inline constexpr std::int32_t kReportByChoiceMinute = 1222;

inline constexpr int kIngredientCount = 5;
inline constexpr int kSourceCount = 15;
// Sources 1..6 are of the first type (the tall stacks), 7..15 of the second.
inline constexpr int kFirstTypeSourceCount = 6;
constexpr bool IsFirstTypeSource(int i) {
  return i <= kFirstTypeSourceCount;
}
inline constexpr int kStationCount = 4;
inline constexpr int kLabCount = 2;
inline constexpr int kPeriodCount = 4;
inline constexpr int kWeatherPoints = 6;

struct GameClock {
  std::int32_t day = 0;
  std::int32_t minute = 0;
  std::int32_t hours = 0;
  std::int32_t minutes = 0;
  std::int32_t dayEnded = 0;
  bool operator==(const GameClock&) const = default;
};

struct WeatherState {
  std::int32_t temperature = 0;
  std::int32_t pressure = 0;
  Real windDirection = 0;
  Real windSpeed = 0;
  std::int32_t raining = 0;
  std::int32_t calmMinutes = 0;
  bool operator==(const WeatherState&) const = default;
};

using WeatherPoints = OneBased<Real, kWeatherPoints>;

struct WeatherSeries {
  WeatherPoints temperature;
  WeatherPoints pressure;
  WeatherPoints windDirection;
  WeatherPoints windSpeed;
  // rain[1], rain[2]: today's rain interval in minutes; rain[4..6]: rain shares.
  WeatherPoints rain;
  bool operator==(const WeatherSeries&) const = default;
};

struct Ingredient {
  std::string name;  // exactly ten characters, blank-padded
  Real mpc = 0;
  bool operator==(const Ingredient&) const = default;
};

struct EmissionSource {
  Real x = 0;
  Real y = 0;
  Real height = 0;
  Real diameter = 0;
  Real exitSpeed = 0;
  Real gasTemperature = 0;
  OneBased<Real, kIngredientCount> gasContent;
  OneBased<Real, kIngredientCount> emission;
  OneBased<Real, kPeriodCount> regime;
  std::int32_t regimeChangeAt = 0;
  std::int32_t accidentStart = 0;
  std::int32_t accidentEnd = 0;
  std::int32_t labAccepted = 0;
  bool operator==(const EmissionSource&) const = default;
};

struct ControlStation {
  Real x = 0;
  Real y = 0;
  // Kept in 32 bits: a station left broken for weeks must not wrap round into "working".
  std::int32_t workFrom = 0;
  std::int32_t failAt = 0;
  std::int32_t repairedAt = 0;
  std::int32_t nextFailAt = 0;
  std::int32_t working = 0;
  bool operator==(const ControlStation&) const = default;
};

struct RepairCrew {
  std::int32_t station = 0;
  std::int32_t busyUntil = 0;
  bool operator==(const RepairCrew&) const = default;
};

struct MobileLab {
  std::int32_t task = 0;  // 0 free, 1 air samples at a point, 2 analysis of a source
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t source = 0;
  std::int32_t arriveAt = 0;
  std::int32_t workEndAt = 0;
  std::int32_t backAt = 0;
  bool operator==(const MobileLab&) const = default;
};

// One emission analysis of the day: when its result is ready, and of which source.
struct AnalysisEntry {
  std::int32_t endAt = 0;
  std::int32_t source = 0;
  // Its lab had been given another task before the enterprise was told: it never analysed there.
  bool lapsed = false;
  bool operator==(const AnalysisEntry&) const = default;
};

// One air sample of the day: when it is taken, and where.
struct SampleEntry {
  std::int32_t endAt = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const SampleEntry&) const = default;
};

struct WorldState {
  GameClock clock;
  std::uint8_t timeCharged = 0;
  WeatherState weather;
  WeatherSeries weatherSeries;
  std::array<std::int32_t, 25> calmHours{};  // indices 0..24
  OneBased<std::int32_t, kWeatherPoints> meteoReportTaken;
  OneBased<Ingredient, kIngredientCount> ingredients;
  OneBased<EmissionSource, kSourceCount> sources;
  OneBased<ControlStation, kStationCount> stations;
  RepairCrew crew;
  OneBased<MobileLab, kLabCount> labs;
  // The day's logs grow with its dispatches, in dispatch order (the archive reads them so), as
  // many as a working day leaves time for; the daily update empties them.
  std::vector<AnalysisEntry> analysisLog;
  std::vector<SampleEntry> sampleLog;
  bool operator==(const WorldState&) const = default;
};

// The one simulated city of the run.
extern WorldState World;

// State of the one random generator; every part of the game draws from it.
extern std::int32_t RandomSeed;

// Mean of the daily grades of all days reported so far; the only value a report keeps.
extern Real AverageGrade;

// Puts every global of the simulation back to its start-of-run value (zero).
void ResetWorldGlobals();
