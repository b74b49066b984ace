/*
 * Writes a TraineeStatus as JSON text and reads it back, so the field names here have to agree in
 * both directions. Writing nests the items in days and the days in the status; reading goes down
 * the same levels, each checking its fields' types through Take. Missing fields keep the struct's
 * defaults and unknown ones are ignored. A wrong type at any depth, or text that is not a JSON
 * object, makes the whole result empty, so a partly read status never comes out.
 */
#include "tools/class/trainee_status.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

json ItemJson(const ReportItemStatus& item) {
  return {{"item", item.item},
          {"question", item.question},
          {"answer", item.answer},
          {"points", item.points},
          {"maximum", item.maximum}};
}

json DayJson(const DayStatus& day) {
  json items = json::array();
  for (const ReportItemStatus& item : day.items) items.push_back(ItemJson(item));
  return {{"day", day.day},
          {"grade", day.grade},
          {"average", day.average},
          {"maximum", day.maximum},
          {"items", items}};
}

// Reads the fields it knows; a field of the wrong type makes the whole text not a status.
template <typename T>
bool Take(const json& object, const char* name, T& value) {
  // An absent field counts as success and leaves value untouched, which for these callers means
  // the struct's default.
  const auto found = object.find(name);
  if (found == object.end()) return true;
  // The check is picked at compile time from the field's type. A JSON boolean is not a number, so
  // true is refused for an int field, while 2.7 passes as a number and is cut to 2 by the
  // conversion.
  if constexpr (std::is_same_v<T, std::string>) {
    if (!found->is_string()) return false;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!found->is_boolean()) return false;
  } else {
    if (!found->is_number()) return false;
  }
  value = found->get<T>();
  return true;
}

bool ParseItem(const json& in, ReportItemStatus& item) {
  // The chain stops at the first bad field and may leave item half filled; the caller drops it
  // then.
  return in.is_object() && Take(in, "item", item.item) && Take(in, "question", item.question) &&
         Take(in, "answer", item.answer) && Take(in, "points", item.points) &&
         Take(in, "maximum", item.maximum);
}

bool ParseDay(const json& in, DayStatus& day) {
  if (!in.is_object() || !Take(in, "day", day.day) || !Take(in, "grade", day.grade) ||
      !Take(in, "average", day.average) || !Take(in, "maximum", day.maximum))
    return false;
  const auto items = in.find("items");
  // A day without the list is valid and has no items, but a list given as null is present and not
  // an array, so it is refused.
  if (items == in.end()) return true;
  if (!items->is_array()) return false;
  for (const json& entry : *items) {
    ReportItemStatus item;
    if (!ParseItem(entry, item)) return false;
    day.items.push_back(item);
  }
  return true;
}

bool ParseExpectation(const json& in, ExpectationStatus& expectation) {
  return in.is_object() && Take(in, "text", expectation.text) && Take(in, "met", expectation.met) &&
         Take(in, "why", expectation.why);
}

}  // namespace

std::string StatusJson(const TraineeStatus& status) {
  json days = json::array();
  for (const DayStatus& day : status.days) days.push_back(DayJson(day));
  json expectations = json::array();
  for (const ExpectationStatus& e : status.expectations)
    expectations.push_back({{"text", e.text}, {"met", e.met}, {"why", e.why}});
  const json out = {{"keys", status.keys},
                    {"day", status.day},
                    {"time", status.time},
                    {"lastAction", status.lastAction},
                    {"ended", status.ended},
                    {"days", days},
                    {"expectations", expectations},
                    {"expectationPoints", status.expectationPoints},
                    {"expectationPointsPossible", status.expectationPointsPossible},
                    {"failure", status.failure}};
  // Replacement characters rather than an exception for text that is not UTF-8.
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<TraineeStatus> ParseStatusJson(std::string_view text) {
  // With exceptions turned off, malformed text yields a discarded value, which has to be tested
  // before any field is looked up.
  const json in = json::parse(text, nullptr, false);
  if (in.is_discarded() || !in.is_object()) return std::nullopt;
  TraineeStatus status;
  if (!Take(in, "keys", status.keys) || !Take(in, "day", status.day) ||
      !Take(in, "time", status.time) || !Take(in, "lastAction", status.lastAction) ||
      !Take(in, "ended", status.ended) ||
      !Take(in, "expectationPoints", status.expectationPoints) ||
      !Take(in, "expectationPointsPossible", status.expectationPointsPossible) ||
      !Take(in, "failure", status.failure))
    return std::nullopt;
  // Both lists are checked before the loops below, because nlohmann also iterates over an object's
  // values and over a lone number as one element; without this an object could be read as if it
  // were a list.
  for (const char* name : {"days", "expectations"}) {
    const auto list = in.find(name);
    if (list != in.end() && !list->is_array()) return std::nullopt;
  }
  if (const auto days = in.find("days"); days != in.end()) {
    for (const json& entry : *days) {
      DayStatus day;
      if (!ParseDay(entry, day)) return std::nullopt;
      status.days.push_back(day);
    }
  }
  if (const auto expectations = in.find("expectations"); expectations != in.end()) {
    for (const json& entry : *expectations) {
      ExpectationStatus e;
      if (!ParseExpectation(entry, e)) return std::nullopt;
      status.expectations.push_back(e);
    }
  }
  return status;
}
