/*
 * Replays scripted keys through the debrief code and checks the log table on the resulting page.
 * Debrief turns a script into a SessionDebrief on seed 3, SessionPage renders it, LogRows cuts the
 * table into plain-text rows, and Step finds the row a check is about. The expected minutes and
 * texts depend on the seed and the exact keys, so editing kMorning shifts them. Two tests skip the
 * replay and check number wording alone; another reads the log steps straight from the debrief.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/tools/html_check.h"
#include "tests/tools/recorded_session.h"
#include "tools/debrief/deciding_precision.h"
#include "tools/debrief/html_text.h"
#include "tools/debrief/process_log_page.h"
#include "tools/debrief/session_debrief.h"
#include "tools/debrief/session_page.h"

namespace {

// One morning on seed 3: report 1 twice, all stations' numbers, program 4 for 7:00, lab 2 to a
// point, lab 1 to enterprise 4 (both labs out then), the lab menu again (refused), enterprise 4
// told of the lab and asked twice about its emission, the crew sent to working station 3 (refused)
// and then to station 1, and the stations' table again.
const std::string kMorning =
    "Space Space Space Esc\n"
    "Right*2 Enter Enter Space Esc Space\n"
    "Right*2 Enter Enter Space Esc Space\n"
    "Right*3 Enter Down Enter Enter Space Esc Esc Space\n"
    "Enter Down*3 Enter Enter Space Esc Space\n"
    "Right*4 Enter Enter Left Enter Space Esc Space\n"
    "Right*4 Enter Down Enter Left*3 Down*3 Enter Space Space Space\n"
    "Right*4 Enter Space Space\n"
    "Right*6 Enter Left*3 Down*3 Enter Enter Enter Space Esc Down Enter Enter Space Enter Space "
    "Esc Esc Space\n"
    "Right*5 Enter Left*3 Down*5 Enter Space Left*19 Down*2 Enter Space Space\n"
    "Right*3 Enter Down Enter Enter Space Esc Esc Space\n";

// A failed script is only noted here, since ASSERT cannot be used in a function that returns a
// value. Callers therefore assert the number of days before they index into them.
SessionDebrief Debrief(const std::string& script) {
  SessionDebrief session;
  session.name = "trainee";
  std::string error;
  EXPECT_TRUE(DebriefScript(script, 3, session, error)) << error;
  return session;
}

// The rows of the day's log as text: time, what, shown, marks, and the row's class.
struct LogRow {
  // Empty when the row's tag carries no class.
  std::string cls;
  std::vector<std::string> cells;
};

// Tags go first, while a literal "<" in the text is still an entity and cannot be taken for one.
// The ampersand is decoded last, so "&amp;lt;" comes out as "&lt;" and is not decoded twice.
std::string PlainText(std::string html) {
  html = std::regex_replace(html, std::regex("<[^>]*>"), "");
  for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}})
    html = std::regex_replace(html, std::regex(entity), c);
  return std::regex_replace(html, std::regex("&amp;"), "&");
}

std::vector<LogRow> LogRows(const std::string& page) {
  const std::size_t from = page.find("<table class=\"process-log\">");
  if (from == std::string::npos) return {};
  // Without a closing tag find gives npos, and substr then takes everything up to the end of the
  // page.
  const std::string table = page.substr(from, page.find("</table>", from) - from);
  std::vector<LogRow> rows;
  // Group 2 is the class and group 3 the row's body. [\s\S] is used because a dot does not match
  // line breaks, and the lazy *? stops at the nearest </tr>. A row with a different attribute, or
  // a class not made of lowercase letters alone, is not matched and drops out of the result.
  const std::regex row("<tr( class=\"([a-z]+)\")?>([\\s\\S]*?)</tr>");
  const std::regex cell("<td[^>]*>([\\s\\S]*?)</td>");
  for (auto r = std::sregex_iterator(table.begin(), table.end(), row); r != std::sregex_iterator();
       ++r) {
    LogRow out{(*r)[2].str(), {}};
    // Kept in a named string because the cell iterator refers into it for the whole inner loop; a
    // temporary would be gone by then.
    const std::string body = (*r)[3].str();
    for (auto c = std::sregex_iterator(body.begin(), body.end(), cell); c != std::sregex_iterator();
         ++c)
      out.cells.push_back(PlainText((*c)[1].str()));
    // Rows without a td, such as a heading made of th cells, are left out.
    if (!out.cells.empty()) rows.push_back(out);
  }
  return rows;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The first step row at the minute whose "what" cell holds the text.
const LogRow* Step(const std::vector<LogRow>& rows, const std::string& minute,
                   const std::string& what) {
  // The size check lets callers read cells 2 and 3 without one of their own. The result points
  // into rows, so it is good only while that vector lives unchanged.
  for (const LogRow& r : rows)
    if (r.cls != "action" && r.cells.size() == 4 && r.cells[0] == minute && Has(r.cells[1], what))
      return &r;
  return nullptr;
}

}  // namespace

// Two decimals are the floor, and more are added only while rounding would move the value onto or
// across the threshold. 1.0029 would read "1.00" at two, so it takes three; 0.99996 rounds to 1 at
// two, three and four, so it takes five. A value equal to its threshold, like 1.0, stays at two.
TEST(DecidingPrecision, TakesTheFewestDecimalsFromTwoThatKeepTheValueOnItsSide) {
  const struct {
    Real value;
    Real threshold;
    int decimals;
    const char* written;
  } cases[] = {
      {1.0029, 1, 3, "1.003"}, {0.99996, 1, 5, "0.99996"},       {1.5, 1, 2, "1.50"},
      {1.0, 1, 2, "1.00"},     {2.004, 2, 3, "2.004"},           {1.999999, 2, 6, "1.999999"},
      {0.5, 1, 2, "0.50"},     {1.00000001, 1, 8, "1.00000001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecidingDecimals(c.value, c.threshold), c.decimals) << c.value;
    EXPECT_EQ(OnItsSide(c.value, {c.threshold}), c.written) << c.value;
  }
  // Every threshold counts: 1.0029 beside 1 and 2 needs the three decimals that 1 asks for.
  EXPECT_EQ(OnItsSide(1.0029, {1, 2}), "1.003");
  // Beside 1 alone two decimals would do, as "2.00" is still above it; the threshold 2 is what
  // forces five.
  EXPECT_EQ(OnItsSide(1.99996, {1, 2}), "1.99996");
}

// The bounds differ in kind: exactly 1 is still not above the permitted level, while exactly 2
// already counts as an accident. 1.99996 keeps five decimals so that its text agrees with the
// lower class.
TEST(ProcessLog, TellsAnEmissionMultiplierWithTheClassItsSideDecides) {
  const struct {
    Real multiplier;
    const char* truth;
  } cases[] = {
      {1.0029, "×1.003, выше ПДВ"},     {0.99996, "×0.99996, не выше ПДВ"},
      {1.5, "×1.50, выше ПДВ"},         {1.0, "×1.00, не выше ПДВ"},
      {1.99996, "×1.99996, выше ПДВ"},  {2.0, "×2.00, аварийный выброс"},
      {2.3, "×2.30, аварийный выброс"},
  };
  for (const auto& c : cases) EXPECT_EQ(EmissionTruth(c.multiplier), c.truth) << c.multiplier;
}

TEST(ProcessLog, ListsEveryStepOfTheDayWithItsMinuteAndWhatWasShown) {
  const SessionDebrief session = Debrief(kMorning);
  ASSERT_EQ(session.days.size(), 1u);
  const std::string page = SessionPage(session, "morning.txt");
  EXPECT_EQ(HtmlProblem(page), "");
  const std::vector<LogRow> rows = LogRows(page);
  ASSERT_FALSE(rows.empty());
  // The repeats are the second weather report, the second emission question and the second
  // stations' table. The refusals are the lab menu at 8:50 and the working station at 9:55.
  EXPECT_TRUE(Has(page, "Шагов: 15; повторов: 3; отказов: 2."));

  // Each main-menu action heads its steps, with what it cost.
  ASSERT_EQ(rows[0].cls, "action");
  EXPECT_EQ(rows[0].cells[0], "7:00");
  EXPECT_EQ(rows[0].cells[1], "Метео, 15 мин");

  const LogRow* first = Step(rows, "7:00", "Метеосводка 1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->cells[2],
            "СЕГОДНЯ В 8.00 ОЖИДАЕТСЯ: Температура около 18 градусов; Давление 709 мм.рт.ст.; "
            "Ветер северо-западный; Скорость ветра около 6.4 м/сек; возможен дождь");
  EXPECT_EQ(first->cells[3], "");
  // The first report cost 15 minutes, which puts the second at 7:15.
  const LogRow* again = Step(rows, "7:15", "Метеосводка 1");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->cells[2], first->cells[2]);
  EXPECT_EQ(again->cells[3], "повтор: та же сводка ещё раз (впервые в 7:00)");
  EXPECT_EQ(again->cls, "costs");

  const LogRow* table = Step(rows, "7:30", "Показания всех ССК: полная числовая информация");
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(Has(table->cells[2], " 3 │   0.151    │   0.053    │   0.018    │   0.119"));
  EXPECT_TRUE(Has(table->cells[2], " 1         СТАНЦИЯ НЕИСПРАВНА"));
  // What was red on the screen is marked so on the page.
  EXPECT_TRUE(Has(page, "<span class=\"over2\">         СТАНЦИЯ НЕИСПРАВНА</span>"));
  // Asking for the same table counts as a repeat even though its numbers differ by now; the mark
  // says so.
  const LogRow* tableAgain = Step(rows, "10:15", "Показания всех ССК");
  ASSERT_NE(tableAgain, nullptr);
  EXPECT_EQ(tableAgain->cells[3],
            "повтор: та же таблица ещё раз (впервые в 7:30), показания с тех пор изменились");

  const LogRow* program = Step(rows, "7:50", "Программа 4 «Определение источника");
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(Has(program->cells[2], "Запрос: на 7 час"));
  EXPECT_TRUE(Has(program->cells[2], "Предприятия с аварийными выбросами:"));

  // This lab is away until 9:10, which is why none is free at 8:50.
  const LogRow* point = Step(rows, "8:10", "ПСК 2 → точка (16, 11)");
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->cells[2], "пробы в 8:55, возвращение в 9:10");

  // Sent at 8:30 for 12:00; told at 8:55, the enterprise keeps it until 11:55.
  const LogRow* lab = Step(rows, "8:30", "ПСК 1 → предприятие 4");
  ASSERT_NE(lab, nullptr);
  // The row keeps its dispatch minute but shows the final times; those given at departure survive
  // only in the mark. Result and return both move five minutes earlier.
  EXPECT_EQ(lab->cells[2], "прибытие в 9:00, результат в 11:55, возвращение в 12:25");
  EXPECT_EQ(lab->cells[3],
            "сроки сдвинуты извещением предприятия в 8:55: при выезде результат в 12:00, "
            "возвращение в 12:30");

  // Both labs out: after the dispatch the notice closes the visit; at the next visit it refuses.
  const LogRow* closing = Step(rows, "8:50", "Сообщение");
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(closing->cells[3], "свободных ПСК больше нет");
  // The notice and the refusal share the minute 8:50, so only their text tells them apart.
  const LogRow* refusal = Step(rows, "8:50", "Отказ");
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(refusal->cells[2], "Все ПСК на объектах");
  EXPECT_EQ(refusal->cells[3], "отказ");
  EXPECT_EQ(refusal->cls, "wrong");

  ASSERT_NE(Step(rows, "8:55", "Связь с предприятием 4"), nullptr);
  const LogRow* told = Step(rows, "8:55", "Предприятию 4: сообщение «К Вам направлена ПСК");
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->cells[2], "Ответ: «Готово принять ПСК»");
  const LogRow* asked = Step(rows, "9:15", "Предприятию 4: вопрос «Нет ли повышенного выброса»");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->cells[2], "Ответ: «Предприятие работает нормально.»");
  EXPECT_EQ(asked->cells[3], "истина: ×1.00, не выше ПДВ");
  const LogRow* askedAgain = Step(rows, "9:35", "Предприятию 4: вопрос «Нет ли");
  ASSERT_NE(askedAgain, nullptr);
  // One cell can hold several marks, joined by "; ", with the truth before the repeat.
  EXPECT_EQ(askedAgain->cells[3],
            "истина: ×1.00, не выше ПДВ; повтор: тот же вопрос предприятию 4 ещё раз (впервые в "
            "9:15), ответ тот же");

  const LogRow* wrongPick = Step(rows, "9:55", "Бригада: указана ССК 3, она исправна");
  ASSERT_NE(wrongPick, nullptr);
  EXPECT_EQ(wrongPick->cells[2], "Вы невнимательны: указанная Вами ССК исправна !");
  EXPECT_EQ(wrongPick->cells[3], "отказ");
  const LogRow* crew = Step(rows, "10:00", "Бригада → ССК 1");
  ASSERT_NE(crew, nullptr);
  EXPECT_TRUE(Has(crew->cells[2], "ремонт до "));
}

TEST(ProcessLog, ALabsTimesAreTheDaysLastAndTheStepsFollowTheirActions) {
  // The fixed session's two reported days: each lab's step holds the times its lab had when the
  // day was reported, and every step lies under an action of its own day.
  SessionDebrief session;
  std::string error;
  ASSERT_TRUE(DebriefScript(kSessionKeys, 3, session, error)) << error;
  ASSERT_GE(session.days.size(), 2u);
  int labs = 0;
  for (const DayDebrief& day : session.days) {
    for (const LogStep& step : day.log) {
      EXPECT_EQ(step.event.day, day.day);
      // The action is an index into the same day's actions. The sign is checked before the cast,
      // which would turn a negative number into a huge one.
      ASSERT_GE(step.action, 0);
      ASSERT_LT(static_cast<std::size_t>(step.action), day.actions.size());
      const ActionRecord& action = day.actions[static_cast<std::size_t>(step.action)];
      EXPECT_GE(step.event.minute, action.minute);
      if (step.event.kind != ShownKind::kLabToPoint &&
          step.event.kind != ShownKind::kLabToEnterprise)
        continue;
      // Counted so that the test cannot pass by meeting no lab steps at all.
      ++labs;
      const MobileLab& lab = day.truth.world.labs[step.event.lab];
      EXPECT_EQ(step.finalEnd, lab.workEndAt);
      EXPECT_EQ(step.finalBack, lab.backAt);
    }
  }
  EXPECT_EQ(labs, 2);
}

TEST(ProcessLog, ThePagesRegimesShowTheirSideOfThePermittedLevel) {
  // An enterprise a hair above its permitted emission in the shift: never "1.00 above".
  SessionDebrief session = Debrief(kMorning);
  ASSERT_EQ(session.days.size(), 1u);
  // References, so the edits below reach the session that SessionPage renders.
  DayTruth& truth = session.days[0].truth;
  EmissionSource& source = truth.world.sources[5];
  source.regime[1] = 1;
  source.regime[2] = 1;
  source.regime[3] = 1.0029;
  source.regime[4] = 0.99996;
  // Set by hand to agree with the edited regimes: the highest, 1.0029, lies above 1 and below 2.
  truth.classes[5] = EnterpriseClass::kExceeded;
  const std::string page = SessionPage(session, "morning.txt");
  EXPECT_TRUE(Has(page, "Предприятие 5: выброс ×1.003 (выше ПДВ, без аварии)"));
  // Only the value above 1 gets the over1 class; its neighbour just below has none and is not
  // rounded up to 1.00.
  EXPECT_TRUE(Has(page, "<td class=\"n over1\">1.003</td><td class=\"n\">0.99996</td>"));
}
