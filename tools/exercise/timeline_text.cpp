/*
 * Puts a timeline, the expectations and the warnings together into the one text that the check
 * command prints. CheckText writes the header, then lets DayText make each day from one line per
 * event, then lists expectations and warnings. Every event line passes through Line, which keeps
 * the kinds in one column. No world is read and no state is kept here: the values come in exact
 * and are rounded only as they are printed.
 */
#include "tools/exercise/timeline_text.h"

#include "console/console.h"
#include "tools/exercise/clock_text.h"
#include "world/rounding.h"
#include "world/wind_words.h"

namespace {

// In the order of TimelinePoint's numbers, so that point 1 stands at index 0.
constexpr const char* kPointNames[] = {"08:00", "15:00", "22:00", "завтра 15:00"};

// Pads to a width counted in letters, not bytes: the Cyrillic ones take two.
std::string Padded(const std::string& text, std::size_t width) {
  std::size_t letters = 0;
  // In UTF-8 each byte after a letter's first has the form 10xxxxxx, and those are skipped.
  // "завтра 15:00" has 18 bytes but counts as 12 letters, so at width 14 it gets two spaces, while
  // "08:00" gets nine.
  for (const char c : text) letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  // The comparison comes first because the difference is unsigned and would wrap round for a
  // longer text, which is returned uncut and without a space behind it.
  return text + std::string(letters < width ? width - letters : 0, ' ');
}

std::string Mark(Origin origin) {
  return origin == Origin::kFile ? "[file]" : "[seed]";
}

// The longest kind, "accident", has 8 letters, so a width of 10 leaves at least two spaces before
// the text.
std::string Line(const std::string& kind, const std::string& text) {
  return "  " + Padded(kind, 10) + text + "\n";
}

std::string AccidentLine(const TimelineAccident& a) {
  return Line("accident", "enterprise " + std::to_string(a.enterprise) + ": " +
                              DayClockText(a.startDay, a.start) + " to " +
                              DayClockText(a.endDay, a.end) + ", level " + LevelText(a.level) +
                              "  " + Mark(a.origin));
}

std::string RaisedLine(const TimelineRaised& r) {
  return Line("raised", "enterprise " + std::to_string(r.enterprise) + ": " + LevelText(r.level) +
                            " from " + ExerciseClockText(r.from) + " to " +
                            ExerciseClockText(r.to) + "  " + Mark(r.origin));
}

std::string OutageLine(const TimelineOutage& o, int day) {
  std::string text = "station " + std::to_string(o.station) + ": out of order ";
  // "since" is for a station already broken as the day opens: failDay 1 and failAt 1200 read on
  // day 2 as "since day 1 20:00". One that breaks down at 00:00 of this very day has failDay equal
  // to day and reads "from 00:00".
  text += o.from == 0 && o.failDay < day ? "since " + DayClockText(o.failDay, o.failAt)
                                         : "from " + ExerciseClockText(o.from);
  // An outage that reaches midnight has no end to show on this day; if it goes on, the next day
  // prints a line of its own.
  text += o.to == kMinutesPerDay ? ", until repaired" : " to " + ExerciseClockText(o.to);
  return Line("station", text + "  " + Mark(o.origin));
}

// No stretch of time is given, since whether the breakdown comes depends on the trainee. The line
// number leads the instructor to the entry.
std::string ConditionalLine(const TimelineConditionalBreakdown& b) {
  return Line("station", "station " + std::to_string(b.station) + ": breaks down at " +
                             ExerciseClockText(b.at) +
                             " only if a repair has put it back to work by then  [file, line " +
                             std::to_string(b.line) + "]");
}

std::string PointLine(const TimelinePoint& p) {
  // As the weather report says it.
  const bool calm = p.speed <= kCalmReportSpeed;
  // In a calm the direction is left unread, though the speed is still printed behind the word.
  const std::string wind = calm ? "Безветрие" : std::string(WindWordFor(p.direction));
  std::string mark = "[seed]";
  // Four are all the values a point can have from the file, so the mark needs no list. Two of them
  // give "[file: wind, speed]", and none leaves "[seed]".
  if (p.fileValues.size() == 4) {
    mark = "[file]";
  } else if (!p.fileValues.empty()) {
    mark = "[file:";
    for (std::size_t k = 0; k < p.fileValues.size(); ++k)
      mark += (k > 0 ? ", " : " ") + p.fileValues[k];
    mark += "]";
  }
  // p.point must be 1 to 4; the struct's default of 0 would index before the table.
  return Line("weather", Padded(kPointNames[p.point - 1], 14) +
                             std::to_string(RoundToInt(p.temperature)) + " °C, " +
                             std::to_string(RoundToInt(p.pressure)) + " mm, " + wind + " " +
                             FormatReal(p.speed, 0, 1) + " m/s  " + mark);
}

std::string CalmLine(const TimelineDay& d) {
  std::string text;
  // A run of one hour prints alone: hours 3 to 3 give "03:00", hours 3 to 5 give "03:00–05:00".
  // Hour 24 becomes minute 1440, the end of the day.
  for (const CalmHours& c : d.calm) {
    if (!text.empty()) text += ", ";
    text += ExerciseClockText(c.first * 60);
    if (c.last > c.first) text += "–" + ExerciseClockText(c.last * 60);
  }
  return Line("calm", (text.empty() ? "none" : text) + "  " + Mark(d.calmOrigin));
}

// The second time is the last minute with rain, not the first dry one: minutes 600 to 659 print as
// 10:00–10:59.
std::string RainLine(const TimelineDay& d) {
  const std::string text =
      d.rain ? ExerciseClockText(d.rain->first) + "–" + ExerciseClockText(d.rain->second) : "none";
  return Line("rain", text + "  " + Mark(d.rainOrigin));
}

// Keeps to the order of the usage text. Accidents, raised emissions and outages have lines only
// when there are some, while weather, calm and rain are printed for every day, if only as "none".
std::string DayText(const TimelineDay& d) {
  std::string text = "day " + std::to_string(d.day) + "\n";
  for (const TimelineAccident& a : d.accidents) text += AccidentLine(a);
  for (const TimelineRaised& r : d.raised) text += RaisedLine(r);
  for (const TimelineOutage& o : d.outages) text += OutageLine(o, d.day);
  for (const TimelineConditionalBreakdown& b : d.conditional) text += ConditionalLine(b);
  for (const TimelinePoint& p : d.points) text += PointLine(p);
  return text + CalmLine(d) + RainLine(d);
}

std::string InQuotes(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

// The kind decides the subject; deadline, points and goal then follow alike for all kinds. The
// switches have no default, so a new kind needs a case here or its subject stays empty.
std::string ExpectationLine(const ExerciseExpectation& x) {
  const std::string enterprise = "enterprise " + std::to_string(x.enterprise);
  std::string what;
  switch (x.kind) {
    case ExpectKind::Analysis:
      what = "analysis at " + enterprise;
      break;
    case ExpectKind::Sample:
      // A square above 0 is a letter counted from A, so 3 prints as C; otherwise the sample is
      // named by its coordinates.
      if (x.square > 0) {
        what = "sample in square " + std::string(1, static_cast<char>('A' + x.square - 1));
      } else {
        what = "sample at x " + std::to_string(x.x) + ", y " + std::to_string(x.y);
      }
      break;
    case ExpectKind::Repair:
      what = "repair of station " + std::to_string(x.station);
      break;
    case ExpectKind::Question:
      switch (x.ask) {
        case QuestionAsk::Any:
          what = "question to " + enterprise;
          break;
        case QuestionAsk::Raised:
          what = "question to " + enterprise + " about a raised emission";
          break;
        case QuestionAsk::AccidentEnd:
          what = "question to " + enterprise + " about the accident's end";
          break;
        case QuestionAsk::LabMessage:
          what = "message to " + enterprise + " of a lab";
          break;
        case QuestionAsk::MeasuresMessage:
          what = "message to " + enterprise + " demanding measures";
          break;
      }
      break;
    case ExpectKind::Weather:
      what = "weather report " + std::to_string(x.report);
      break;
    case ExpectKind::Report:
      what = "report item " + std::to_string(x.item) + " at " + FormatReal(x.minPoints, 0, 1) +
             " points or more";
      break;
  }
  // The test is on the time, not on the kind: without one the expectation is tied to the day's
  // report, as in "in day 2's report".
  const std::string deadline = x.by ? " by " + DayClockText(x.byDay, *x.by)
                                    : " in day " + std::to_string(x.byDay) + "'s report";
  std::string text = what + deadline + ", " + std::to_string(x.points) + " points";
  if (!x.goal.empty()) text += ": " + x.goal;
  return text;
}

std::string CheckText(const Exercise& e, const std::string& file,
                      const std::vector<TimelineDay>& days,
                      const std::vector<ExerciseWarning>& warnings) {
  std::string text = "exercise " + file + ": " + InQuotes(e.title) + ", seed " +
                     std::to_string(e.seed) + ", others " +
                     InQuotes(e.others == OtherEvents::Quiet ? "quiet" : "as_drawn") + ", hints " +
                     (e.hints ? "on" : "off") + "\n";
  // The count serves as the number of the last day, so the days must begin at 1 and have no gaps,
  // as BuildTimeline gives them.
  text += "days 1 to " + std::to_string(days.size()) +
          ": [file] marks what the file sets, [seed] what the seed's plain world draws\n";
  for (const TimelineDay& d : days) text += "\n" + DayText(d);
  text += "\nexpectations\n";
  for (const ExerciseExpectation& x : e.expectations)
    text += "  line " + std::to_string(x.line) + ": " + ExpectationLine(x) + "\n";
  // Printed in place of an empty list, so that the heading does not stand alone; the warnings do
  // the same.
  if (e.expectations.empty()) text += "  none\n";
  text += "\nwarnings\n";
  for (const ExerciseWarning& w : warnings)
    text += "  line " + std::to_string(w.line) + ": " + w.text + "\n";
  if (warnings.empty()) text += "  none\n";
  return text;
}
