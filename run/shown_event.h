#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What an action showed the trainee: a weather report, a table of readings, a program's answer,
// an enterprise's answer, a lab or the crew sent out, a refusal. Only what was really shown is
// told; a refused dispatch is a refusal, not a dispatch. Texts are UTF-8, as on the screen.

enum class ShownKind {
  kWeatherReport,     // report 1..6, lines (the box's title and rows)
  kEnterpriseReply,   // enterprise, reply, text
  kLabToPoint,        // lab, x, y, sampleAt
  kLabToEnterprise,   // lab, enterprise, arriveAt
  kCrewSent,          // station
  kStationTable,      // station (0 for all), mode (1 numbers, 2 against the MPC), lines, alarms
  kProgramAnswer,     // program 1..5, choice, lines, alarms
  kRefusal,           // lines (the notice); program when a program refused; station when a
                      // working station was picked for the crew
  kEnterprisePicked,  // enterprise, picked for a contact
};

// Which of the four things an enterprise can be told or asked it answered.
enum class EnterpriseReply {
  kRaisedEmission,   // "Нет ли повышенного выброса"
  kAccidentEnd,      // "Когда будет ликвидирована авария"
  kLabMessage,       // "Готово принять ПСК"
  kMeasuresMessage,  // "Меры будут приняты"
};

struct ShownEvent {
  ShownKind kind = ShownKind::kWeatherReport;
  // The game's day and minute when the trainee chose it, before its cost was charged.
  std::int32_t day = 0;
  std::int32_t minute = 0;
  int report = 0;
  int enterprise = 0;
  EnterpriseReply reply = EnterpriseReply::kRaisedEmission;
  std::string text = {};  // the enterprise's answer as shown
  int lab = 0;
  int x = 0;
  int y = 0;
  std::int32_t sampleAt = 0;  // the minute the sample is taken (its sample log entry)
  std::int32_t arriveAt = 0;  // the minute the lab arrives at the enterprise
  int station = 0;
  int mode = 0;
  int program = 0;
  std::string choice = {};  // what the trainee asked a program for, in words
  std::vector<std::string> lines = {};
  // Beside lines, or empty: '!' under each character shown in red (see ScreenRows).
  std::vector<std::string> alarms = {};
  bool operator==(const ShownEvent&) const = default;
};
