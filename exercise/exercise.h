#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An instructor's exercise as its file states it: the seed, the facts laid over the seed's days
// and what a good dispatcher is expected to do by when. Times are minutes of the game clock's day
// (09:40 is 580); days count from 1. Each entry keeps the line of its table, for later messages.

enum class OtherEvents { AsDrawn, Quiet };

struct ExerciseAccident {
  int enterprise = 0;
  int day = 0;
  int start = 0;
  int endDay = 0;
  int end = 0;
  double level = 0;
  int line = 0;
  bool operator==(const ExerciseAccident&) const = default;
};

struct ExerciseRaised {
  int enterprise = 0;
  int day = 0;
  int from = 0;
  int to = 1440;  // 1140 (19:00) or 1440 (24:00)
  double level = 0;
  int line = 0;
  bool operator==(const ExerciseRaised&) const = default;
};

struct ExerciseBreakdown {
  int station = 0;
  int day = 0;
  int at = 0;
  int line = 0;
  bool operator==(const ExerciseBreakdown&) const = default;
};

// The weather series' points a day's entry may set: 1 today 08:00, 2 today 15:00, 3 today 22:00,
// 4 tomorrow 15:00.
struct ExerciseWeather {
  int day = 0;
  int point = 0;
  std::optional<int> windWord;  // an index into kWindWords
  bool calm = false;            // wind = "безветрие": the direction stays as drawn
  std::optional<double> directionDegrees;  // direction = degrees, the way the wind blows
  std::optional<double> speed;
  std::optional<double> temperature;
  std::optional<double> pressure;
  int line = 0;
  bool operator==(const ExerciseWeather&) const = default;
};

// A day's rain, both ends raining, or none at all.
struct ExerciseRain {
  int day = 0;
  bool none = false;
  int from = 0;
  int to = 0;
  int line = 0;
  bool operator==(const ExerciseRain&) const = default;
};

enum class ExpectKind { Analysis, Sample, Repair, Question, Weather, Report };
enum class QuestionAsk { Any, Raised, AccidentEnd, LabMessage, MeasuresMessage };

struct ExerciseExpectation {
  ExpectKind kind = ExpectKind::Analysis;
  int byDay = 0;
  std::optional<int> by;  // the deadline's minute, itself included; none for a report item
  int points = 0;
  std::string goal;
  int enterprise = 0;  // analysis, question
  int station = 0;     // repair
  int square = 0;      // sample: 1..6 for "A".."F", or 0 with a point
  int x = 0;
  int y = 0;
  QuestionAsk ask = QuestionAsk::Any;
  int report = 0;  // weather: 1..6
  int item = 0;    // report: 1..5
  double minPoints = 0;
  int line = 0;
  bool operator==(const ExerciseExpectation&) const = default;
};

struct Exercise {
  std::string title;
  std::int32_t seed = 0;
  std::string briefing;
  OtherEvents others = OtherEvents::AsDrawn;
  bool hints = true;
  std::vector<ExerciseAccident> accidents;
  std::vector<ExerciseRaised> raised;
  std::vector<ExerciseBreakdown> breakdowns;
  std::vector<ExerciseWeather> weather;
  std::vector<ExerciseRain> rain;
  std::vector<ExerciseExpectation> expectations;
  bool operator==(const Exercise&) const = default;
};
