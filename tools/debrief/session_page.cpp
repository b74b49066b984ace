/*
 * Writes a debriefed session as an HTML page. SessionPage puts the page together: the head from
 * PageStart, the player, then SessionSections, which writes the summary, the exercise and a
 * DaySection for each day. The functions only read the debrief and return pieces of markup that
 * their callers join, so the order of the joins is the order on the page. Ids carry the caller's
 * prefix, and the cell classes set by the table builders get their colours from kStyle.
 */
#include "tools/debrief/session_page.h"

#include <algorithm>
#include <vector>

#include "platform/message_text.h"
#include "report/grades.h"
#include "report/item_points.h"
#include "report/square_scan.h"
#include "tools/debrief/deciding_precision.h"
#include "tools/debrief/exercise_section.h"
#include "tools/debrief/html_text.h"
#include "tools/debrief/page_pictures.h"
#include "tools/debrief/player_section.h"
#include "tools/debrief/process_log_page.h"
#include "tools/debrief/session_labels.h"

namespace {

// The class names here are repeated as plain text in the functions below (right, costs, wrong,
// chosen, over1, over2 and others), so a name changed in one place silently loses its look. The
// maps grid has six columns: one for the moment and five for the ingredients, as MapsBlock fills
// them.
constexpr const char* kStyle =
    "body{font:14px/1.45 system-ui,sans-serif;margin:0 auto;padding:1em 1.5em;max-width:1200px;"
    "color:#1d1d1d;background:#fff}\n"
    "h1{font-size:1.5em}h2{font-size:1.25em;margin-top:2em;border-bottom:2px solid #1f5fbf}"
    "h3{font-size:1.05em;margin:1.2em 0 .4em}h4{font-size:1em;margin:1em 0 .2em}\n"
    "table{border-collapse:collapse;margin:.4em 0 .8em}caption{text-align:left;font-weight:600;"
    "padding:.2em 0}\n"
    "th,td{border:1px solid #c8c8c8;padding:2px 7px;vertical-align:top}th{background:#f0f2f5;"
    "text-align:left;font-weight:600}\n"
    "td.n{text-align:right;font-variant-numeric:tabular-nums}td.points{font-weight:600}\n"
    ".chosen{outline:2px solid #1f5fbf;outline-offset:-2px;font-weight:600}"
    ".right{background:#e3f4e1}.costs{background:#fff1c1}.wrong{background:#fde2e2}\n"
    ".over1{background:#fff1c1}.over2{background:#f8c9c0}.action td{background:#f3f7ff}\n"
    ".maps{display:grid;grid-template-columns:10em repeat(5,minmax(0,1fr));gap:6px 8px;"
    "align-items:center}.maps figure{margin:0}.maps figcaption{font-size:11px;color:#555}\n"
    "svg.map{width:100%;height:auto;display:block}svg.chart{width:100%;max-width:680px;"
    "height:auto}\n"
    ".chart .axis{stroke:#ddd}.chart polyline{fill:none;stroke-width:2}"
    ".chart polyline.day{stroke:#1f5fbf}.chart polyline.average{stroke:#e07b00;"
    "stroke-dasharray:5 3}.chart circle.day{fill:#1f5fbf}.chart text{font-size:11px;fill:#555}\n"
    ".legend .swatch svg{vertical-align:middle;border:1px solid #999}.key-day{color:#1f5fbf}"
    ".key-average{color:#e07b00}\n"
    "details{margin:.5em 0}summary{cursor:pointer;font-weight:600}.note{color:#666}"
    ".error{color:#a00000}\n";

// The text goes in as markup, which lets callers pass links and bold type, so anything that may
// hold special characters has to be escaped before it gets here. The same goes for Th.
std::string Td(const std::string& text, const std::string& cls = "") {
  return (cls.empty() ? "<td>" : "<td class=\"" + cls + "\">") + text + "</td>";
}
std::string Th(const std::string& text) {
  return "<th>" + text + "</th>";
}

// A full score adds the class right to the cell; anything less leaves it uncoloured, whether some
// points were lost or all of them.
std::string PointsClass(int item, Real points) {
  return FullPoints(item, points) ? "n points right" : "n points";
}

std::string LetterList(const std::vector<int>& squares) {
  std::string out;
  // The letter is made a string first: a single character added to the separator literal would
  // move a pointer instead of joining text.
  for (const int d : squares) out += (out.empty() ? "" : ", ") + std::string(1, SquareLetter(d));
  return out;
}

std::string Percent(int points) {
  // Each point of a square counts as 2 % of its area, so 13 points show as 26 and 50 as 100. This
  // holds only while a square has 50 points.
  return std::to_string(points * 2);
}

// The classes holding the most of a square's points (ties count as right, so all of them).
std::vector<int> PrevailingClasses(const SquareCounts& counts) {
  std::vector<int> classes;
  for (int c = 1; c <= 3; ++c)
    if (Prevails(c, counts)) classes.push_back(c);
  return classes;
}

// A tie shows as several classes with a slash between them, since an answer naming either one is
// right.
std::string ClassList(const std::vector<int>& classes) {
  std::string out;
  for (const int c : classes) out += (out.empty() ? "" : " / ") + ForecastClassLabel(c);
  return out;
}

// ---- the five items: a summary row each, then the details

std::string SummaryRows(const DayReport& r, const DayTruth& truth) {
  // One row for each report item, with the trainee's answer beside what was true. The details
  // further down the page show the figures these rows sum up.
  const ReportWork& w = r.work;
  const OneBased<Real, kReportItemCount> points = ShownPoints(w);
  std::string rows;
  // The lambda takes points and rows by reference: it looks up the item's score itself and appends
  // to rows, so the calls below must be made in item order.
  const auto row = [&](int item, const std::string& name, const std::string& answer,
                       const std::string& real) {
    rows += "<tr data-item=\"" + std::to_string(item) + "\">" + Td(std::to_string(item)) +
            Td(name) + Td(answer) + Td(real) +
            Td(Fixed(points[item], kScoreDecimals), PointsClass(item, points[item])) +
            Td(MaximumText(item), "n") + "</tr>\n";
  };

  std::vector<int> calledOver;
  std::vector<int> over;
  for (int d = 1; d <= kSquareCount; ++d) {
    if (w.nightAnswers[d] == kAnswerExceeded) calledOver.push_back(d);
    // One point outside class 0 is enough to put a square over the limit, so a square is normal
    // only when n0 covers all its points.
    if (w.night[d].n0 < kSquarePoints) over.push_back(d);
  }
  row(1, "Ночь: квадраты с превышением ПДК",
      calledOver.empty() ? "всюду " + ExceedanceLabel(kAnswerNormal)
                         : ExceedanceLabel(kAnswerExceeded) + ": " + LetterList(calledOver),
      over.empty() ? "всюду норма" : "выше ПДК: " + LetterList(over));

  int worst = 0;
  for (int d = 1; d <= kSquareCount; ++d) worst = std::max(worst, w.badness[d]);
  std::vector<int> worstSquares;
  // All squares that share the highest badness are listed: 3, 7, 7, 0, 0, 0 gives the second and
  // the third. When every badness is 0 the list stays empty and the row shows the label of answer
  // 1 instead.
  for (int d = 1; d <= kSquareCount; ++d)
    if (worst > 0 && w.badness[d] == worst) worstSquares.push_back(d);
  row(2, "День: наихудший квадрат", WorstSquareLabel(w.worstSquareAnswer),
      worstSquares.empty()
          ? WorstSquareLabel(1) + " (всюду не выше ПДК)"
          : "квадрат " + LetterList(worstSquares) + ", тяжесть " + std::to_string(worst));

  // The maxima are compared as they are, not as shares of the limit. On a tie the ingredient with
  // the lower number stays, because only a larger value replaces it.
  int top = 1;
  for (int j = 2; j <= kIngredientCount; ++j)
    if (w.maxima[j] > w.maxima[top]) top = j;
  row(3, std::string("Наихудший ингредиент в квадрате ") + SquareLetter(w.square),
      IngredientLabel(w.ingredientAnswer),
      IngredientLabel(top) + ", максимум " + Fixed(w.maxima[top], 2));

  const EnterpriseTally& t = truth.tally;
  row(4, "Предприятия: ПДВ и аварии", EnterprisesAnswerLabel(w.enterprisesAnswer),
      "в норме " + std::to_string(t.withinMpe) + ", превышение без аварий " +
          std::to_string(t.exceeded) + ", аварии " + std::to_string(t.accident));

  row(5, std::string("Завтра в 15:00 в квадрате ") + SquareLetter(w.square),
      "как сейчас: " + ForecastClassLabel(w.presentAnswer) +
          "; паспортные: " + ForecastClassLabel(w.passportAnswer),
      "как сейчас: " + ClassList(PrevailingClasses(w.present)) +
          "; паспортные: " + ClassList(PrevailingClasses(w.passport)));
  return rows;
}

// One column for each square: the answer, the share of each class and the points taken off. The
// answer's colour and the last row both come from NightPenalty, so they cannot disagree.
std::string NightDetail(const ReportWork& w) {
  std::string out =
      "<h4>Пункт 1. Ночь, 06:30, ночные выбросы: доля площади "
      "квадрата, %</h4><table class=\"detail\"><tr>" +
      Th("Квадрат");
  for (int d = 1; d <= kSquareCount; ++d) out += Th(std::string(1, SquareLetter(d)));
  out += "</tr><tr>" + Th("Ответ");
  for (int d = 1; d <= kSquareCount; ++d) {
    const Real penalty = NightPenalty(w.nightAnswers[d], w.night[d]);
    // A penalty of 1 or more marks the answer wrong, one between 0 and 1 marks it as costing part
    // of a point, and 0 marks it right. So 0.5 is shown as costs.
    out += Td(ExceedanceLabel(w.nightAnswers[d]), penalty >= 1  ? "wrong"
                                                  : penalty > 0 ? "costs"
                                                                : "right");
  }
  for (int c = 0; c < 3; ++c) {
    // OfClass counts the classes from 0, while the label table counts from 1.
    out += "</tr><tr>" + Th(NightClassLabel(c + 1));
    for (int d = 1; d <= kSquareCount; ++d) out += Td(Percent(w.night[d].OfClass(c)), "n");
  }
  out += "</tr><tr>" + Th("Снято баллов");
  for (int d = 1; d <= kSquareCount; ++d)
    out += Td(Fixed(NightPenalty(w.nightAnswers[d], w.night[d]), 2), "n");
  return out + "</tr></table>\n";
}

std::string WorstSquareDetail(const ReportWork& w) {
  std::string out =
      "<h4>Пункт 2. Тяжесть обстановки днём (08:00, 13:00, 18:00, "
      "дневные выбросы): точки выше ПДК + 5 × точки выше 2 ПДК</h4><table class=\"detail\"><tr>" +
      Th("Квадрат");
  for (int d = 1; d <= kSquareCount; ++d) out += Th(std::string(1, SquareLetter(d)));
  out += "</tr><tr>" + Th("Тяжесть");
  for (int d = 1; d <= kSquareCount; ++d)
    out += Td(std::to_string(w.badness[d]), w.worstSquareAnswer == d + 1 ? "n chosen" : "n");
  out += "</tr></table>\n";
  return out + "<p>Ответ: " + WorstSquareLabel(w.worstSquareAnswer) + ".</p>\n";
}

// Shows the maxima twice, as concentrations and as shares of the limit, because the two can rank
// the ingredients differently and only the first ranking decides the answer.
std::string IngredientDetail(const ReportWork& w, const WorldState& world) {
  std::string out = "<h4>Пункт 3. Квадрат " + std::string(1, SquareLetter(w.square)) +
                    (w.worstSquareAnswer == 1
                         ? " (выбран случайно: во втором пункте ответ " + WorstSquareLabel(1) + ")"
                         : "") +
                    ": наибольшая концентрация днём</h4><table class=\"detail\"><tr>" +
                    Th("Ингредиент");
  for (int j = 1; j <= kIngredientCount; ++j) out += Th(Escape(Trimmed(world.ingredients[j].name)));
  out += "</tr><tr>" + Th("Максимум");
  for (int j = 1; j <= kIngredientCount; ++j)
    out += Td(Fixed(w.maxima[j], 2), j == w.ingredientAnswer ? "n chosen" : "n");
  out += "</tr><tr>" + Th("В долях ПДК");
  for (int j = 1; j <= kIngredientCount; ++j)
    out += Td(Fixed(w.maxima[j] / world.ingredients[j].mpc, 2), "n");
  return out + "</tr></table>\n<p>Ответ: " + IngredientLabel(w.ingredientAnswer) +
         " (сравниваются абсолютные максимумы, не доли ПДК).</p>\n";
}

// The first two rows show the truth for each enterprise. A row of answers follows only for the two
// menu answers that ask about the enterprises one by one; with any other answer enterpriseAnswers
// is not read.
std::string EnterprisesDetail(const ReportWork& w, const DayTruth& truth) {
  std::string out = "<h4>Пункт 4. Ответ: " + EnterprisesAnswerLabel(w.enterprisesAnswer) +
                    "</h4><table class=\"detail\"><tr>" + Th("Предприятие");
  for (int k = 1; k <= kSourceCount; ++k) out += Th(std::to_string(k));
  out += "</tr><tr>" + Th("Выброс");
  for (int k = 1; k <= kSourceCount; ++k) out += Td(EnterpriseClassLabel(truth.classes[k]));
  out += "</tr><tr>" + Th("Авария");
  for (int k = 1; k <= kSourceCount; ++k) out += Td(AccidentStateLabel(truth.accidentStates[k]));
  if (w.enterprisesAnswer == kAnswerExceedanceList) {
    out += "</tr><tr>" + Th("Ответ");
    for (int k = 1; k <= kSourceCount; ++k) {
      const int a = w.enterpriseAnswers[k];
      // Here the numbers in enterpriseAnswers are exceedance answers and are judged against the
      // emission class. In the branch below the same field holds accident states, so the two must
      // not share labels or judges.
      out += Td(ExceedanceLabel(a), ExceedanceAnswerWrong(truth.classes[k], a) ? "wrong" : "right");
    }
  } else if (w.enterprisesAnswer == kAnswerAccidentStates) {
    out += "</tr><tr>" + Th("Ответ");
    for (int k = 1; k <= kSourceCount; ++k) {
      const int a = w.enterpriseAnswers[k];
      // An accident state has three verdicts, unlike the exceedance list, where an answer is
      // either right or wrong: a near miss may cost only one point and gets its own colour.
      const AccidentVerdict v = JudgeAccidentState(truth.accidentStates[k], a);
      out += Td(AccidentStateLabel(a), v == AccidentVerdict::kRight      ? "right"
                                       : v == AccidentVerdict::kCostsOne ? "costs"
                                                                         : "wrong");
    }
  }
  return out + "</tr></table>\n";
}

std::string TomorrowDetail(const ReportWork& w) {
  std::string out = "<h4>Пункт 5. Завтра в 15:00, квадрат " +
                    std::string(1, SquareLetter(w.square)) +
                    ": прогноз, % площади</h4><table class=\"detail\"><tr>" + Th("Класс") +
                    Th("Выбросы как сейчас") + Th("Паспортные выбросы") + "</tr>";
  // Answers and labels count the classes from 1 and OfClass from 0, hence c - 1. The two forecasts
  // are marked separately, since the trainee answers each of them.
  for (int c = 1; c <= 3; ++c) {
    out += "<tr>" + Th(ForecastClassLabel(c));
    out += Td(Percent(w.present.OfClass(c - 1)) + (w.presentAnswer == c ? " ← ответ" : ""),
              w.presentAnswer == c ? "n chosen" : "n");
    out += Td(Percent(w.passport.OfClass(c - 1)) + (w.passportAnswer == c ? " ← ответ" : ""),
              w.passportAnswer == c ? "n chosen" : "n");
    out += "</tr>";
  }
  return out + "</table>\n";
}

// ---- the day's world: regimes, events, actions

// Written so that its side of 1 and 2 shows: 1.0029 is 1.003, above, never 1.00.
std::string RegimeCell(Real regime) {
  // The test for above 2 comes first, because such a value is above 1 as well. Exactly 2 is still
  // over1 and exactly 1 gets no colour.
  return Td(OnItsSide(regime, {1, 2}), regime > 2 ? "n over2" : regime > 1 ? "n over1" : "n");
}

std::string RegimeTable(const DayTruth& truth) {
  std::string out =
      "<h4>Режимы выбросов (множитель к паспортному выбросу; выше 1 "
      "— превышение ПДВ, выше 2 — авария)</h4><table class=\"detail\"><tr>" +
      Th("Предприятие") + Th("0:00–7:00") + Th("7:00 – смена") + Th("смена") + Th("смена – 19:00") +
      Th("19:00–24:00") + Th("Класс") + Th("Авария") + "</tr>\n";
  for (int k = 1; k <= kSourceCount; ++k) {
    const EmissionSource& s = truth.world.sources[k];
    // The cells follow the clock: periods 1 and 2, then the minute of the shift at which period 3
    // takes over, then periods 3 and 4. The order must match the headings above.
    out += "<tr>" + Td(std::to_string(k), "n") + RegimeCell(s.regime[1]) + RegimeCell(s.regime[2]) +
           Td(ClockText(s.regimeChangeAt), "n") + RegimeCell(s.regime[3]) +
           RegimeCell(s.regime[4]) + Td(EnterpriseClassLabel(truth.classes[k])) +
           Td(AccidentStateLabel(truth.accidentStates[k])) + "</tr>\n";
  }
  return out + "</table>\n";
}

// One line of the day's timeline. The minute is only for sorting and when is the text shown, so an
// event from before or after the day can be placed at its edge. The text in what is finished
// markup, escaped by whoever fills it in.
struct TimelineEntry {
  std::int32_t minute = 0;
  std::string when;
  std::string what;
  std::string cost;
  bool action = false;
};

// Gathers the day's lines from separate sources (accidents, exceedances, stations, actions,
// deadlines) and sorts them by minute at the end. The order in which they are added matters,
// because it decides how lines of the same minute follow each other.
std::vector<TimelineEntry> Timeline(const DayDebrief& day, const Exercise* exercise) {
  const WorldState& world = day.truth.world;
  const std::int32_t d = day.day;
  std::vector<TimelineEntry> entries;
  for (int k = 1; k <= kSourceCount; ++k) {
    const EmissionSource& s = world.sources[k];
    // An end at or past kNoAccident means that the enterprise has no accident to show.
    if (s.accidentEnd >= kNoAccident) continue;
    const std::string who = "Авария на предприятии " + std::to_string(k);
    // Minutes count from the start of this day, so a negative start is an accident carried over
    // from before: -60 is an hour before midnight. Such a line is placed at minute 0 and gives the
    // emission of period 2; one that starts today gives that of period 3.
    if (s.accidentStart >= 0) {
      entries.push_back({s.accidentStart, MomentText(d, s.accidentStart),
                         who + ": выброс ×" + Fixed(s.regime[3], 2), "", false});
    } else {
      entries.push_back({0, "с начала суток",
                         who + " продолжается (началась " + MomentText(d, s.accidentStart) +
                             "), выброс ×" + Fixed(s.regime[2], 2),
                         "", false});
    }
    // An end at exactly kMinutesPerDay already belongs to the next day. Its line gets that minute
    // to sort behind the day's other events.
    if (s.accidentEnd < kMinutesPerDay) {
      entries.push_back(
          {s.accidentEnd, MomentText(d, s.accidentEnd), who + " устранена", "", false});
    } else {
      entries.push_back({kMinutesPerDay, "после суток",
                         who + " продлится до " + MomentText(d, s.accidentEnd), "", false});
    }
  }
  for (int k = 1; k <= kSourceCount; ++k) {
    // Enterprises with an accident are left out here, since the loop above has already described
    // them.
    if (day.truth.classes[k] != EnterpriseClass::kExceeded) continue;
    const EmissionSource& s = world.sources[k];
    // The first period above the passport emission, named by when it begins.
    const std::int32_t starts[4] = {0, kDayStartMinute, s.regimeChangeAt, kEveningMinute};
    for (int p = 1; p <= kPeriodCount; ++p) {
      // With regimes 1.0, 0.9, 1.4 and 1.2 the first two are passed over, and the line is placed
      // at regimeChangeAt with 1.4. The break below then leaves out period 4, so an enterprise
      // gets one line at most.
      if (s.regime[p] <= 1) continue;
      entries.push_back({starts[p - 1], ClockText(starts[p - 1]),
                         "Предприятие " + std::to_string(k) + ": выброс ×" +
                             OnItsSide(s.regime[p], {1, 2}) + " (выше ПДВ, без аварии)",
                         "", false});
      break;
    }
  }
  for (const StationChange& c : day.truth.stationChanges) {
    const std::string who = "ССК " + std::to_string(c.station);
    // A station that is out of order at minute 0 was so when the day began, so it is not described
    // as breaking down at midnight.
    if (c.minute == 0 && !c.working) {
      entries.push_back({0, "с начала суток", who + " неисправна", "", false});
    } else {
      entries.push_back({c.minute, ClockText(c.minute),
                         who + (c.working ? " снова работает" : " вышла из строя"), "", false});
    }
  }
  for (const ActionRecord& a : day.actions) {
    TimelineEntry e{a.minute, ClockText(a.minute), "", "", true};
    e.what = "<b>" + Escape(ActionName(a.item)) + "</b>" +
             (a.detail.empty() ? "" : ": " + Escape(a.detail));
    if (!a.finished) {
      e.cost = "не закончено: запись обрывается";
    } else if (a.endDay != a.day) {
      e.cost = "до конца дня";
    } else {
      e.cost = std::to_string(a.endMinute - a.minute) + " мин";
    }
    entries.push_back(e);
  }
  // After whatever happened at its own minute, which the deadline includes.
  if (exercise)
    for (const ExerciseExpectation& x : exercise->expectations)
      if (x.byDay == d && x.by)
        entries.push_back({*x.by, ClockText(*x.by),
                           "<i>Срок ожидания</i>: " + Escape(ExpectationText(x)), "", false});
  // The sort has to be stable: it keeps lines of one minute in the order they were added, which is
  // what puts a deadline behind the events and actions of its own minute.
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const TimelineEntry& a, const TimelineEntry& b) { return a.minute < b.minute; });
  return entries;
}

std::string TimelineTable(const DayDebrief& day, const Exercise* exercise) {
  std::string out =
      "<h4>События дня и действия стажёра по игровому "
      "времени</h4><table class=\"timeline\"><tr>" +
      Th("Время") + Th("Что") + Th("Стоимость") + "</tr>\n";
  // The text in what is passed on as it is, because Timeline has already escaped the parts that
  // need it; escaping it again would show its tags as text.
  for (const TimelineEntry& e : Timeline(day, exercise))
    out += std::string(e.action ? "<tr class=\"action\">" : "<tr>") + Td(e.when, "n") + Td(e.what) +
           Td(e.cost, "n") + "</tr>\n";
  return out + "</table>\n";
}

std::string MapsBlock(const DayTruth& truth) {
  // The empty div fills the corner above the column of moments. The grid places its children by
  // order alone, so each row must add one label and one figure for each ingredient, or everything
  // after it shifts.
  std::string out = "<details><summary>Карты истинных концентраций в моменты справки</summary>\n" +
                    PaletteLegend() + "<div class=\"maps\"><div></div>";
  for (int j = 1; j <= kIngredientCount; ++j)
    out += "<div><b>" + Escape(Trimmed(truth.world.ingredients[j].name)) + "</b></div>";
  // One row for each moment the report looks at, with the peak written under each map as a
  // multiple of the limit.
  for (const MomentMaps& m : truth.maps) {
    const std::string moment = MomentLabel(m.moment);
    out += "<div>" + moment + "</div>";
    for (int j = 1; j <= kIngredientCount; ++j) {
      const IngredientMap& map = m.ingredients[j];
      const std::string name = Trimmed(truth.world.ingredients[j].name);
      out += "<figure>" +
             MapPicture(map, name + ", " + moment + ": до " + Fixed(map.peak, 2) + " ПДК") +
             "<figcaption>макс. " + Fixed(map.peak, 2) + " ПДК</figcaption></figure>";
    }
    out += "\n";
  }
  return out + "</div></details>\n";
}

std::string DaySection(const DayDebrief& day, const Exercise* exercise, const std::string& prefix) {
  // The summary table links to this same id, put together the same way in SessionSections, so a
  // change here needs one there too.
  std::string out = "<section class=\"day\" id=\"" + prefix + "day-" + std::to_string(day.day) +
                    "\">\n<h2>" + std::to_string(day.day) + " июня</h2>\n";
  // Answers, scores and grades exist only with a report. The sections after this branch use the
  // day's truth and actions, and are written in either case.
  if (day.report) {
    const DayReport& r = *day.report;
    out +=
        "<table class=\"scores\"><caption>Справка в санэпидстанцию: ответы, истина и "
        "баллы</caption><tr>" +
        Th("Пункт") + Th("Вопрос") + Th("Ответ стажёра") + Th("Как было на самом деле") +
        Th("Балл") + Th("Максимум") + "</tr>\n" + SummaryRows(r, day.truth) + "</table>\n";
    out += "<p class=\"grade\">Оценка за день: <b data-grade=\"day\">" +
           Fixed(r.work.dayPercent, 2) + "</b> %, средняя за все дни: <b data-grade=\"average\">" +
           Fixed(r.averageGrade, 2) + "</b> %</p>\n";
    out += NightDetail(r.work) + WorstSquareDetail(r.work) +
           IngredientDetail(r.work, day.truth.world) + EnterprisesDetail(r.work, day.truth) +
           TomorrowDetail(r.work);
  } else {
    out +=
        "<p class=\"note\">Справка за этот день не составлена: запись обрывается раньше. "
        "Ниже — истина дня, какой её застал конец записи.</p>\n";
  }
  out += "<h3>Выбросы, аварии, станции и действия</h3>\n" + RegimeTable(day.truth) +
         TimelineTable(day, exercise) + ProcessLogSection(day) + MapsBlock(day.truth) +
         "</section>\n";
  return out;
}

std::string SeedText(const SessionDebrief& s) {
  // The exercise is asked first: it is played on its own seed, so seedFrom would name the wrong
  // source.
  if (s.exercise) return std::to_string(s.seed) + " (из упражнения)";
  switch (s.seedFrom) {
    case SessionDebrief::SeedFrom::kRecording:
      return std::to_string(s.seed) + " (из первой строки записи)";
    case SessionDebrief::SeedFrom::kOption:
      return std::to_string(s.seed) + " (задан ключом --seed)";
    case SessionDebrief::SeedFrom::kDefault:
      break;
  }
  // Reached only for the default seed; standing after the switch, it gives every path a value.
  return std::to_string(s.seed) + " (в записи не указан)";
}

}  // namespace

// Shared with the headings of the summary table, so that an item and its highest score are worded
// the same wherever they are named.
std::string ItemHeading(int item) {
  return "Пункт " + std::to_string(item) + " (из " + MaximumText(item) + ")";
}

// The id is made in one place so that links to the summary and the section itself agree. An empty
// prefix gives plain "summary".
std::string SummaryId(const std::string& prefix) {
  return prefix + "summary";
}

// The caller's style comes after the page's own, so between equally specific rules the caller's
// wins. It goes in as it is, while the title is escaped here. Without a city the body starts
// empty, as for a session that never reached a day.
std::string PageStart(const std::string& title, const WorldState* city, const std::string& style) {
  return "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\"/>\n" +
         std::string(kPageMarker) +
         "\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>" +
         Escape(title) + "</title>\n<style>\n" + kStyle + PaletteStyle() + style +
         "</style>\n</head>\n<body>\n" + (city ? CityDefinition(*city) : "");
}

std::string PageEnd() {
  return "</body>\n</html>\n";
}

std::string SessionSections(const SessionDebrief& session, const std::string& source,
                            const std::string& prefix) {
  // The days are gone through before anything is written, because the opening paragraph already
  // gives the number of days with a report, which is the size of grades.
  std::vector<GradePoint> grades;
  std::string rows;
  for (const DayDebrief& day : session.days) {
    const std::string link = "<a href=\"#" + prefix + "day-" + std::to_string(day.day) + "\">" +
                             std::to_string(day.day) + " июня</a>";
    if (!day.report) {
      rows +=
          "<tr>" + Td(link) + "<td colspan=\"7\" class=\"note\">справка не составлена</td></tr>\n";
      continue;
    }
    const ReportWork& w = day.report->work;
    // Only days with a report add a point, so the chart passes over the others instead of drawing
    // them as zero.
    grades.push_back({day.day, w.dayPercent, day.report->averageGrade});
    const OneBased<Real, kReportItemCount> points = ShownPoints(w);
    rows += "<tr>" + Td(link);
    for (int item = 1; item <= kReportItemCount; ++item)
      rows += Td(Fixed(points[item], kScoreDecimals), PointsClass(item, points[item]));
    rows +=
        Td(Fixed(w.dayPercent, 2), "n") + Td(Fixed(day.report->averageGrade, 2), "n") + "</tr>\n";
  }
  std::string out =
      "<section class=\"summary\" id=\"" + SummaryId(prefix) + "\">\n<h2>" + Escape(session.name) +
      ": итоги</h2>\n<p>" +
      (session.trainee.empty() ? "Запись: " : "Стажёр: " + Escape(session.trainee) + "; запись: ") +
      Escape(source) + "; сценарий (seed) " + SeedText(session) +
      "; клавиш: " + std::to_string(session.keys) +
      "; дней со справкой: " + std::to_string(grades.size()) + "; " +
      (session.ended ? "игра закончена клавишей End" : "запись обрывается, игра не закончена") +
      ".</p>\n<p class=\"note\">В таблицах: <span class=\"right\">верно</span>, <span "
      "class=\"costs\">стоило части балла</span>, <span class=\"wrong\">ошибка</span>, <span "
      "class=\"chosen\">выбор стажёра</span>; <span class=\"over1\">выше 1</span> и <span "
      "class=\"over2\">выше 2</span> — режимы выбросов выше ПДВ и аварийные.</p>\n";
  // Without a day there is no table and no day section, but the exercise is still shown, since its
  // expectations can be reported even then.
  if (session.days.empty())
    return out + "<p class=\"note\">Игра не дошла до первого дня.</p>\n</section>\n" +
           ExerciseSection(session, prefix);
  // The chart needs at least one graded day; a session cut short on its first day goes straight to
  // the table.
  if (!grades.empty())
    out += GradeChart(grades) +
           "<p><span class=\"key-day\">━ оценка за день</span> &#160; <span "
           "class=\"key-average\">╌ средняя за все дни</span></p>\n";
  out += "<table class=\"days\"><tr>" + Th("День");
  for (int item = 1; item <= kReportItemCount; ++item) out += Th(ItemHeading(item));
  out += Th("Оценка, %") + Th("Средняя, %") + "</tr>\n" + rows + "</table>\n</section>\n" +
         ExerciseSection(session, prefix);
  // Null when no exercise was played, which Timeline takes to mean that there are no deadlines to
  // add.
  const Exercise* exercise = session.exercise ? &*session.exercise : nullptr;
  for (const DayDebrief& day : session.days) out += DaySection(day, exercise, prefix);
  return out;
}

std::string SessionPage(const SessionDebrief& session, const std::string& source,
                        const PageContext& context) {
  // The title goes to PageStart unescaped, because it escapes the title itself; the heading is
  // written here and needs its own Escape.
  std::string out = PageStart("КРЕНОТ: разбор сессии " + session.name, CityOf(session)) +
                    "<h1>КРЕНОТ: разбор сессии «" + Escape(session.name) + "»</h1>\n";
  // The way back to the group's page is written only when the caller gives one, so a session's
  // page made on its own has no link.
  if (!context.back.empty())
    out += "<p class=\"back\"><a href=\"" + Escape(context.back) + "\">← к разбору группы «" +
           Escape(context.className) + "»</a></p>\n";
  if (!context.damage.empty())
    out += "<p class=\"error\">Запись повреждена: " + Escape(Escaped(context.damage)) +
           ". Разбор доходит до этой строки.</p>\n";
  // This page holds a single session, so its ids need no prefix to tell them apart.
  return out + PlayerSection(session) + SessionSections(session, source, "") + PageEnd();
}
