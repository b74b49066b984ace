/*
 * Reduces a replayed session to the few values a class's index needs, and carries them between
 * processes as text. Summarize fills the summary, SummaryText writes it as lines closed by "end",
 * and ParseSummary reads them back, refusing a text that breaks the format. Writer and reader
 * share the key words, the order of the numbers in a line and the two tables of codes, so a change
 * to one side needs the same change on the other.
 */
#include "tools/debrief/class_summary.h"

#include <charconv>
#include <cstdio>

#include "report/grades.h"
#include "tools/debrief/exercise_section.h"

namespace {

// ---- the text form: a line "KEY VALUE" each; text values keep '%', CR and LF as %25 %0D %0A

std::string Encoded(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // A raw newline would end the line early, and a raw '%' would be taken for an escape on the
    // way back. Blanks can stay, since ParseSummary splits a text line only at its first one.
    if (c == '%' || c == '\n' || c == '\r') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Undoes Encoded: "50%25" becomes "50%". It gives nothing when an escape is cut short, as in "%0",
// or holds a character that is no hex digit, as in "%0G".
std::optional<std::string> Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    unsigned value = 0;
    if (i + 2 >= text.size()) return std::nullopt;
    // from_chars stops at the first character it can't use, so the end is checked too: for "%0G"
    // it succeeds after one digit.
    const auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
    if (ec != std::errc() || end != text.data() + i + 3) return std::nullopt;
    out.push_back(static_cast<char>(value));
    // Skips the two digits; the loop's own step passes the '%'.
    i += 2;
  }
  return out;
}

// Reals go exactly, in hexadecimal, whatever the locale.
std::string RealText(Real value) {
  // The value 3 becomes "1.8p+1", with no "0x" in front. Should the conversion fail, the result is
  // an empty word, which Read rejects.
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::hex);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

// The words of a line after its key, split at blanks.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  // Two blanks in a row give an empty word between them, which then fails as a number instead of
  // being silently skipped.
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    words.push_back(text.substr(0, blank));
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
  }
  return words;
}

// Reads an integer and accepts it only if the whole word was used, so "12x" and an empty word both
// fail.
template <typename Number>
bool Read(std::string_view word, Number& into) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), into);
  return ec == std::errc() && end == word.data() + word.size();
}

// Chosen over the template for a Real. The hex format must match RealText: in the default format
// "1.8p+1" would stop at the 'p' and be refused.
bool Read(std::string_view word, Real& into) {
  const auto [end, ec] =
      std::from_chars(word.data(), word.data() + word.size(), into, std::chars_format::hex);
  return ec == std::errc() && end == word.data() + word.size();
}

// Both tables are indexed by the enums' values, so their order must follow Outcome and
// DayEvent::Kind. A new enumerator needs an entry here and a higher bound in ParseSummary's loops,
// which count to 3.
constexpr const char* kOutcomes[] = {"replayed", "damaged", "failed"};
constexpr char kEventKinds[] = {'a', 'e', 'n'};

}  // namespace

std::string EventText(const DayEvent& event) {
  const std::string n = std::to_string(event.number);
  switch (event.kind) {
    case DayEvent::Kind::kAccident:
      return "авария на предприятии " + n;
    case DayEvent::Kind::kExceeded:
      return "превышение ПДВ на предприятии " + n;
    case DayEvent::Kind::kNightSquare:
      break;
  }
  return std::string("ночью выше ПДК в квадрате ") + SquareLetter(event.number);
}

// The day must have a report, since it is dereferenced untested; Summarize passes only such days.
// Enterprises come first and squares after them, each in rising number.
std::vector<DayEvent> DayEvents(const DayDebrief& day) {
  const ReportWork& w = day.report->work;
  const DayTruth& t = day.truth;
  std::vector<DayEvent> events;
  for (int k = 1; k <= kSourceCount; ++k) {
    if (t.classes[k] == EnterpriseClass::kAccident || t.accidentStates[k] != kNoAccidentState) {
      const bool caught = w.enterprisesAnswer == kAnswerAccidentStates &&
                          w.enterpriseAnswers[k] != kNoAccidentState;
      events.push_back({DayEvent::Kind::kAccident, k, caught});
    } else if (t.classes[k] == EnterpriseClass::kExceeded) {
      const bool caught =
          w.enterprisesAnswer == kAnswerExceedanceList && w.enterpriseAnswers[k] == kAnswerExceeded;
      events.push_back({DayEvent::Kind::kExceeded, k, caught});
    }
  }
  for (int d = 1; d <= kSquareCount; ++d) {
    if (w.night[d].n0 == kSquarePoints) continue;
    events.push_back({DayEvent::Kind::kNightSquare, d, w.nightAnswers[d] == kAnswerExceeded});
  }
  return events;
}

// The outcome stays at its default, kFailed, until the caller sets it.
TraineeSummary Summarize(const SessionDebrief& session) {
  TraineeSummary s;
  s.seed = session.seed;
  s.trainee = session.trainee;
  if (session.exercise) {
    // The exercise sets the length of met, so an expectation without a result in the session
    // counts as not met.
    for (std::size_t i = 0; i < session.exercise->expectations.size(); ++i)
      s.met.push_back(i < session.expectations.size() && session.expectations[i].met);
    s.exercisePoints = ExercisePointsText(session);
  }
  for (const DayDebrief& day : session.days) {
    if (!day.report) continue;
    DaySummary d;
    d.day = day.day;
    d.points = ShownPoints(day.report->work);
    d.grade = day.report->work.dayPercent;
    d.average = day.report->averageGrade;
    d.defaultGrade = day.defaultGrade;
    d.events = DayEvents(day);
    s.days.push_back(std::move(d));
  }
  return s;
}

// Empty texts and an empty met are left out, and the parser's defaults stand in for them. The
// outcome is always written, because ParseSummary requires it.
std::string SummaryText(const TraineeSummary& s) {
  std::string out = std::string("outcome ") + kOutcomes[static_cast<int>(s.outcome)] + "\n";
  if (!s.error.empty()) out += "error " + Encoded(s.error) + "\n";
  if (!s.pageError.empty()) out += "page-error " + Encoded(s.pageError) + "\n";
  out += "seed " + std::to_string(s.seed) + "\n";
  if (!s.trainee.empty()) out += "trainee " + Encoded(s.trainee) + "\n";
  if (!s.exercise.empty()) out += "exercise " + Encoded(s.exercise) + "\n";
  if (!s.met.empty()) {
    out += "met ";
    for (const bool met : s.met) out += met ? '1' : '0';
    out += "\n";
  }
  if (!s.exercisePoints.empty()) out += "points " + Encoded(s.exercisePoints) + "\n";
  for (const DaySummary& d : s.days) {
    out += "day " + std::to_string(d.day);
    for (int item = 1; item <= kReportItemCount; ++item) out += " " + RealText(d.points[item]);
    out +=
        " " + RealText(d.grade) + " " + RealText(d.average) + " " + RealText(d.defaultGrade) + "\n";
    // An event line names no day: it belongs to the day line above it, so these must follow
    // directly.
    for (const DayEvent& e : d.events)
      out += std::string("event ") + kEventKinds[static_cast<int>(e.kind)] + " " +
             std::to_string(e.number) + " " + (e.caught ? "1" : "0") + "\n";
  }
  return out + "end\n";
}

// Goes line by line and gives up at the first one it can't read. Only the "end" line leads to a
// result, so a text that stops between two lines is refused as well.
std::optional<TraineeSummary> ParseSummary(std::string_view text) {
  TraineeSummary s;
  bool outcome = false;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    // Each line, the last included, ends in a newline; without one the text was cut off.
    if (newline == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    const std::size_t blank = line.find(' ');
    const std::string_view key = line.substr(0, blank);
    const std::string_view value =
        blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    // Nothing may follow "end", and an outcome must have been seen before it.
    if (key == "end") return outcome && text.empty() ? std::optional(s) : std::nullopt;
    if (key == "outcome") {
      for (int o = 0; o < 3; ++o)
        if (value == kOutcomes[o]) {
          s.outcome = static_cast<TraineeSummary::Outcome>(o);
          outcome = true;
        }
      if (!outcome) return std::nullopt;
    } else if (key == "error" || key == "page-error" || key == "exercise" || key == "points" ||
               key == "trainee") {
      std::optional<std::string> decoded = Decoded(value);
      if (!decoded) return std::nullopt;
      std::string& into = key == "error"        ? s.error
                          : key == "page-error" ? s.pageError
                          : key == "exercise"   ? s.exercise
                          : key == "trainee"    ? s.trainee
                                                : s.exercisePoints;
      into = std::move(*decoded);
    } else if (key == "seed") {
      if (!Read(value, s.seed)) return std::nullopt;
    } else if (key == "met") {
      for (const char c : value) {
        if (c != '0' && c != '1') return std::nullopt;
        s.met.push_back(c == '1');
      }
    } else if (key == "day") {
      const std::vector<std::string_view> words = Words(value);
      // The day's number, one value for each item, then the three grades.
      if (words.size() != 1 + kReportItemCount + 3) return std::nullopt;
      DaySummary d;
      bool read = Read(words[0], d.day);
      for (int item = 1; item <= kReportItemCount; ++item)
        read = read && Read(words[static_cast<std::size_t>(item)], d.points[item]);
      // The grades come right after the items, so the positions 6, 7 and 8 fit a kReportItemCount
      // of five; another count would move them.
      read = read && Read(words[6], d.grade) && Read(words[7], d.average) &&
             Read(words[8], d.defaultGrade);
      if (!read) return std::nullopt;
      s.days.push_back(std::move(d));
    } else if (key == "event") {
      const std::vector<std::string_view> words = Words(value);
      // An event before the first day line has no day to belong to.
      if (s.days.empty() || words.size() != 3 || words[0].size() != 1) return std::nullopt;
      DayEvent e;
      int kind = 0;
      while (kind < 3 && kEventKinds[kind] != words[0][0]) ++kind;
      // A kind of 3 means that no letter matched. The line "event e 4 1" gives kind 1, kExceeded,
      // for enterprise 4, caught.
      if (kind == 3 || !Read(words[1], e.number) || (words[2] != "0" && words[2] != "1"))
        return std::nullopt;
      e.kind = static_cast<DayEvent::Kind>(kind);
      e.caught = words[2] == "1";
      s.days.back().events.push_back(e);
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}
