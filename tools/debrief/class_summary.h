#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/item_points.h"
#include "tools/debrief/session_debrief.h"

// What a class's index needs of one trainee's replay: small, so that the worker that replayed
// the trainee sends it to the one that writes the index as a few lines of text, and the class's
// sessions are never held together.

// An event of the day that a report could catch: an enterprise's accident, its raised emission
// without one, a square above the MPC at night.
struct DayEvent {
  enum class Kind { kAccident, kExceeded, kNightSquare };
  Kind kind = Kind::kAccident;
  int number = 0;  // the enterprise or the square
  bool caught = false;
  bool operator==(const DayEvent&) const = default;
};
// "авария на предприятии 8".
std::string EventText(const DayEvent& event);
// The day's events, each with whether the trainee's report caught it.
std::vector<DayEvent> DayEvents(const DayDebrief& day);

struct DaySummary {
  std::int32_t day = 0;
  OneBased<Real, kReportItemCount> points;  // as the report's screens show them
  Real grade = 0;
  Real average = 0;
  Real defaultGrade = 0;  // what the first option of every question would have scored
  std::vector<DayEvent> events;
  bool operator==(const DaySummary&) const = default;
};

struct TraineeSummary {
  // Replayed whole; replayed up to its first bad line; or not at all.
  enum class Outcome { kReplayed, kDamaged, kFailed };
  Outcome outcome = Outcome::kFailed;
  std::string error;      // why it is damaged or failed, one line naming the file
  std::string pageError;  // its page could not be written, one line
  std::int32_t seed = 0;
  std::string trainee;           // the name the recording carries; empty for none
  std::string exercise;          // the text of the exercise it played; empty for none
  std::vector<bool> met;         // each expectation of its exercise
  std::string exercisePoints;    // "15 из 18"
  std::vector<DaySummary> days;  // the days it reported, in order
  bool operator==(const TraineeSummary&) const = default;
};

// The summary of a replayed session; the outcome, errors and exercise text are the caller's.
TraineeSummary Summarize(const SessionDebrief& session);

// The summary as lines of text, and back; nothing for a text that is not one whole summary (a
// worker that stopped halfway).
std::string SummaryText(const TraineeSummary& summary);
std::optional<TraineeSummary> ParseSummary(std::string_view text);
