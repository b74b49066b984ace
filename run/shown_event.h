#pragma once

#include <cstdint>
#include <string>

// What an action showed the trainee: a weather report, an enterprise's answer, a lab or the crew
// sent out. Only what was really shown is told; a refused dispatch is not a dispatch.

enum class ShownKind {
  kWeatherReport,    // report 1..6
  kEnterpriseReply,  // enterprise, reply, text
  kLabToPoint,       // lab, x, y, sampleAt
  kLabToEnterprise,  // lab, enterprise, arriveAt
  kCrewSent,         // station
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
  bool operator==(const ShownEvent&) const = default;
};
