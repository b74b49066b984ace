// The debrief of exercise games: the page's expectations met and missed, the tool's --exercise
// and its refusals, and a class of one exercise.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/data_files.h"
#include "program/exercise_setup.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/html_check.h"
#include "tools/debrief/html_text.h"
#include "tools/debrief/session_debrief.h"
#include "tools/debrief/session_page.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Seed 3 with an accident at enterprise 7 laid over its first day: an analysis at enterprise 4
// by 08:00, the six days' forecast by 10:00 (no goal: the page names it), and item 4 of day 1's
// report in full.
const std::string kExercise =
    "title = \"Авария <script>alert(1)</script>\"\n"
    "seed = 3\n"
    "briefing = \"Сегодня & завтра:\\nпроверьте предприятие 4.\"\n"
    "[[accident]]\nenterprise = 7\nday = 1\nstart = \"11:00\"\nend_day = 2\nend = \"14:30\"\n"
    "level = 4.5\n"
    "[[expect]]\nkind = \"analysis\"\nenterprise = 4\nby_day = 1\nby = \"08:00\"\npoints = 10\n"
    "goal = \"Отправить ПСК на предприятие 4 до 8:00\"\n"
    "[[expect]]\nkind = \"weather\"\nreport = 6\nby_day = 1\nby = \"10:00\"\npoints = 5\n"
    "[[expect]]\nkind = \"report\"\nitem = 4\nmin_points = 12\nby_day = 1\npoints = 3\n";

// Lab 2 to enterprise 4 at 07:00, the enterprise told at 07:20: analysing from 07:30.
const std::string kLabAndCall =
    kStartUpKeys +
    "Right*4 Enter Down Enter Left*3 Down*3 Enter Space Esc Space "
    "Right*6 Enter Left*3 Down*3 Enter Enter Enter Space Esc Esc Space ";
// The six days' forecast, at 07:40.
const std::string kForecast = "Right*2 Enter Down*5 Enter Space Esc Space ";
// A break until tomorrow and the report with every first answer.
const std::string kReportDay =
    "Right*8 Enter Down Enter Space Enter Enter Enter Enter Enter Enter Space Enter Space Enter "
    "Space Enter Space Space Enter Enter Space Space Space ";

// The exercise's header lines stand between the seed line and the keys, so the script carries its
// exercise with it and needs no file beside it. The keys must end in a blank or a line break,
// because End is appended directly and would otherwise run into the last token.
std::string Recording(const std::string& keys) {
  return "# seed 3\n" + ExerciseHeaderLines(kExercise) + keys + "End\n";
}

// Cuts the page from the given opening text up to, but not including, the next closing section
// tag; without a closing tag the rest of the page is returned. When the opening is absent the
// result is empty, so a later check for some wording fails with a message instead of substr
// throwing on npos.
std::string Section(const std::string& page, const std::string& open) {
  const std::size_t from = page.find(open);
  if (from == std::string::npos) return "";
  return page.substr(from, page.find("</section>", from) - from);
}

// The opening tag is given without its closing bracket, so attributes after the class do not
// prevent a match.
std::string ExerciseSectionOf(const std::string& page) {
  return Section(page, "<section class=\"exercise\"");
}

}  // namespace

// Follows one recording through the whole chain: the exercise is taken out of the script, the
// replay judges its expectations, and the page is built from the session that results. The keys
// meet the analysis, leave the forecast out and file a report with first answers, so one page
// shows both outcomes.
TEST(DebriefExercise, ThePageShowsTheExpectationsMetAndMissedAndTheTotal) {
  SetDataDirectories({KRENOT_DATA_DIR});
  const std::string recording = Recording(kLabAndCall + kReportDay);
  const ChosenExercise chosen = ChooseExercise(std::nullopt, false, recording, "trainee.txt");
  // Stops the test on an error, since the chosen exercise is dereferenced for the replay below.
  ASSERT_EQ(chosen.error, "");
  SessionDebrief session;
  std::string error;
  ASSERT_TRUE(DebriefScript(recording, std::nullopt, session, error, &*chosen.file.exercise))
      << error;
  // Must stop the test on a wrong count, because the expectations are indexed here and again for
  // the page's wording.
  ASSERT_EQ(session.expectations.size(), 3u);
  // The analysis runs from 07:30, half an hour ahead of its 08:00 deadline; kForecast is not among
  // the keys, so the weather expectation has nothing to meet it.
  EXPECT_TRUE(session.expectations[0].met);
  EXPECT_FALSE(session.expectations[1].met);
  EXPECT_FALSE(session.expectations[2].met) << "every first answer misses item 4's full 12";

  const std::string page = SessionPage(session, "trainee.txt");
  EXPECT_EQ(HtmlProblem(page), "");
  // Session pages have inline scripts of their own, so the search is for the title's script with
  // its alert and not for a bare script tag.
  EXPECT_FALSE(Has(page, "<script>alert")) << "the title is text";
  const std::string section = ExerciseSectionOf(page);
  EXPECT_TRUE(Has(section, "<h2>Упражнение «Авария &lt;script&gt;alert(1)&lt;/script&gt;»</h2>"));
  // The line break in the briefing has to become a break tag, and its ampersand an entity.
  EXPECT_TRUE(Has(section, "Сегодня &amp; завтра:<br/>\nпроверьте предприятие 4."));
  EXPECT_TRUE(Has(section,
                  "<td>Отправить ПСК на предприятие 4 до 8:00</td><td>1 июня 8:00</td><td "
                  "class=\"n\">10</td><td class=\"n points right\">10</td><td "
                  "class=\"right\">выполнено 1 июня 7:30</td>"))
      << section;
  // A missed expectation still shows the 5 points it was worth beside the 0 earned, and its reason
  // repeats the deadline.
  EXPECT_TRUE(Has(section,
                  "<td>Метеосводка «Прогноз на шесть суток»</td><td>1 июня 10:00</td><td "
                  "class=\"n\">5</td><td class=\"n points\">0</td><td class=\"wrong\">не "
                  "выполнено: не запрошена метеосводка 6 (срок: день 1, 10:00)</td>"));
  // This expectation sets a day but no hour, so its deadline is given as that day's report and not
  // as a clock time.
  EXPECT_TRUE(Has(section, "<td>справка за 1 июня</td>"));
  EXPECT_TRUE(Has(section, "не выполнено: " + session.expectations[2].why));
  // The exercise's total beside the report's running grade.
  const std::string average = Fixed(session.days[0].report->averageGrade, 2);
  // The three expectations are worth 10 + 5 + 3 = 18 points and only the first was met, hence 10
  // of 18. The average is formatted from the replayed report, so this check does not depend on a
  // fixed grade.
  EXPECT_TRUE(Has(section,
                  "<b data-grade=\"exercise\">10 из 18</b>; средняя оценка за справки: "
                  "<b data-grade=\"exercise-average\">" +
                      average + "</b> %"));
  EXPECT_TRUE(Has(page, "сценарий (seed) 3 (из упражнения)"));
  // Day 1 is the exercise's, with its accident; its timeline marks both deadlines of the day.
  const std::string day = Section(page, "id=\"day-1\"");
  EXPECT_TRUE(Has(day, ">11:00</td><td>Авария на предприятии 7: выброс ×4.50</td>"));
  EXPECT_TRUE(Has(day, ">8:00</td><td><i>Срок ожидания</i>: Отправить ПСК на предприятие 4"));
  EXPECT_TRUE(Has(day, ">10:00</td><td><i>Срок ожидания</i>: Метеосводка"));
}

// The plain script and the recording hold the same seed and keys and differ only in the exercise's
// header lines. Handing the file to the first must therefore give the same exercise section as
// running the second alone.
TEST(DebriefExerciseTool, APlainScriptTakesTheFileAndARecordingItsOwn) {
  TempFolder folder;
  folder.Write("ex.toml", kExercise);
  folder.Write("plain.txt", "# seed 3\n" + kLabAndCall + kForecast + "End\n");
  folder.Write("rec.txt", Recording(kLabAndCall + kForecast));
  const std::string debrief = std::string(KRENOT_DEBRIEF) + " ";
  const std::string ex = ShellQuoted(folder.File("ex.toml"));
  const std::string plain = ShellQuoted(folder.File("plain.txt"));
  const std::string rec = ShellQuoted(folder.File("rec.txt"));
  const ProcessRun withFile = RunProcess(debrief + "--exercise " + ex + " " + plain);
  ASSERT_EQ(withFile.status, 0) << withFile.errors;
  const ProcessRun own = RunProcess(debrief + rec);
  ASSERT_EQ(own.status, 0) << own.errors;
  const std::string section = ExerciseSectionOf(own.output);
  // With the forecast asked for at 07:40 the total is 10 + 5 = 15; no report is filed, so its 3
  // points stay out.
  EXPECT_TRUE(Has(section, "<b data-grade=\"exercise\">15 из 18</b>")) << section;
  EXPECT_TRUE(Has(section, "выполнено 1 июня 7:40"));
  EXPECT_EQ(ExerciseSectionOf(withFile.output), section);

  // Each case pairs the arguments with a part of the message expected on the error stream. For the
  // missing file only its name is required, which leaves the rest of the wording open.
  const struct {
    std::string arguments;
    std::string said;
  } refused[] = {
      {"--exercise " + ex + " " + rec,
       "'" + folder.File("rec.txt") +
           "' carries its own exercise; --exercise is for a script without one"},
      {"--seed 3 " + rec,
       "'" + folder.File("rec.txt") + "' plays an exercise, whose seed --seed cannot replace"},
      {"--seed 3 --exercise " + ex + " " + plain, "--seed goes against the exercise's own seed"},
      {"--exercise " + ShellQuoted(folder.File("none.toml")) + " " + plain, "none.toml"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.arguments);
    // Every case names the same output file, so a page written in spite of a refusal fails the
    // check below, and goes on failing it for the cases after it.
    const ProcessRun run = RunProcess(debrief + c.arguments + " -o " + folder.File("p.html"));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run.errors, c.said)) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(folder.File("p.html")));
  }
}

// Four recordings share seed 3, but only three carry the exercise. The page must keep the fourth
// out of the exercise's counts while still listing it under the plain scenario.
TEST(DebriefExerciseTool, AClassOfOneExerciseCountsWhoMetEachExpectation) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("class"));
  folder.Write("class/anna.txt", Recording(kLabAndCall + kForecast));
  folder.Write("class/boris.txt", Recording(kLabAndCall));
  // Only the start-up keys are played here, so nothing is met, yet this trainee still counts among
  // the three in every total.
  folder.Write("class/vera.txt", Recording(kStartUpKeys));
  folder.Write("class/gleb.txt", "# seed 3\n" + kStartUpKeys + "End\n");
  const ProcessRun run = RunProcess(std::string(KRENOT_DEBRIEF) + " --class " +
                                    ShellQuoted(folder.File("class")) + " -o " + folder.File("c"));
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string page = folder.Read("c/index.html");
  EXPECT_EQ(HtmlProblem(page), "");
  // The class page is expected to have no script at all, so here the bare tag is enough to catch
  // an unescaped title.
  EXPECT_FALSE(Has(page, "<script"));
  // The exercise is a scenario of its own, after the plain seed 3 that Gleb played.
  const std::size_t plain = page.find("\">Сценарий 3 (стажёров: 1)</h2>");
  const std::size_t from = page.find(
      "\">Упражнение «Авария &lt;script&gt;alert(1)&lt;/script&gt;», сценарий 3 (стажёров: "
      "3)</h2>");
  // Both positions are used to cut the page below, and substr would throw on npos.
  ASSERT_NE(plain, std::string::npos) << page;
  ASSERT_NE(from, std::string::npos) << page;
  EXPECT_LT(plain, from);
  // Page numbers follow the file names across the whole class, not within a scenario: gleb comes
  // third of the four and gets t3, which leaves t4 to vera in the other table.
  EXPECT_TRUE(Has(page.substr(plain, from - plain), "<a href=\"t3.html\">gleb</a>"));
  // The summary runs to the next heading, or to the end of the page if there is none.
  const std::string summary = page.substr(from, page.find("<h2", from) - from);
  for (const char* link : {"<a href=\"t1.html\">anna</a>", "<a href=\"t2.html\">boris</a>",
                           "<a href=\"t4.html\">vera</a>"})
    EXPECT_TRUE(Has(summary, link)) << link;
  // Counted from the keys: anna and boris both send the laboratory in time, only anna asks for the
  // forecast, and nobody files a report, which gives 2, 1 and 0 of 3.
  EXPECT_TRUE(Has(summary,
                  "<td class=\"n\">2 из 3 выполнили</td><td>Отправить ПСК на "
                  "предприятие 4 до 8:00</td>"));
  EXPECT_TRUE(Has(summary, "<td class=\"n\">1 из 3 выполнили</td><td>Метеосводка"));
  EXPECT_TRUE(Has(summary, "<td class=\"n\">0 из 3 выполнили</td><td>Пункт 4 справки"));
  // Each trainee's points by expectation, and the total.
  EXPECT_TRUE(Has(summary,
                  "<tr><td><a href=\"t2.html\">boris</a></td><td class=\"n points "
                  "right\">10</td><td class=\"n points\">0</td><td class=\"n points\">0</td><td "
                  "class=\"n\">10 из 18</td>"));
  // Each trainee's page shows the exercise as its own debrief does.
  EXPECT_TRUE(Has(folder.Read("c/t1.html"), "<section class=\"exercise\""));
}
