/*
 * Builds one HTML page for a class from sessions already held in memory. ClassPage drives it: it
 * lists the recordings that failed, collects the days that somebody reported and has DayTable draw
 * each one, then adds the exercises, the events of trainees who share a scenario, and the own
 * sections of each replayed trainee. A member is known throughout by its position in the vector,
 * which yields both its link and the prefix of its sections, so the order must stay the same
 * across all steps. Members that were not replayed are skipped wherever a session is read.
 */
#include "tools/debrief/class_page.h"

#include <map>
#include <set>

#include "platform/message_text.h"
#include "report/grades.h"
#include "report/item_points.h"
#include "tools/debrief/class_exercises.h"
#include "tools/debrief/exercise_section.h"
#include "tools/debrief/html_text.h"
#include "tools/debrief/session_labels.h"
#include "tools/debrief/session_page.h"

namespace {

// Keeps one trainee's element ids apart from another's on the shared page: index 0 gives "t1-",
// index 1 gives "t2-".
std::string Prefix(std::size_t index) {
  return "t" + std::to_string(index + 1) + "-";
}

// Finds the trainee's entry for a day, but only one that has a report, so callers may dereference
// d->report once they have tested for null. The pointer leads into the session and lives no longer
// than it.
const DayDebrief* ReportedDay(const SessionDebrief& s, std::int32_t day) {
  for (const DayDebrief& d : s.days)
    if (d.day == day && d.report) return &d;
  return nullptr;
}

std::string NameLink(const ClassMember& m, std::size_t index) {
  return "<a href=\"#" + SummaryId(Prefix(index)) + "\">" + Escape(m.name) + "</a>";
}

// At least one replayed member must have a report for the day, because the means divide by the
// number of rows. ClassPage meets this by taking its days from those same reports.
std::string DayTable(const std::vector<ClassMember>& members, std::int32_t day) {
  std::string out = "<table class=\"days\"><caption>" + std::to_string(day) +
                    " июня</caption><tr><th>Стажёр</th>";
  for (int item = 1; item <= kReportItemCount; ++item) out += "<th>" + ItemHeading(item) + "</th>";
  out += "<th>Оценка, %</th><th>Средняя, %</th></tr>\n";
  OneBased<Real, kReportItemCount> sums;
  OneBased<int, kReportItemCount> full;
  int count = 0;
  for (std::size_t m = 0; m < members.size(); ++m) {
    // The loop runs over the full list instead of a filtered one, so m stays the index that
    // NameLink needs.
    if (!members[m].replayed) continue;
    const DayDebrief* d = ReportedDay(members[m].session, day);
    if (d == nullptr) continue;
    ++count;
    const OneBased<Real, kReportItemCount> points = ShownPoints(d->report->work);
    out += "<tr><td>" + NameLink(members[m], m) + "</td>";
    for (int item = 1; item <= kReportItemCount; ++item) {
      // One test decides both the cell's mark and the count in the last row, so the two agree.
      const bool isFull = FullPoints(item, points[item]);
      sums[item] += points[item];
      full[item] += isFull ? 1 : 0;
      out += std::string("<td class=\"n points") + (isFull ? " right" : "") + "\">" +
             Fixed(points[item], kScoreDecimals) + "</td>";
    }
    out += "<td class=\"n\">" + Fixed(d->report->work.dayPercent, 2) + "</td><td class=\"n\">" +
           Fixed(d->report->averageGrade, 2) + "</td></tr>\n";
  }
  out += "<tr><th>Среднее по группе</th>";
  // Trainees without a report that day are not in the count and do not pull the mean down: 4, 5
  // and 3 points from three reports in a class of ten give 12 / 3 = 4.00.
  for (int item = 1; item <= kReportItemCount; ++item)
    out += "<td class=\"n\">" + Fixed(sums[item] / count, 2) + "</td>";
  out += "<td></td><td></td></tr>\n<tr><th>Полный балл</th>";
  for (int item = 1; item <= kReportItemCount; ++item)
    out +=
        "<td class=\"n\">" + std::to_string(full[item]) + " из " + std::to_string(count) + "</td>";
  return out + "<td></td><td></td></tr>\n</table>\n";
}

// The day's events a report could catch: an accident, a raised emission, a square above the
// MPC at night; each with whether this trainee's report caught it.
std::vector<std::pair<std::string, bool>> Events(const DayDebrief& day) {
  // The report is read without a test, so the day must be one with a report, as ReportedDay
  // returns. DayEvents in class_summary.cpp uses the same conditions and EventText the same
  // wording; a change made in only one place would let the two disagree about the same day.
  const ReportWork& w = day.report->work;
  const DayTruth& t = day.truth;
  std::vector<std::pair<std::string, bool>> events;
  for (int k = 1; k <= kSourceCount; ++k) {
    // An accident takes precedence over a raised emission, so an enterprise gives at most one
    // event a day.
    if (t.classes[k] == EnterpriseClass::kAccident || t.accidentStates[k] != kNoAccidentState) {
      // Any state other than kNoAccidentState counts as caught, even one that differs from the
      // true state, but the answer as a whole must be of the accident kind.
      const bool caught = w.enterprisesAnswer == kAnswerAccidentStates &&
                          w.enterpriseAnswers[k] != kNoAccidentState;
      events.push_back({"авария на предприятии " + std::to_string(k), caught});
    } else if (t.classes[k] == EnterpriseClass::kExceeded) {
      const bool caught =
          w.enterprisesAnswer == kAnswerExceedanceList && w.enterpriseAnswers[k] == kAnswerExceeded;
      events.push_back({"превышение ПДВ на предприятии " + std::to_string(k), caught});
    }
  }
  for (int d = 1; d <= kSquareCount; ++d) {
    if (w.night[d].n0 == kSquarePoints) continue;
    events.push_back({std::string("ночью выше ПДК в квадрате ") + SquareLetter(d),
                      w.nightAnswers[d] == kAnswerExceeded});
  }
  return events;
}

// Groups the replayed members by exercise and seed, then tallies the events of each group day by
// day. The first part of the key is 0 for a seed played without an exercise. groups.of is read by
// the member's index, so it must come from the same list of members.
std::string SeedGroups(const std::vector<ClassMember>& members, const ExerciseGroups& groups) {
  // An exercise's days are not its seed's: trainees share a scenario only within one exercise.
  std::map<std::pair<int, std::int32_t>, std::vector<std::size_t>> bySeed;
  for (std::size_t m = 0; m < members.size(); ++m)
    if (members[m].replayed) bySeed[{groups.of[m], members[m].session.seed}].push_back(m);
  const std::string exceeded = ExceedanceLabel(kAnswerExceeded);
  std::string out =
      "<h2>События дня у стажёров с одним сценарием</h2>\n"
      "<p class=\"note\">Событие считается замеченным, если справка его назвала: "
      "аварию — ответ «" +
      EnterprisesAnswerLabel(kAnswerAccidentStates) + "» с состоянием не «" +
      AccidentStateLabel(kNoAccidentState) + "», превышение ПДВ — «" + exceeded +
      "» в перечне, квадрат ночью — «" + exceeded +
      "». Действия стажёра меняют случайную последовательность, поэтому со второго дня "
      "события могут разойтись.</p>\n";
  bool any = false;
  for (const auto& [key, group] : bySeed) {
    const auto& [exercise, seed] = key;
    // A lone trainee has nobody to be compared with.
    if (group.size() < 2) continue;
    any = true;
    std::string names;
    for (const std::size_t m : group)
      names += (names.empty() ? "" : ", ") + NameLink(members[m], m);
    const std::string scenario =
        exercise == 0 ? "Сценарий " + std::to_string(seed)
                      : "Упражнение " + Escape(ExerciseName(*groups.exercise[exercise])) +
                            ", сценарий " + std::to_string(seed);
    out += "<h3>" + scenario + ": " + names + "</h3>\n";
    // The union of the group's reported days, so each table below rests on at least one report,
    // though some of the group may have none for that day.
    std::set<std::int32_t> days;
    for (const std::size_t m : group)
      for (const DayDebrief& d : members[m].session.days)
        if (d.report) days.insert(d.day);
    for (const std::int32_t day : days) {
      // In the order first met, with how many had it and how many caught it.
      std::vector<std::string> order;
      std::map<std::string, std::pair<int, int>> tally;
      int reported = 0;
      for (const std::size_t m : group) {
        const DayDebrief* d = ReportedDay(members[m].session, day);
        if (d == nullptr) continue;
        ++reported;
        for (const auto& [event, caught] : Events(*d)) {
          // This test must come before the increments: tally[event] creates the entry, and the
          // event would then never get into order. The events of one trainee have distinct texts,
          // so the first number counts trainees: if two had the accident at enterprise 8 and one
          // caught it, the row shows 2 and 1.
          if (!tally.count(event)) order.push_back(event);
          ++tally[event].first;
          tally[event].second += caught ? 1 : 0;
        }
      }
      out += "<table class=\"events\"><caption>" + std::to_string(day) +
             " июня (справок: " + std::to_string(reported) +
             ")</caption><tr><th>Событие</th><th>Было у</th><th>Заметили</th></tr>\n";
      if (order.empty()) out += "<tr><td colspan=\"3\">ничего: день спокойный</td></tr>\n";
      for (const std::string& event : order)
        out += "<tr><td>" + event + "</td><td class=\"n\">" + std::to_string(tally[event].first) +
               "</td><td class=\"n\">" + std::to_string(tally[event].second) + "</td></tr>\n";
      out += "</table>\n";
    }
  }
  if (!any) out += "<p>Нет двух стажёров, игравших один сценарий.</p>\n";
  return out;
}

}  // namespace

std::string ClassPage(const std::vector<ClassMember>& members, const std::string& folder) {
  const WorldState* city = nullptr;
  // Takes the first city that a replayed session yields and asks no further session after that.
  for (const ClassMember& m : members)
    if (m.replayed && city == nullptr) city = CityOf(m.session);
  std::string out = PageStart("КРЕНОТ: группа " + folder, city) + "<h1>КРЕНОТ: разбор группы «" +
                    Escape(folder) + "»</h1>\n";
  // The failures are gathered in the same pass that counts the replays, since the totals are
  // printed above their list.
  std::string failed;
  int replayed = 0;
  for (const ClassMember& m : members) {
    if (m.replayed) {
      ++replayed;
    } else {
      failed += "<li><b>" + Escape(m.name) + "</b> (" + Escape(Escaped(m.file)) +
                "): <span class=\"error\">" + Escape(m.error) + "</span></li>\n";
    }
  }
  out += "<p>Записей: " + std::to_string(members.size()) +
         ", воспроизведено: " + std::to_string(replayed) + ".</p>\n";
  if (!failed.empty())
    out += "<h2>Записи, которые не удалось воспроизвести</h2>\n<ul class=\"failed\">\n" + failed +
           "</ul>\n";

  std::set<std::int32_t> days;
  for (const ClassMember& m : members)
    if (m.replayed)
      for (const DayDebrief& d : m.session.days)
        if (d.report) days.insert(d.day);
  out += "<h2>Баллы по дням</h2>\n";
  if (days.empty()) out += "<p class=\"note\">Ни одной составленной справки.</p>\n";
  for (const std::int32_t day : days) out += DayTable(members, day);
  const ExerciseGroups groups = GroupByExercise(members);
  std::vector<std::string> links;
  // One link for each member, failed ones included, so that links[m] belongs to members[m].
  for (std::size_t m = 0; m < members.size(); ++m) links.push_back(NameLink(members[m], m));
  out += ClassExercises(members, groups, links);
  out += SeedGroups(members, groups);
  // The prefix must be the one NameLink used for this index, or the links above would miss their
  // targets.
  for (std::size_t m = 0; m < members.size(); ++m)
    if (members[m].replayed)
      out += SessionSections(members[m].session, Escaped(members[m].file), Prefix(m));
  return out + PageEnd();
}
