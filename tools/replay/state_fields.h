#pragma once

#include <cstddef>
#include <tuple>

#include "world/world_state.h"

// Which fields of each world record the replay tool's state line prints, under which names and
// in which order, and which it leaves out on purpose. A record that gains a field no longer
// compiles until the field is listed in one of the two: nothing can be forgotten silently.

template <typename Record, typename T>
struct Field {
  const char* name;
  T Record::*member;
};

template <typename Record, typename T>
constexpr Field<Record, T> Printed(const char* name, T Record::*member) {
  return {name, member};
}

// A field each record declares: which fields are printed, and how many are left out.
template <typename Record>
struct StateFields;

template <>
struct StateFields<GameClock> {
  // Printed at the top of the line; hours and minutes only mirror minute for the clock line.
  static constexpr auto printed =
      std::make_tuple(Printed("day", &GameClock::day), Printed("minute", &GameClock::minute),
                      Printed("dayEnded", &GameClock::dayEnded));
  static constexpr int leftOut = 2;
};

template <>
struct StateFields<WeatherState> {
  static constexpr auto printed = std::make_tuple(
      Printed("temperature", &WeatherState::temperature),
      Printed("pressure", &WeatherState::pressure),
      Printed("windDirection", &WeatherState::windDirection),
      Printed("windSpeed", &WeatherState::windSpeed), Printed("raining", &WeatherState::raining),
      Printed("calmMinutes", &WeatherState::calmMinutes));
  static constexpr int leftOut = 0;
};

template <>
struct StateFields<WeatherSeries> {
  static constexpr auto printed = std::make_tuple(
      Printed("temperature", &WeatherSeries::temperature),
      Printed("pressure", &WeatherSeries::pressure),
      Printed("windDirection", &WeatherSeries::windDirection),
      Printed("windSpeed", &WeatherSeries::windSpeed), Printed("rain", &WeatherSeries::rain));
  static constexpr int leftOut = 0;
};

template <>
struct StateFields<EmissionSource> {
  // The passport (position, stack, gases, emissions) never changes during a game.
  static constexpr auto printed =
      std::make_tuple(Printed("regime", &EmissionSource::regime),
                      Printed("regimeChangeAt", &EmissionSource::regimeChangeAt),
                      Printed("accidentStart", &EmissionSource::accidentStart),
                      Printed("accidentEnd", &EmissionSource::accidentEnd),
                      Printed("labAccepted", &EmissionSource::labAccepted));
  static constexpr int leftOut = 8;
};

template <>
struct StateFields<ControlStation> {
  // The stations stand where the scenario put them.
  static constexpr auto printed = std::make_tuple(
      Printed("workFrom", &ControlStation::workFrom), Printed("failAt", &ControlStation::failAt),
      Printed("repairedAt", &ControlStation::repairedAt),
      Printed("nextFailAt", &ControlStation::nextFailAt),
      Printed("working", &ControlStation::working));
  static constexpr int leftOut = 2;
};

template <>
struct StateFields<RepairCrew> {
  static constexpr auto printed = std::make_tuple(Printed("station", &RepairCrew::station),
                                                  Printed("busyUntil", &RepairCrew::busyUntil));
  static constexpr int leftOut = 0;
};

template <>
struct StateFields<MobileLab> {
  static constexpr auto printed = std::make_tuple(
      Printed("task", &MobileLab::task), Printed("x", &MobileLab::x), Printed("y", &MobileLab::y),
      Printed("source", &MobileLab::source), Printed("arriveAt", &MobileLab::arriveAt),
      Printed("workEndAt", &MobileLab::workEndAt), Printed("backAt", &MobileLab::backAt));
  static constexpr int leftOut = 0;
};

template <>
struct StateFields<AnalysisEntry> {
  // Whether a visit lapsed shows in the archive; the line keeps the shape older transcripts have.
  static constexpr auto printed = std::make_tuple(Printed("endAt", &AnalysisEntry::endAt),
                                                  Printed("source", &AnalysisEntry::source));
  static constexpr int leftOut = 1;
};

template <>
struct StateFields<SampleEntry> {
  static constexpr auto printed =
      std::make_tuple(Printed("endAt", &SampleEntry::endAt), Printed("x", &SampleEntry::x),
                      Printed("y", &SampleEntry::y));
  static constexpr int leftOut = 0;
};

template <>
struct StateFields<WorldState> {
  // The line opens with the clock, flat, and the mark of charged time, then the generator's seed
  // (not a world field), then the rest; the ingredients are the scenario's constants.
  static constexpr auto flat = std::make_tuple(Printed("clock", &WorldState::clock));
  static constexpr auto beforeSeed =
      std::make_tuple(Printed("timeCharged", &WorldState::timeCharged));
  static constexpr auto printed = std::make_tuple(
      Printed("weatherSeries", &WorldState::weatherSeries),
      Printed("weather", &WorldState::weather), Printed("calmHours", &WorldState::calmHours),
      Printed("meteoReportTaken", &WorldState::meteoReportTaken),
      Printed("sources", &WorldState::sources), Printed("stations", &WorldState::stations),
      Printed("crew", &WorldState::crew), Printed("labs", &WorldState::labs),
      Printed("analysisLog", &WorldState::analysisLog),
      Printed("sampleLog", &WorldState::sampleLog));
  static constexpr int leftOut = 1;
};

// The number of fields of an aggregate record, found by initialising it from ever more values
// that convert to anything.
struct AnyValue {
  template <typename T>
  operator T() const;  // never defined: only used in unevaluated checks
};

template <typename Record, typename... Values>
constexpr std::size_t FieldCount() {
  if constexpr (requires { Record{Values{}..., AnyValue{}}; }) {
    return FieldCount<Record, Values..., AnyValue>();
  } else {
    return sizeof...(Values);
  }
}

template <typename Record>
constexpr std::size_t DecidedFields() {
  using Fields = StateFields<Record>;
  std::size_t n = std::tuple_size_v<decltype(Fields::printed)>;
  if constexpr (requires { Fields::flat; }) n += std::tuple_size_v<decltype(Fields::flat)>;
  if constexpr (requires { Fields::beforeSeed; })
    n += std::tuple_size_v<decltype(Fields::beforeSeed)>;
  return n + static_cast<std::size_t>(Fields::leftOut);
}

template <typename Record>
constexpr bool EveryFieldDecided() {
  return DecidedFields<Record>() == FieldCount<Record>();
}
