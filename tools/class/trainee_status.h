#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where one trainee's game stands, as the server's own headless replay of the keys it holds
// finds it: the pages see only this, never what a trainee's page claims.

// One item of a day's report as the trainee answered it.
struct ReportItemStatus {
  int item = 0;          // 1..5
  std::string question;  // the item's question, short, in Russian
  std::string answer;    // the trainee's answer in words
  double points = 0;     // as the report's screen shows them
  double maximum = 0;
  bool operator==(const ReportItemStatus&) const = default;
};

struct DayStatus {
  int day = 0;
  double grade = 0;    // as the report showed it
  double average = 0;  // the mean after this day
  double maximum = 0;  // the grade of a report with every item in full
  std::vector<ReportItemStatus> items;
  bool operator==(const DayStatus&) const = default;
};

struct ExpectationStatus {
  std::string text;  // what was expected, one line
  bool met = false;
  std::string why;  // of a miss
  bool operator==(const ExpectationStatus&) const = default;
};

struct TraineeStatus {
  std::size_t keys = 0;    // the keys replayed
  int day = 0;             // the game's day, 0 before the first
  std::string time;        // the game's clock, "10:35"; empty before the first day
  std::string lastAction;  // the last main-menu action begun, its name on the bar; empty for none
  bool ended = false;      // left with End
  std::vector<DayStatus> days;  // the days filed, in order
  std::vector<ExpectationStatus> expectations;
  int expectationPoints = 0;
  int expectationPointsPossible = 0;
  std::string failure;  // the replay could not run: why, one line; the rest is then empty
  bool operator==(const TraineeStatus&) const = default;
};

// The status as one JSON object, and back (nothing for text that is not one).
std::string StatusJson(const TraineeStatus& status);
std::optional<TraineeStatus> ParseStatusJson(std::string_view text);
