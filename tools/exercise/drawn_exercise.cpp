/*
 * Writes the plain world of a seed as the text of an exercise file, with its facts as
 * commented-out tables. A Writer holds the days of an exercise that sets nothing but the seed, and
 * its steps append to one shared text, so the order of calls is the order of the file. The header
 * comes first, then day by day the accidents, raised emissions, breakdowns, weather and rain, and
 * last one sample expectation.
 */
#include "tools/exercise/drawn_exercise.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "exercise/exercise_days.h"
#include "tools/exercise/clock_text.h"
#include "tools/exercise/exercise_timeline.h"
#include "world/wind_words.h"

namespace {

constexpr const char* kPointNames[] = {"08:00", "15:00", "22:00", "завтра 15:00"};
constexpr Real kLeastSpeed = 0.01;

// The shortest text that reads back as the same number.
std::string Exact(double value) {
  // The shortest form of a double takes at most 24 characters, so the buffer is large enough.
  // to_chars writes no terminating zero, hence the string is built from the end pointer.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Degrees that the reader turns back into this very direction where some do; below 360, which
// the file cannot hold (the series reaches 6.28 radians, 360 degrees, at its top).
double DegreesOf(Real direction) {
  const double first = std::min(direction * 360 / 6.28, std::nextafter(360.0, 0.0));
  auto holds = [direction](double degrees) {
    ExerciseWeather w;
    w.directionDegrees = degrees;
    return ExerciseWindDirection(w) == direction;
  };
  double below = first;
  double above = first;
  // Rounding can shift the result by a few last bits, so the reader's own conversion is tried on
  // the first guess and then on up to three neighbouring doubles on each side. If none gives the
  // exact direction, the first guess stands.
  for (int step = 0; step < 4; ++step) {
    if (holds(below)) return below;
    if (above < 360 && holds(above)) return above;
    below = std::nextafter(below, 0.0);
    above = std::nextafter(above, 360.0);
  }
  return first;
}

// The value goes in as given, so callers quote text themselves.
std::string Key(const std::string& key, const std::string& value) {
  return "# " + key + " = " + value + "\n";
}

// Start-up draws its first points without the series' floor of 0.01, which a file cannot go
// below: so near the floor the file states the floor.
std::string Speed(Real speed) {
  if (speed >= kLeastSpeed) return Key("speed", Exact(speed));
  return Key("speed", Exact(kLeastSpeed) + "  ## the seed draws " + Exact(speed) +
                          ", below what a file can state");
}

std::string Clock(int minute) {
  return "\"" + ExerciseClockText(minute) + "\"";
}

struct Writer {
  ExerciseDays days;
  DayWorld plain;
  std::string text;

  explicit Writer(std::int32_t seed)
      : days([seed] {
          Exercise e;
          e.seed = seed;
          return e;
        }()),
        plain([this](int d) -> const WorldState& { return days.Plain(d); }) {}
  // plain captures this Writer, so a copy's plain would still read the days of the original.
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void Accidents(int d) {
    std::string tables;
    for (int i = 1; i <= kSourceCount; ++i) {
      const std::optional<TimelineAccident> a = AccidentOn(plain, d, i);
      // AccidentOn finds a long accident on each day it runs; writing it on its start day alone
      // states it once. One that began before day 1 gets no table.
      if (!a || a->startDay != d) continue;
      tables += "# [[accident]]\n" + Key("enterprise", std::to_string(i)) +
                Key("day", std::to_string(d)) + Key("start", Clock(a->start)) +
                Key("end_day", std::to_string(a->endDay)) + Key("end", Clock(a->end)) +
                Key("level", Exact(a->level)) + "\n";
    }
    text += tables.empty() ? "## no accident begins\n\n" : "## accidents\n" + tables;
  }

  void Raised(int d) {
    std::string tables;
    for (int i = 1; i <= kSourceCount; ++i) {
      const EmissionSource& s = days.Plain(d).sources[i];
      // A source with an accident is left to Accidents; otherwise an afternoon level must be above
      // 1 and at most 2 to get a table.
      if (s.accidentStart != kNoAccident || !(s.regime[3] > 1) || s.regime[3] > 2) continue;
      // A first-type source keeps its afternoon's level through the evening.
      const int to = s.regime[4] == s.regime[3] ? kMinutesPerDay : kEveningMinute;
      if (s.regimeChangeAt >= to) continue;
      tables += "# [[raised]]\n" + Key("enterprise", std::to_string(i)) +
                Key("day", std::to_string(d)) + Key("from", Clock(s.regimeChangeAt)) +
                Key("to", Clock(to)) + Key("level", Exact(s.regime[3])) + "\n";
    }
    text += tables.empty() ? "## no raised emission\n\n" : "## raised emissions\n" + tables;
  }

  void Breakdowns(int d) {
    std::string tables;
    for (int st = 1; st <= kStationCount; ++st) {
      const ControlStation& c = days.Plain(d).stations[st];
      // This note goes straight into text while the tables are gathered apart, so it stands above
      // the day's breakdown heading.
      if (d == 1 && c.failAt < 0)
        text += "## station " + std::to_string(st) +
                " is out of order before day 1 begins: no table states that\n";
      // failAt counts from this day's midnight: below zero the station failed on an earlier day,
      // and from 24:00 on it does not fail today.
      if (c.failAt < 0 || c.failAt >= kMinutesPerDay) continue;
      tables += "# [[breakdown]]\n" + Key("station", std::to_string(st)) +
                Key("day", std::to_string(d)) + Key("at", Clock(c.failAt)) + "\n";
    }
    text += tables.empty() ? "## no breakdown\n\n" : "## breakdowns\n" + tables;
  }

  // Day D's 08:00 is day D-1's 22:00 and its 15:00 day D-1's "завтра 15:00": each point is
  // stated once, on the day it is first a point of.
  void Weather(int d, int last) {
    const WeatherSeries& w = days.Plain(d).weatherSeries;
    text +=
        "## weather (direction in degrees, the way the wind blows; or wind = a word of the "
        "report)\n";
    // With three days, day 1 writes points 1 to 3, day 2 points 2 and 3, and day 3 points 2 to 4:
    // eight tables and no point twice.
    for (int k = d == 1 ? 1 : 2; k <= (d == last ? 4 : 3); ++k) {
      text += "# [[weather]]\n" + Key("day", std::to_string(d)) +
              Key("at", std::string("\"") + kPointNames[k - 1] + "\"") +
              Key("direction", Exact(DegreesOf(w.windDirection[k])) + "  # " +
                                   std::string(WindWordFor(w.windDirection[k]))) +
              Speed(w.windSpeed[k]) + Key("temperature", Exact(w.temperature[k])) +
              Key("pressure", Exact(w.pressure[k])) + "\n";
    }
  }

  void Rain(int d) {
    const std::optional<std::pair<int, int>> rain = RainOf(days.Plain(d));
    text += "## rain\n# [[rain]]\n" + Key("day", std::to_string(d));
    // A dry day still gets a table, with none = true, so that taking it in states the absence of
    // rain.
    text += rain ? Key("from", Clock(rain->first)) + Key("to", Clock(rain->second))
                 : Key("none", "true");
    text += "\n";
  }

  void Example(int last) {
    std::optional<TimelineAccident> accident;
    for (int d = 1; d <= last && !accident; ++d)
      for (int i = 1; i <= kSourceCount && !accident; ++i) {
        accident = AccidentOn(plain, d, i);
        // Drops an accident that began before day d, which lets both loops go on to one that
        // begins within the drawn days.
        if (accident && accident->startDay != d) accident.reset();
      }
    text +=
        "## An expectation, for instance: kind = \"analysis\", \"sample\", \"repair\", "
        "\"question\",\n## \"weather\" or \"report\" (see krenot-exercise(5)).\n";
    if (accident) {
      // Three hours after the start, held to midnight because by_day is the start day: 10:00 gives
      // 13:00, and 23:00 gives 24:00.
      const int by = std::min(accident->start + 180, kMinutesPerDay);
      const std::string e = std::to_string(accident->enterprise);
      text += "# [[expect]]\n" + Key("kind", "\"analysis\"") + Key("enterprise", e) +
              Key("by_day", std::to_string(accident->startDay)) + Key("by", Clock(by)) +
              Key("points", "10") +
              Key("goal",
                  "\"Отправить ПСК на предприятие " + e + " до " + ExerciseClockText(by) + "\"");
    } else {
      text += "# [[expect]]\n" + Key("kind", "\"weather\"") + Key("report", "2") +
              Key("by_day", "1") + Key("by", "\"12:00\"") + Key("points", "5") +
              Key("goal", "\"Запросить метеосводку на 15.00\"");
    }
  }
};

}  // namespace

std::string DrawnExerciseFile(std::int32_t seed, int days) {
  Writer w(seed);
  const std::string s = std::to_string(seed);
  // The title, seed, others and hints lines are not commented out, so they take effect even when
  // no table is taken in.
  w.text = "## An exercise drawn from seed " + s +
           " by krenot-exercise new: what the seed's plain\n"
           "## world (a game in which nobody acts) holds on days 1 to " +
           std::to_string(days) +
           ", with exact values. Each fact\n"
           "## stands as a table commented out: take off the \"# \" of its lines to hold it as "
           "it is,\n"
           "## or edit it first. Lines that begin with \"##\" are notes. `krenot-exercise check "
           "FILE`\n"
           "## prints the days as the game will play them.\n\n"
           "title = \"Упражнение по seed " +
           s + "\"\nseed = " + s +
           "\n# briefing = \"Сегодня ...\"\n"
           "others = \"as_drawn\"  ## or \"quiet\": the seed's own accidents and raised emissions "
           "become normal days\n"
           "hints = true\n\n";
  for (int d = 1; d <= days; ++d) {
    w.text += "## ---- day " + std::to_string(d) + " ----\n\n";
    w.Accidents(d);
    w.Raised(d);
    w.Breakdowns(d);
    w.Weather(d, days);
    w.Rain(d);
  }
  w.Example(days);
  return w.text;
}
