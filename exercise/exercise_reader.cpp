/*
 * Turns the text of an exercise into an Exercise record, or into one message saying where and why
 * it was refused. ReadExercise gives a Reader a fresh record; Read parses the TOML, takes the
 * top-level values, collects the tables of each list, and passes them one by one to a method that
 * checks an entry and appends it. Each check returns false through Fail, so chains joined by ||
 * stop at the first refusal. Entries are compared with those already in the record, which makes
 * the order of the lists matter: accidents come before raised emissions, and weather is
 * cross-checked once all its entries are in.
 */
#include "exercise/exercise_reader.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "world/wind_words.h"
#include "world/world_state.h"

#define TOML_HEADER_ONLY 1
// Both macros must stand before the include to take effect. Without exceptions, toml::parse
// returns a result that Read tests, so a syntax error takes the same path as a refused value.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace {

// Below the largest 32-bit signed value, 2147483647, so Read can narrow an accepted seed to
// std::int32_t without loss.
constexpr std::int64_t kLargestSeed = 999999999;
constexpr std::string_view kCalmWord = "безветрие";
// At this speed and below the report says "Безветрие" whatever the direction.
constexpr double kCalmSpeed = 0.5;

// Minute 1440 comes out as "24:00", not "00:00", because the hours are not wrapped; messages about
// the end of a day rely on this.
std::string Clock(int minute) {
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
  return text;
}

// %g drops trailing zeros and keeps six significant digits, so 6.0 is quoted as 6 and 0.50 as 0.5.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// A value as the message quotes it back.
std::string Shown(const toml::node& node) {
  if (const auto* v = node.as_integer()) return std::to_string(v->get());
  if (const auto* v = node.as_floating_point()) return Number(v->get());
  if (const auto* v = node.as_boolean()) return v->get() ? "true" : "false";
  if (const auto* v = node.as_string()) return "\"" + v->get() + "\"";
  if (node.is_table()) return "a table";
  if (node.is_array()) return "an array";
  // What remains after the checks above are TOML's date, time and date-time values. An unquoted
  // 08:00:00 ends up here, since TOML reads it as a time and not as a string.
  return "a date or time";
}

std::string Listed(const std::vector<std::string_view>& keys) {
  std::string text;
  for (const std::string_view key : keys) text += (text.empty() ? "" : ", ") + std::string(key);
  return text;
}

// Holds the state of one reading: the name put in front of messages and the first refusal. Since
// error_ is not cleared, each text needs its own Reader.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  const std::string& Error() const { return error_; }

  // Records the first refusal only; always false, so that a check can return it.
  bool Fail(const toml::source_region& at, const std::string& what) {
    if (error_.empty()) {
      // A default source_region has line and column 0, as when no node can be blamed; it is
      // reported as 1:1 so that the message keeps its FILE:LINE:COLUMN form.
      const long line = at.begin.line > 0 ? static_cast<long>(at.begin.line) : 1;
      const long column = at.begin.column > 0 ? static_cast<long>(at.begin.column) : 1;
      error_ = file_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
    }
    return false;
  }

  bool Read(std::string_view text, Exercise& out);

 private:
  // One table of the file: the top level or an entry of a list, named for messages.
  struct Table {
    // A reference into the parsed document, so a Table is usable only while the parse result in
    // Read is alive.
    const toml::table& t;
    std::string name;
  };

  // Callers run this before fetching the keys it lists, so a typing slip is reported as itself:
  // "dya = 3" gives unknown key "dya" at that key, not a complaint that "day" is missing.
  bool KnownKeys(const Table& table, const std::vector<std::string_view>& keys) {
    for (auto&& [key, node] : table.t) {
      bool known = false;
      for (const std::string_view k : keys) known = known || key.str() == k;
      if (!known)
        return Fail(key.source(), "unknown key \"" + std::string(key.str()) + "\": " + table.name +
                                      " takes " + Listed(keys));
    }
    return true;
  }

  // An absent key has no position of its own, so the message points at the table that lacks it.
  bool Missing(const Table& table, std::string_view key) {
    return Fail(table.t.source(), table.name + " needs " + std::string(key));
  }

  bool Refuse(const toml::node& node, std::string_view key, const std::string& allowed) {
    return Fail(node.source(), std::string(key) + " = " + Shown(node) + ": " + allowed);
  }

  // Takes TOML integers only: 3.0 is refused even where 3 would pass. The range is compared in 64
  // bits before the cast, so a huge number is refused and cannot wrap into the allowed range.
  // `out` is written only on success.
  bool Int(const Table& table, std::string_view key, std::int64_t low, std::int64_t high,
           const std::string& allowed, int& out) {
    const toml::node* node = table.t.get(key);
    if (node == nullptr) return Missing(table, key);
    const auto* v = node->as_integer();
    if (v == nullptr || v->get() < low || v->get() > high) return Refuse(*node, key, allowed);
    out = static_cast<int>(v->get());
    return true;
  }

  bool DayOf(const Table& table, std::string_view key, int& out) {
    return Int(table, key, 1, kExerciseLastDay, "days 1 to " + std::to_string(kExerciseLastDay),
               out);
  }

  // A number, whole or not; `fits` says whether it is allowed.
  template <typename Fits>
  bool Num(const Table& table, std::string_view key, Fits fits, const std::string& allowed,
           std::optional<double>& out, bool required) {
    const toml::node* node = table.t.get(key);
    // An optional key that is absent succeeds and leaves `out` as it was; for the weather values
    // that means an empty optional, which later checks read as "not named".
    if (node == nullptr) return required ? Missing(table, key) : true;
    std::optional<double> value;
    if (const auto* i = node->as_integer()) value = static_cast<double>(i->get());
    if (const auto* f = node->as_floating_point()) value = f->get();
    // TOML allows inf and nan as floats, so they are refused before `fits` is asked. A string or
    // boolean leaves `value` empty and is refused here as well.
    if (!value || !std::isfinite(*value) || !fits(*value)) return Refuse(*node, key, allowed);
    out = value;
    return true;
  }

  bool Time(const Table& table, std::string_view key, int low, int high, int& out,
            bool required = true) {
    const toml::node* node = table.t.get(key);
    if (node == nullptr) return required ? Missing(table, key) : true;
    // The bounds serve both the check and the message: 420 and 1140 give 'a time "HH:MM" from
    // 07:00 to 19:00'. Both ends are allowed.
    const std::string allowed = "a time \"HH:MM\" from " + Clock(low) + " to " + Clock(high);
    const auto* s = node->as_string();
    if (s == nullptr) return Refuse(*node, key, allowed);
    const std::optional<int> minute = ParseClockTime(s->get());
    if (!minute || *minute < low || *minute > high) return Refuse(*node, key, allowed);
    out = *minute;
    return true;
  }

  // Stores the index of the matching word, compared exactly and with case. Callers turn that index
  // into an enum value or a number, so the order of their word lists carries meaning and must not
  // be changed alone.
  bool Word(const Table& table, std::string_view key, const std::vector<std::string_view>& words,
            int& out, bool required) {
    const toml::node* node = table.t.get(key);
    if (node == nullptr) return required ? Missing(table, key) : true;
    const auto* s = node->as_string();
    std::string allowed = "one of ";
    for (std::size_t i = 0; i < words.size(); ++i)
      allowed += (i > 0 ? ", \"" : "\"") + std::string(words[i]) + "\"";
    if (s != nullptr)
      for (std::size_t i = 0; i < words.size(); ++i)
        if (s->get() == words[i]) {
          out = static_cast<int>(i);
          return true;
        }
    return Refuse(*node, key, allowed);
  }

  // The key is optional for each caller: when absent, `out` keeps its value and the check passes.
  bool Text(const Table& table, std::string_view key, std::string& out) {
    const toml::node* node = table.t.get(key);
    if (node == nullptr) return true;
    const auto* s = node->as_string();
    if (s == nullptr) return Refuse(*node, key, "a string");
    out = s->get();
    return true;
  }

  // The tables of a list such as [[accident]]; none when the key is absent.
  bool Entries(const toml::table& top, std::string_view key, std::vector<const toml::table*>& out) {
    const toml::node* node = top.get(key);
    if (node == nullptr) return true;
    const toml::array* list = node->as_array();
    const std::string allowed = "[[" + std::string(key) + "]] tables";
    if (list == nullptr) return Refuse(*node, key, allowed);
    for (const toml::node& entry : *list) {
      if (!entry.is_table()) return Refuse(entry, key, allowed);
      out.push_back(entry.as_table());
    }
    return true;
  }

  bool Accident(const toml::table& t, Exercise& out);
  bool Raised(const toml::table& t, Exercise& out);
  bool Breakdown(const toml::table& t, Exercise& out);
  bool Weather(const toml::table& t, Exercise& out);
  bool Rain(const toml::table& t, Exercise& out);
  bool Expect(const toml::table& t, Exercise& out);
  bool WeatherAgrees(const std::vector<const toml::table*>& tables, const Exercise& out);

  std::string file_;
  std::string error_;
};

// These texts are fixed, while the checks use kSourceCount and kStationCount; a change to either
// count needs the matching text changed too.
const std::string kEnterprises = "there are enterprises 1 to 15";
const std::string kStations = "there are stations 1 to 4";

// The line is stored in each record so that a later entry that clashes with it can name the
// earlier one.
int Line(const toml::table& t) {
  return static_cast<int>(t.source().begin.line);
}

// The order inside the || chain matters: "day" has to be stored before "end_day" is checked,
// because the allowed range is built from it. For day 5 the accident must end on days 6 to 14; for
// day 99 the end may lie beyond kExerciseLastDay, on days 100 to 108.
bool Reader::Accident(const toml::table& t, Exercise& out) {
  const Table table{t, "[[accident]]"};
  ExerciseAccident a;
  a.line = Line(t);
  std::optional<double> level;
  if (!KnownKeys(table, {"enterprise", "day", "start", "end_day", "end", "level"}) ||
      !Int(table, "enterprise", 1, kSourceCount, kEnterprises, a.enterprise) ||
      !DayOf(table, "day", a.day) || !Time(table, "start", 420, 1140, a.start) ||
      !Int(table, "end_day", a.day + 1, a.day + kLongestAccidentDays,
           "an accident of day " + std::to_string(a.day) + " ends on day " +
               std::to_string(a.day + 1) + " to " + std::to_string(a.day + kLongestAccidentDays),
           a.endDay) ||
      !Time(table, "end", 420, 1140, a.end) ||
      !Num(
          table, "level", [](double l) { return l >= 3 && l < 6; },
          "an accident's level is from 3 up to, not including, 6", level, true))
    return false;
  a.level = *level;
  for (const ExerciseAccident& b : out.accidents) {
    // Both moments are turned into minutes on one scale, and two spans overlap when each starts no
    // later than the other ends. Touching counts: an accident from day 2 10:00 to day 4 12:00
    // spans 3480 to 6480, so another at the same enterprise starting on day 4 at 12:00, also 6480,
    // is refused.
    const bool overlap = a.enterprise == b.enterprise &&
                         a.day * 1440 + a.start <= b.endDay * 1440 + b.end &&
                         b.day * 1440 + b.start <= a.endDay * 1440 + a.end;
    if (overlap)
      return Fail(t.source(), "enterprise " + std::to_string(a.enterprise) +
                                  " is already in an accident then, from day " +
                                  std::to_string(b.day) + " " + Clock(b.start) + " to day " +
                                  std::to_string(b.endDay) + " " + Clock(b.end) + " (line " +
                                  std::to_string(b.line) + ")");
  }
  out.accidents.push_back(a);
  return true;
}

// Relies on out.accidents being complete, since a raised emission is refused on a day when its
// enterprise is in an accident. Read therefore handles the accident list first.
bool Reader::Raised(const toml::table& t, Exercise& out) {
  const Table table{t, "[[raised]]"};
  ExerciseRaised r;
  r.line = Line(t);
  std::optional<double> level;
  if (!KnownKeys(table, {"enterprise", "day", "from", "to", "level"}) ||
      !Int(table, "enterprise", 1, kSourceCount, kEnterprises, r.enterprise) ||
      !DayOf(table, "day", r.day) || !Time(table, "from", 420, 1140, r.from))
    return false;
  // Not read through Time, because just two moments are allowed, not a range. Without the key,
  // r.to keeps the default of the record.
  if (const toml::node* to = t.get("to")) {
    const auto* s = to->as_string();
    const std::optional<int> minute = s ? ParseClockTime(s->get()) : std::nullopt;
    if (!minute || (*minute != 1140 && *minute != 1440))
      return Refuse(*to, "to", "\"19:00\" or \"24:00\"");
    // Matters when "from" is 19:00: the value 1140 would then end the emission at the minute it
    // starts, so only "24:00" is left.
    if (*minute <= r.from)
      return Refuse(*to, "to", "a raised emission from " + Clock(r.from) + " ends at \"24:00\"");
    r.to = *minute;
  }
  if (!Num(
          table, "level", [](double l) { return l > 1 && l <= 2; },
          "a raised level is above 1 and at most 2", level, true))
    return false;
  r.level = *level;
  const std::string who = "enterprise " + std::to_string(r.enterprise);
  for (const ExerciseRaised& b : out.raised)
    if (b.enterprise == r.enterprise && b.day == r.day)
      return Fail(t.source(), who + " already has a raised emission on day " +
                                  std::to_string(r.day) + " (line " + std::to_string(b.line) + ")");
  for (const ExerciseAccident& a : out.accidents)
    if (a.enterprise == r.enterprise && a.day <= r.day && r.day <= a.endDay)
      return Fail(t.source(), who + " is in an accident on day " + std::to_string(r.day) +
                                  " (line " + std::to_string(a.line) + ")");
  out.raised.push_back(r);
  return true;
}

bool Reader::Breakdown(const toml::table& t, Exercise& out) {
  const Table table{t, "[[breakdown]]"};
  ExerciseBreakdown b;
  b.line = Line(t);
  // The upper bound of 1439 is 23:59, so "24:00" is refused here although ParseClockTime accepts
  // it.
  if (!KnownKeys(table, {"station", "day", "at"}) ||
      !Int(table, "station", 1, kStationCount, kStations, b.station) ||
      !DayOf(table, "day", b.day) || !Time(table, "at", 0, 1439, b.at))
    return false;
  for (const ExerciseBreakdown& c : out.breakdowns)
    if (c.station == b.station && c.day == b.day)
      return Fail(t.source(), "station " + std::to_string(b.station) +
                                  " already breaks down on day " + std::to_string(b.day) +
                                  " (line " + std::to_string(c.line) + ")");
  out.breakdowns.push_back(b);
  return true;
}

bool Reader::Weather(const toml::table& t, Exercise& out) {
  const Table table{t, "[[weather]]"};
  ExerciseWeather w;
  w.line = Line(t);
  int at = 0;
  if (!KnownKeys(table, {"day", "at", "wind", "direction", "speed", "temperature", "pressure"}) ||
      !DayOf(table, "day", w.day) ||
      !Word(table, "at", {"08:00", "15:00", "22:00", "завтра 15:00"}, at, true))
    return false;
  // Points are stored from 1 in the order of the word list, so "08:00" is 1 and "завтра 15:00" is
  // 4. WeatherAgrees depends on these numbers.
  w.point = at + 1;
  if (t.get("wind") != nullptr && t.get("direction") != nullptr)
    return Fail(t.get("direction")->source(), "direction and wind name the same value: give one");
  if (t.get("wind") != nullptr) {
    std::vector<std::string_view> words;
    for (const WindWord& word : kWindWords) words.push_back(word.word);
    // The calm word goes last, so its index equals kWindWords.size() and the lower indexes point
    // straight into kWindWords.
    words.push_back(kCalmWord);
    int index = 0;
    if (!Word(table, "wind", words, index, true)) return false;
    if (index == static_cast<int>(kWindWords.size()))
      w.calm = true;
    else
      w.windWord = index;
  }
  if (!Num(
          table, "direction", [](double d) { return d >= 0 && d < 360; },
          "degrees from 0 up to, not including, 360", w.directionDegrees, false) ||
      !Num(
          table, "speed", [](double s) { return s >= 0.01 && s <= 15; }, "a speed from 0.01 to 15",
          w.speed, false) ||
      !Num(
          table, "temperature", [](double c) { return c >= 10 && c <= 30; },
          "a temperature from 10 to 30", w.temperature, false) ||
      !Num(
          table, "pressure", [](double p) { return p >= 700 && p <= 820; },
          "a pressure from 700 to 820", w.pressure, false))
    return false;
  // The optionals are tested for presence, not for value, so a direction of 0 degrees counts as a
  // named value.
  if (!w.calm && !w.windWord && !w.directionDegrees && !w.speed && !w.temperature && !w.pressure)
    return Fail(t.source(),
                "[[weather]] names no value: give wind or direction, speed, temperature or "
                "pressure");
  out.weather.push_back(w);
  return true;
}

// Each value once per point of the series, counting the points that are one: day D 08:00 is day
// D-1 22:00, and day D-1 "завтра 15:00" is day D 15:00. A calm needs a calm speed there, a wind
// word a speed that is no calm.
bool Reader::WeatherAgrees(const std::vector<const toml::table*>& tables, const Exercise& out) {
  struct Seen {
    int line = 0;
    std::string at;
  };
  std::map<std::tuple<int, int, int>, Seen> seen;  // (day, point 1 or 2, value)
  struct Point {
    const ExerciseWeather* wind = nullptr;
    std::optional<double> speed;
    const toml::table* windTable = nullptr;
  };
  std::map<std::pair<int, int>, Point> points;
  const char* const names[] = {"wind", "speed", "temperature", "pressure"};
  const char* const atNames[] = {"08:00", "15:00", "22:00", "завтра 15:00"};
  for (std::size_t i = 0; i < out.weather.size(); ++i) {
    const ExerciseWeather& w = out.weather[i];
    // Points 3 and 4 belong to the next day's series as points 1 and 2. Day 3 at "22:00" becomes
    // (4, 1), the key of day 4 at "08:00"; day 3 at "завтра 15:00" becomes (4, 2), the key of day
    // 4 at "15:00".
    const int day = w.point > 2 ? w.day + 1 : w.day;
    const int point = w.point == 3 ? 1 : w.point == 4 ? 2 : w.point;
    const std::string at = "day " + std::to_string(w.day) + " " + atNames[w.point - 1];
    // Wind word, calm and direction share slot 0, so a direction in one entry clashes with a wind
    // word in another for the same point.
    const bool named[] = {w.calm || w.windWord || w.directionDegrees, w.speed.has_value(),
                          w.temperature.has_value(), w.pressure.has_value()};
    for (int v = 0; v < 4; ++v) {
      if (!named[v]) continue;
      const auto [it, fresh] = seen.try_emplace({day, point, v}, Seen{w.line, at});
      if (!fresh) {
        // Looks up the key that was really written, since slot 0 may come from "direction". The
        // node exists, because named[v] is true only when that key was read.
        const toml::node* node =
            tables[i]->get(v == 0 && w.directionDegrees ? "direction" : names[v]);
        return Fail(node->source(), std::string(names[v]) + " of " + at +
                                        " is named twice: " + it->second.at + " at line " +
                                        std::to_string(it->second.line) +
                                        " is the same point of the weather");
      }
    }
    // Entries for the same point are merged, so day 3 "22:00" can give the speed and day 4 "08:00"
    // the wind. The duplicate check above ensures that neither overwrites an earlier one.
    Point& p = points[{day, point}];
    if (w.speed) p.speed = w.speed;
    if (w.calm || w.windWord) {
      p.wind = &w;
      p.windTable = tables[i];
    }
  }
  for (const auto& [key, p] : points) {
    if (p.wind == nullptr) continue;
    const toml::node* wind = p.windTable->get("wind");
    // A calm needs its speed stated, in the same entry or another for that point; a wind word
    // without a speed passes. At exactly 0.5 a calm is accepted and a wind word refused.
    if (p.wind->calm && (!p.speed || *p.speed > kCalmSpeed))
      return Fail(wind->source(), "wind = \"безветрие\" needs a speed of at most 0.5 there");
    if (p.wind->windWord && p.speed && *p.speed <= kCalmSpeed)
      return Fail(wind->source(), "wind = " + Shown(*wind) + " at a speed of " + Number(*p.speed) +
                                      ": at 0.5 and below the report says \"безветрие\"");
  }
  return true;
}

// A table describes either a dry day, with none = true, or a span in which "to" may equal "from"
// but not precede it. none = false is refused: to name rain, the key is left out.
bool Reader::Rain(const toml::table& t, Exercise& out) {
  const Table table{t, "[[rain]]"};
  ExerciseRain r;
  r.line = Line(t);
  if (!KnownKeys(table, {"day", "from", "to", "none"}) || !DayOf(table, "day", r.day)) return false;
  if (const toml::node* none = t.get("none")) {
    const auto* b = none->as_boolean();
    if (b == nullptr || !b->get()) return Refuse(*none, "none", "true, for a dry day");
    if (t.get("from") != nullptr || t.get("to") != nullptr)
      return Fail(t.source(), "[[rain]] with none = true takes neither from nor to");
    // "from" is read first because its value is the lower bound for "to".
    r.none = true;
  } else if (!Time(table, "from", 0, 1439, r.from) || !Time(table, "to", r.from, 1439, r.to)) {
    return false;
  }
  for (const ExerciseRain& c : out.rain)
    if (c.day == r.day)
      return Fail(t.source(), "one [[rain]] a day: day " + std::to_string(r.day) +
                                  " has one at line " + std::to_string(c.line));
  out.rain.push_back(r);
  return true;
}

// "kind" is read before the keys are checked, since it decides which keys are allowed. From then
// on messages use a name that includes the kind.
bool Reader::Expect(const toml::table& t, Exercise& out) {
  const Table any{t, "[[expect]]"};
  const std::vector<std::string_view> kinds = {"analysis", "sample",  "repair",
                                               "question", "weather", "report"};
  int kind = 0;
  if (!Word(any, "kind", kinds, kind, true)) return false;
  ExerciseExpectation e;
  // The index is cast directly, so the words in `kinds` must stand in the order of the ExpectKind
  // values.
  e.kind = static_cast<ExpectKind>(kind);
  e.line = Line(t);
  const Table table{t, "[[expect]] of kind \"" + std::string(kinds[kind]) + "\""};
  std::vector<std::string_view> keys = {"kind", "by_day", "points", "goal"};
  // A report is judged by its day alone: "by" is an unknown key for it, and e.by is not set.
  if (e.kind != ExpectKind::Report) keys.push_back("by");
  switch (e.kind) {
    case ExpectKind::Analysis:
      keys.push_back("enterprise");
      break;
    case ExpectKind::Sample:
      keys.insert(keys.end(), {"square", "x", "y"});
      break;
    case ExpectKind::Repair:
      keys.push_back("station");
      break;
    case ExpectKind::Question:
      keys.insert(keys.end(), {"enterprise", "ask", "message"});
      break;
    case ExpectKind::Weather:
      keys.push_back("report");
      break;
    case ExpectKind::Report:
      keys.insert(keys.end(), {"item", "min_points"});
      break;
  }
  if (!KnownKeys(table, keys) || !DayOf(table, "by_day", e.byDay) ||
      !Int(table, "points", 1, 100, "points 1 to 100", e.points) || !Text(table, "goal", e.goal))
    return false;
  if (e.kind != ExpectKind::Report) {
    int by = 0;
    // 1440 allows "24:00", the end of the day, as a deadline.
    if (!Time(table, "by", 420, 1440, by)) return false;
    e.by = by;
  }
  switch (e.kind) {
    case ExpectKind::Analysis:
      if (!Int(table, "enterprise", 1, kSourceCount, kEnterprises, e.enterprise)) return false;
      break;
    case ExpectKind::Sample:
      if (t.get("square") != nullptr) {
        if (t.get("x") != nullptr || t.get("y") != nullptr)
          return Fail(t.source(), table.name + " takes a square or a point x, y, not both");
        int square = 0;
        if (!Word(table, "square", {"A", "B", "C", "D", "E", "F"}, square, true)) return false;
        // Squares are numbered from 1, A being 1 and F being 6, which leaves 0 to mean that a
        // point is given instead.
        e.square = square + 1;
      } else if (t.get("x") == nullptr && t.get("y") == nullptr) {
        return Missing(table, "a square or a point x, y");
      } else if (!Int(table, "x", 1, 30, "the map's x runs 1 to 30", e.x) ||
                 !Int(table, "y", 1, 20, "the map's y runs 1 to 20", e.y)) {
        return false;
      }
      break;
    case ExpectKind::Repair:
      if (!Int(table, "station", 1, kStationCount, kStations, e.station)) return false;
      break;
    case ExpectKind::Question: {
      if (!Int(table, "enterprise", 1, kSourceCount, kEnterprises, e.enterprise)) return false;
      if (t.get("ask") != nullptr && t.get("message") != nullptr)
        return Fail(t.get("message")->source(), table.name + " takes ask or message, not both");
      int word = 0;
      // With neither key, e.ask keeps the record's default.
      if (t.get("ask") != nullptr) {
        if (!Word(table, "ask", {"raised", "accident_end"}, word, true)) return false;
        e.ask = word == 0 ? QuestionAsk::Raised : QuestionAsk::AccidentEnd;
      } else if (t.get("message") != nullptr) {
        if (!Word(table, "message", {"lab", "measures"}, word, true)) return false;
        e.ask = word == 0 ? QuestionAsk::LabMessage : QuestionAsk::MeasuresMessage;
      }
      break;
    }
    case ExpectKind::Weather:
      if (!Int(table, "report", 1, kWeatherPoints, "there are reports 1 to 6", e.report))
        return false;
      break;
    case ExpectKind::Report: {
      if (!Int(table, "item", 1, 5, "the report has items 1 to 5", e.item)) return false;
      static constexpr std::array<double, 5> kItemPoints = {6, 6, 5, 12, 10};
      // Caps the minimum at the table's entry for the item, so that more than this limit cannot be
      // demanded: item 4 reads index 3 and allows above 0 up to 12. The item was checked to be 1
      // to 5, which keeps the index in range.
      const double most = kItemPoints[e.item - 1];
      std::optional<double> least;
      if (!Num(
              table, "min_points", [most](double p) { return p > 0 && p <= most; },
              "item " + std::to_string(e.item) + " gives above 0 up to " + Number(most) + " points",
              least, true))
        return false;
      e.minPoints = *least;
      break;
    }
  }
  out.expectations.push_back(e);
  return true;
}

// Fills `out` as it goes, so after a refusal the record is half filled and must be dropped, as
// ReadExercise does. `parsed` owns the tables that the pointer lists below refer to and has to
// outlive them.
bool Reader::Read(std::string_view text, Exercise& out) {
  toml::parse_result parsed = toml::parse(text, file_);
  if (!parsed) {
    const toml::parse_error& e = parsed.error();
    return Fail(e.source(), std::string(e.description()));
  }
  const toml::table& top = parsed.table();
  const Table table{top, "an exercise"};
  if (!KnownKeys(table, {"title", "seed", "briefing", "others", "hints", "accident", "raised",
                         "breakdown", "weather", "rain", "expect"}) ||
      !Text(table, "title", out.title) || !Text(table, "briefing", out.briefing))
    return false;
  const toml::node* seed = top.get("seed");
  // There is no node to point at, so an empty region is passed and Fail reports 1:1.
  if (seed == nullptr) return Fail(toml::source_region{}, "an exercise needs seed");
  const auto* seedValue = seed->as_integer();
  if (seedValue == nullptr || seedValue->get() < 0 || seedValue->get() > kLargestSeed)
    return Refuse(*seed, "seed", "a whole number from 0 to 999999999");
  out.seed = static_cast<std::int32_t>(seedValue->get());
  // Starting at 0 makes "as_drawn" the choice when the key is absent.
  int others = 0;
  if (!Word(table, "others", {"as_drawn", "quiet"}, others, false)) return false;
  out.others = others == 0 ? OtherEvents::AsDrawn : OtherEvents::Quiet;
  if (const toml::node* hints = top.get("hints")) {
    const auto* b = hints->as_boolean();
    if (b == nullptr) return Refuse(*hints, "hints", "true or false");
    out.hints = b->get();
  }
  std::vector<const toml::table*> accidents, raised, breakdowns, weather, rain, expect;
  // The shape of all six lists is checked before any entry is read, so a malformed "expect" is
  // reported ahead of a bad value in an accident.
  if (!Entries(top, "accident", accidents) || !Entries(top, "raised", raised) ||
      !Entries(top, "breakdown", breakdowns) || !Entries(top, "weather", weather) ||
      !Entries(top, "rain", rain) || !Entries(top, "expect", expect))
    return false;
  for (const toml::table* t : accidents)
    if (!Accident(*t, out)) return false;
  for (const toml::table* t : raised)
    if (!Raised(*t, out)) return false;
  for (const toml::table* t : breakdowns)
    if (!Breakdown(*t, out)) return false;
  for (const toml::table* t : weather)
    if (!Weather(*t, out)) return false;
  if (!WeatherAgrees(weather, out)) return false;
  for (const toml::table* t : rain)
    if (!Rain(*t, out)) return false;
  for (const toml::table* t : expect)
    if (!Expect(*t, out)) return false;
  return true;
}

}  // namespace

// The length is tested first, which makes the fixed indexes valid and refuses "8:00". "19:05"
// gives 19 * 60 + 5 = 1145, and "24:00" gives 1440, the one time allowed in hour 24.
std::optional<int> ParseClockTime(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return std::nullopt;
  for (const std::size_t i : {0, 1, 3, 4})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  const int hours = (text[0] - '0') * 10 + (text[1] - '0');
  const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
  if (minutes > 59 || hours > 24 || (hours == 24 && minutes > 0)) return std::nullopt;
  return hours * 60 + minutes;
}

ExerciseReading ReadExercise(std::string_view text, const std::string& file) {
  Reader reader(file);
  Exercise exercise;
  if (!reader.Read(text, exercise)) return {std::nullopt, reader.Error()};
  return {exercise, ""};
}
