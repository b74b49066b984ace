// The debrief of a class: the folder of pages it writes and where it may write it, the trainees
// by scenario, the grades' CSV, the default answers' grades, which files count as recordings,
// and the workers that replay them.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "program/exercise_setup.h"
#include "report/report_record.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/html_check.h"
#include "tests/tools/recorded_session.h"
#include "tools/debrief/class_folder.h"
#include "tools/debrief/class_summary.h"
#include "tools/debrief/class_workers.h"
#include "tools/debrief/html_text.h"
#include "tools/debrief/other_answers.h"
#include "tools/debrief/session_debrief.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The first report of seed 3 filed at once with every first answer, and End.
const std::string kFirstAnswers =
    kStartUpKeys +
    "Right*7 Enter Enter*6 Space Enter Space Enter Space Enter Space Space Enter Enter Space "
    "Space ";
const std::string kSession = "# seed 3\n" + kSessionKeys;

// The arguments join the command line as they stand, so a caller whose path may hold spaces or
// shell characters quotes it first, as build does further down with ShellQuoted.
std::string Debrief(const std::string& arguments) {
  return std::string(KRENOT_DEBRIEF) + " " + arguments;
}

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> Contents(const TempFolder& folder, const std::string& sub) {
  // A directory iterator gives entries in no set order. The map sorts them by name, so two folders
  // can be compared directly and the names listed below come out in a fixed order.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.File(sub)))
    files[entry.path().filename().string()] =
        folder.Read(sub + "/" + entry.path().filename().string());
  return files;
}

// The part of a page from the first `open` to the next `close`.
std::string Part(const std::string& page, const std::string& open, const std::string& close) {
  // The result includes `open` and leaves out `close`. Without `open` it is empty, so a later Has
  // on it fails rather than matching elsewhere on the page. Without `close` the count passed to
  // substr is larger than what is left, and substr then stops at the page's end.
  const std::size_t from = page.find(open);
  if (from == std::string::npos) return "";
  return page.substr(from, page.find(close, from) - from);
}

// "End" is appended directly to the keys, so a non-empty `keys` must finish with a space or a line
// break, or its last token would run into it.
std::string Recording(int seed, const std::string& keys) {
  return "# seed " + std::to_string(seed) + "\n" + keys + "End\n";
}

// The header's seed is fixed at 3, so the TOML passed in should give seed = 3 too, as the
// exercises in these tests do.
std::string ExerciseRecording(const std::string& toml, const std::string& keys) {
  return "# seed 3\n" + ExerciseHeaderLines(toml) + keys + "End\n";
}

TEST(DebriefClass, TheFolderHasAnIndexAndAPageForEachTraineeLinkedBothWays) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("class"));
  folder.Write("class/anna.txt", kSession);
  folder.Write("class/boris.txt", Recording(3, kFirstAnswers));
  const ProcessRun run =
      RunProcess(Debrief("--class " + folder.File("class") + " -o " + folder.File("out")));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");
  const std::map<std::string, std::string> files = Contents(folder, "out");
  std::vector<std::string> names;
  for (const auto& [name, text] : files) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"class.csv", "index.html", "t1.html", "t2.html"}));
  const std::string& index = files.at("index.html");
  EXPECT_EQ(HtmlProblem(index), "");
  EXPECT_TRUE(Has(index, "<a href=\"t1.html\">anna</a>"));
  EXPECT_TRUE(Has(index, "<a href=\"t2.html\">boris</a>"));
  EXPECT_TRUE(Has(index, "<a href=\"class.csv\">"));
  // Each trainee's page is the page its recording alone gets, with the way back to the index.
  const std::string back = "<p class=\"back\"><a href=\"index.html\">← к разбору группы «" +
                           folder.File("class") + "»</a></p>\n";
  // The recording is passed by the same path as in the class run, so the link back is the one
  // difference allowed between the two pages.
  for (const auto& [page, recording] :
       std::map<std::string, std::string>{{"t1.html", "anna.txt"}, {"t2.html", "boris.txt"}}) {
    SCOPED_TRACE(page);
    const ProcessRun alone = RunProcess(Debrief(folder.File("class/" + recording)));
    ASSERT_EQ(alone.status, 0) << alone.errors;
    std::string own = files.at(page);
    // This has to be an assertion: if the link were absent, find would return npos and the erase
    // below would throw instead of reporting a failed test.
    ASSERT_TRUE(Has(own, back));
    own.erase(own.find(back), back.size());
    EXPECT_EQ(own, alone.output);
  }

  // Beside each day's grade, the default answers' on the same day, and both class means.
  SetDataDirectories({KRENOT_DATA_DIR});
  // The expected grades come from replaying the same two scripts inside this process, so the
  // index's numbers are checked against the report's values and not against another page.
  std::vector<DayDebrief> firstDays;
  for (const std::string& script : {kSession, Recording(3, kFirstAnswers)}) {
    SessionDebrief session;
    std::string error;
    ASSERT_TRUE(DebriefScript(script, std::nullopt, session, error)) << error;
    // The report is optional, and the grades below dereference it, so a session without one must
    // stop the test here.
    ASSERT_TRUE(session.days.front().report);
    firstDays.push_back(session.days.front());
  }
  const Real annaGrade = firstDays[0].report->work.dayPercent;
  const Real borisGrade = firstDays[1].report->work.dayPercent;
  // These two checks keep the table checks meaningful. Anna's two grades differ, so swapped
  // columns would be noticed in her row; Boris's agree, which is why his grade may stand for both
  // cells and in both means below.
  EXPECT_NE(annaGrade, firstDays[0].defaultGrade) << "Anna chose her own answers";
  EXPECT_EQ(borisGrade, firstDays[1].defaultGrade) << "Boris gave the default answers";
  const std::string table = Part(index, "<table class=\"grades\">", "</table>");
  EXPECT_TRUE(Has(table, "<a href=\"t1.html\">anna</a></td><td>" + Fixed(annaGrade, 2) +
                             "</td><td>" + Fixed(firstDays[0].defaultGrade, 2) + "</td>"))
      << table;
  EXPECT_TRUE(Has(table, "<a href=\"t2.html\">boris</a></td><td>" + Fixed(borisGrade, 2) +
                             "</td><td>" + Fixed(borisGrade, 2) + "</td>"));
  // The means are taken from the unrounded grades and rounded to two places only when printed.
  // Averaging the already rounded cells could differ in the last digit.
  EXPECT_TRUE(Has(table, "<td>Среднее по группе</td><td>" + Fixed((annaGrade + borisGrade) / 2, 2) +
                             "</td><td>" + Fixed((firstDays[0].defaultGrade + borisGrade) / 2, 2) +
                             "</td>"));
}

// The score of the report's own answers, recomputed on the world the watcher is told of, and the
// default answers' beside them.
class Rescorer : public GameWatcher {
 public:
  // The rescoring happens inside the callback, while the game is still under way. GradeOfAnswers
  // therefore has to leave the world and the random seed as it found them, which the test below
  // checks by playing the same game without a watcher.
  void DayReported(const DayReport& report) override {
    own.push_back(GradeOfAnswers(AnswersOf(report.work), report));
    shown.push_back(report.work.dayPercent);
    works.push_back(report.work);
    byDefault.push_back(GradeOfAnswers(DefaultAnswers(), report));
  }
  // The four vectors run in parallel, with one entry for each reported day, so whole vectors can
  // be compared to check all the days at once.
  std::vector<Real> own;
  std::vector<Real> shown;
  std::vector<Real> byDefault;
  std::vector<ReportWork> works;
};

TEST(DebriefClass, AnyAnswersAreScoredAsTheReportScoresThemAndTheGameGoesOnUnchanged) {
  // Day 1 names square B and mixed answers; day 2 every first answer, "НОРМА" among them, so
  // item 3's square is drawn; the third session calls the city normal with other answers.
  const std::string drawn = kStartUpKeys +
                            "Right*7 Enter Down Enter Enter Enter Enter Enter Down Enter Space "
                            "Enter Space Right Enter Space Enter Space Space Down Enter Down*2 "
                            "Enter Space Space ";
  for (const std::string& keys : {kSessionKeys, drawn}) {
    SCOPED_TRACE(keys.substr(0, 60));
    Rescorer rescorer;
    {
      // The inner scope ends this harness before the second one is made for the same keys. World
      // and RandomSeed are globals, so they are copied after the scope closes and before the next
      // game overwrites them.
      Harness h(keys);
      h.RunGame(3, rescorer);
    }
    const WorldState world = World;
    const std::int32_t seed = RandomSeed;
    ASSERT_FALSE(rescorer.shown.empty());
    EXPECT_EQ(rescorer.own, rescorer.shown);
    // Had the default answers scored the same as the trainee's, the equality above would also hold
    // for code that ignored the answers it was given.
    EXPECT_NE(rescorer.byDefault, rescorer.shown);
    // The same game without the rescoring ends where this one did.
    {
      Harness h(keys);
      h.RunGame(3);
    }
    EXPECT_TRUE(World == world);
    // The seed is compared as well as the world, because a random number used up by the scoring
    // would change the draws that come after it even if the world still looked the same.
    EXPECT_EQ(RandomSeed, seed);
  }
  Rescorer first;
  {
    Harness d(drawn);
    d.RunGame(3, first);
  }
  // Exactly one report is expected from these keys; the checks below index works[0] and confirm
  // that the keys really gave the mixed answers intended.
  ASSERT_EQ(first.works.size(), 1u);
  EXPECT_EQ(first.works[0].worstSquareAnswer, 1) << "the city called normal: a square drawn";
  EXPECT_EQ(first.works[0].nightAnswers[1], kAnswerNormal);
  EXPECT_EQ(first.works[0].ingredientAnswer, 2);
  EXPECT_EQ(first.works[0].passportAnswer, 3);
  // A fresh Rescorer empties the vectors, so the single entry expected below belongs to this game
  // alone.
  first = Rescorer();
  Harness h(kFirstAnswers);
  h.RunGame(3, first);
  ASSERT_EQ(first.shown.size(), 1u);
  // This ties the key sequence to DefaultAnswers: taking the first choice throughout scores the
  // same as the defaults. Other tests here rely on that when they expect equal grades in both
  // columns.
  EXPECT_EQ(first.byDefault, first.shown);
}

TEST(DebriefClass, TraineesAreGroupedByScenarioWithTheScenarioInEveryRow) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("c"));
  const std::string first = "title = \"Первое\"\nseed = 3\n";
  const std::string second = "title = \"Второе\"\nseed = 3\nothers = \"quiet\"\n";
  // The file names run against the order of seeds: a.txt has seed 5 and b.txt seed 3. Both
  // exercises share seed 3 with b.txt, so grouping by seed alone would merge three of the four
  // groups.
  folder.Write("c/a.txt", Recording(5, kStartUpKeys));
  folder.Write("c/b.txt", Recording(3, kFirstAnswers));
  folder.Write("c/c.txt", Recording(5, kStartUpKeys + "Right*8 Enter Enter Space "));
  folder.Write("c/d.txt", ExerciseRecording(first, kFirstAnswers));
  folder.Write("c/e.txt", ExerciseRecording(first, kStartUpKeys));
  folder.Write("c/f.txt", ExerciseRecording(second, kStartUpKeys));
  const ProcessRun run =
      RunProcess(Debrief("--class " + folder.File("c") + " -o " + folder.File("out")));
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string index = folder.Read("out/index.html");
  EXPECT_EQ(HtmlProblem(index), "");
  const struct {
    std::string heading;
    std::string cell;  // the scenario as each row gives it
    std::vector<std::string> trainees;
  } scenarios[] = {
      {"Сценарий 3 (стажёров: 1)", "3", {"b"}},
      {"Сценарий 5 (стажёров: 2)", "5", {"a", "c"}},
      {"Упражнение «Первое», сценарий 3 (стажёров: 2)", "«Первое», 3", {"d", "e"}},
      {"Упражнение «Второе», сценарий 3 (стажёров: 1)", "«Второе», 3", {"f"}},
  };
  std::size_t last = 0;
  for (const auto& s : scenarios) {
    SCOPED_TRACE(s.heading);
    // The closing quote and bracket of the opening tag are part of the search, so the text is
    // found as a whole heading and not as a mention elsewhere on the page.
    const std::size_t at = index.find("\">" + s.heading + "</h2>");
    ASSERT_NE(at, std::string::npos) << index;
    EXPECT_GT(at, last) << "in the order of seeds, then exercises as first met";
    last = at;
    // `at` lies past this heading's own "<h2", so the search finds the next heading. For the last
    // section it finds none, and the oversized count makes substr run to the end of the page.
    const std::string section = index.substr(at, index.find("<h2", at) - at);
    const std::string table = Part(section, "<table class=\"grades\">", "</table>");
    // Every row after the heading's names the scenario: each trainee's, and the mean's.
    const std::regex row("<tr( class=\"mean\")?>(<td>[^<]*</td>|<th>)");
    std::size_t rows = 0;
    for (auto it = std::sregex_iterator(table.begin(), table.end(), row);
         it != std::sregex_iterator(); ++it) {
      // The pattern also matches the heading row through its "<th>" branch; that row names no
      // scenario and is left out of the count.
      if ((*it)[2].str() == "<th>") continue;
      ++rows;
      EXPECT_EQ((*it)[2].str(), "<td>" + s.cell + "</td>");
    }
    // A mean appears only from two trainees up: two give three rows, one gives one. Trainee a,
    // whose keys stop after start-up, still counts as a row.
    EXPECT_EQ(rows, s.trainees.size() + (s.trainees.size() > 1 ? 1 : 0)) << "and one mean";
    for (const std::string& name : s.trainees)
      EXPECT_TRUE(Has(table, "\">" + name + "</a>")) << name;
    // rfind with position 0 can match only at the start, so it acts as a prefix test: the
    // expectations table must be present for exercises and absent for plain scenarios.
    EXPECT_EQ(Has(section, "<table class=\"expectations\">"),
              s.heading.rfind("Упражнение", 0) == 0);
  }
}

TEST(DebriefClass, TheGradesGoToACsvThatASpreadsheetReadsAsItIs) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("c"));
  folder.Write("c/анна.txt", Recording(3, kFirstAnswers));
  // The semicolon in this name is also the CSV's separator, so the field must come out in quotes.
  // The exercise title below contains quotes, which must come out doubled inside a quoted field.
  folder.Write("c/борис;б.txt", Recording(3, kFirstAnswers + "Right*8 Enter Enter Space "));
  folder.Write("c/вера.txt",
               ExerciseRecording("title = \"Авария \\\"7\\\"\"\nseed = 3\n", kFirstAnswers));
  // This recording ends after the start-up keys, with no report filed, and so adds no line to the
  // CSV.
  folder.Write("c/глеб.txt", Recording(3, kStartUpKeys));
  ASSERT_EQ(RunProcess(Debrief("--class " + folder.File("c") + " -o " + folder.File("out"))).status,
            0);
  // The leading semicolon closes the exercise field. For анна the line begins "анна;3;;1;": name,
  // seed, no exercise, day 1. Then come five item scores and the two grades, equal at 30,00
  // because the answers are the default ones.
  const std::string day = ";1;3,00;0,00;5,00;0,00;0,00;30,00;30,00\r\n";
  // The whole file is compared byte for byte, so the byte order mark, the CRLF line ends and the
  // decimal commas are all fixed here, as is the order of the rows.
  EXPECT_EQ(folder.Read("out/class.csv"),
            "\xEF\xBB\xBF"
            "Стажёр;Сценарий;Упражнение;День;Пункт 1 (из 6);Пункт 2 (из 6);Пункт 3 (из 5);Пункт 4 "
            "(из 12);Пункт 5 (из 10);Оценка, %;Ответы по умолчанию, %\r\n"
            "анна;3;" +
                day + "\"борис;б\";3;" + day + "вера;3;\"Авария \"\"7\"\"\"" + day);
  EXPECT_TRUE(Has(folder.Read("out/index.html"),
                  "UTF-8 с меткой порядка байтов, разделитель «;», десятичная запятая"));
}

TEST(DebriefClass, TheNameARecordingCarriesIsShownBesideItsFilesOnEveryPage) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("c"));
  // The angle brackets show which output escapes: the HTML pages must turn them into entities,
  // while the CSV must keep them as typed.
  folder.Write("c/a1.txt", "# seed 3\n# name: Анна <Петрова>\n" + kFirstAnswers + "End\n");
  ASSERT_EQ(RunProcess(Debrief("--class " + folder.File("c") + " -o " + folder.File("out"))).status,
            0);
  EXPECT_TRUE(Has(folder.Read("out/index.html"), "Анна &lt;Петрова&gt; (a1)"));
  // The line break before the name pins it to the first field of a row, and the empty field after
  // the seed is the missing exercise.
  EXPECT_TRUE(Has(folder.Read("out/class.csv"), "\nАнна <Петрова> (a1);3;;1;"));
  const ProcessRun alone = RunProcess(Debrief(folder.File("c/a1.txt")));
  EXPECT_TRUE(Has(alone.output, "Стажёр: Анна &lt;Петрова&gt;; запись: "))
      << alone.output.substr(0, 400);
}

TEST(DebriefClass, TheOutputIsANewFolderOrOneOfAnEarlierClass) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("c"));
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    folder.Write(std::string("c/") + name, Recording(3, kStartUpKeys));
  const std::string c = folder.File("c");
  const auto build = [&](const std::string& out) {
    return RunProcess(Debrief("--class " + c + " -o " + ShellQuoted(out)));
  };
  // This first build has to succeed before the other folders are filled, because its index.html is
  // copied into them as a real page of an earlier class.
  ASSERT_EQ(build(folder.File("earlier")).status, 0);
  std::filesystem::create_directory(folder.File("empty"));
  std::filesystem::create_directory(folder.File("foreign"));
  // The page is genuine here, so the notes beside it are the sole reason for refusal: one foreign
  // file is enough to refuse the whole folder.
  folder.Write("foreign/index.html", folder.Read("earlier/index.html"));
  folder.Write("foreign/notes.txt", "an instructor's notes");
  std::filesystem::create_directory(folder.File("html"));
  // An HTML extension does not make a file one of the class's pages, and in the next folder
  // neither does the name class.csv: the contents must match too.
  folder.Write("html/page.html", "<!DOCTYPE html>\n<p>mine</p>");
  std::filesystem::create_directory(folder.File("csv"));
  folder.Write("csv/class.csv", "name;grade\n");
  folder.Write("file.html", folder.Read("earlier/index.html"));
  const std::string refused =
      ", which is no page of an earlier class; -o takes a new folder or "
      "an earlier class's";
  // The class's own recordings folder is among the refused cases, so naming it as the output by
  // mistake cannot replace the recordings.
  const struct {
    std::string out;
    std::string said;  // empty when the class is written there
  } cases[] = {
      {folder.File("earlier"), ""},
      {folder.File("empty"), ""},
      {folder.File("new"), ""},
      {folder.File("foreign"), "'" + folder.File("foreign") + "' holds 'notes.txt'" + refused},
      {folder.File("html"), "'" + folder.File("html") + "' holds 'page.html'" + refused},
      {folder.File("csv"), "'" + folder.File("csv") + "' holds 'class.csv'" + refused},
      {c, "'" + c + "' holds 'a.txt'" + refused},
      {folder.File("file.html"), "'" + folder.File("file.html") +
                                     "' is not a folder; --class writes a folder of pages, which "
                                     "-o names"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.out);
    const bool existed = std::filesystem::exists(k.out);
    // Contents takes a path relative to the temporary folder, hence the conversion. The directory
    // check comes first because iterating over a plain file or a missing path would throw.
    const std::map<std::string, std::string> before =
        std::filesystem::is_directory(k.out)
            ? Contents(folder, std::filesystem::relative(k.out, folder.path()).string())
            : std::map<std::string, std::string>{};
    const ProcessRun run = build(k.out);
    if (k.said.empty()) {
      EXPECT_EQ(run.status, 0) << run.errors;
      EXPECT_TRUE(std::filesystem::exists(k.out + "/index.html"));
      continue;
    }
    // A refusal ends with status 2 and one exact message, which names both the folder and the file
    // that stood in the way.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "krenot-debrief: " + k.said + "\n");
    if (existed && std::filesystem::is_directory(k.out)) {
      EXPECT_EQ(Contents(folder, std::filesystem::relative(k.out, folder.path()).string()), before)
          << "nothing written or removed";
    }
  }
  // A smaller class in the same folder leaves no page of the larger one behind.
  std::filesystem::remove(folder.File("c/c.txt"));
  ASSERT_EQ(build(folder.File("earlier")).status, 0);
  EXPECT_FALSE(std::filesystem::exists(folder.File("earlier/t3.html")));
  EXPECT_TRUE(std::filesystem::exists(folder.File("earlier/t2.html")));
  // Both files were copied from the same first index. The one in "earlier" has since been
  // rewritten for a smaller class and could no longer serve for the comparison.
  EXPECT_EQ(folder.Read("file.html"), folder.Read("foreign/index.html")) << "untouched";
}

TEST(DebriefClass, TheClassIsTheSameWhateverTheNumberOfWorkers) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("c"));
  folder.Write("c/anna.txt", kSession);
  folder.Write("c/boris.txt", Recording(3, kFirstAnswers));
  folder.Write("c/vera.txt", Recording(5, kFirstAnswers));
  // An unknown token here and an unreadable seed in egor.txt put damaged recordings into the mix.
  // They must not fail the run, and their outcome must be the same for any number of workers.
  folder.Write("c/gleb.txt", "# seed 3\n" + kStartUpKeys + "Right*8 Enter Oops\n");
  folder.Write("c/dina.txt", ExerciseRecording("title = \"Т\"\nseed = 3\n", kFirstAnswers));
  folder.Write("c/egor.txt", "# seed x\n");
  std::map<std::string, std::string> first;
  int run = 0;
  for (const std::string jobs : {"--jobs 1", "--jobs 3", "--jobs 256", ""}) {
    SCOPED_TRACE(jobs);
    // Each run gets its own folder, so a file left by one run cannot hide that the next one failed
    // to write it.
    const std::string out = "out" + std::to_string(++run);
    const ProcessRun built =
        RunProcess(Debrief("--class " + folder.File("c") + " -o " + folder.File(out) + " " + jobs));
    ASSERT_EQ(built.status, 0) << built.errors;
    const std::map<std::string, std::string> files = Contents(folder, out);
    // The index, the CSV and five pages make seven, so one of the six recordings gets no page.
    EXPECT_EQ(files.size(), 7u);
    // The single-worker run sets the standard; the runs with 3 workers, 256 workers and the
    // default number are compared with it.
    if (first.empty()) first = files;
    EXPECT_TRUE(files == first);
  }
}

// Each worker process increments its own copy, so the value in the test's process must still be 0
// at the end.
int jobsRun = 0;

TEST(ClassWorkers, EachJobStartsFromThisProcesssStateAndAStoppedOneIsSaid) {
  // One worker is tried as well as several: if a lone worker ran its jobs in this process, the
  // kill signal in job 2 would end the test program itself.
  for (const int workers : {1, 3}) {
    std::map<std::size_t, JobResult> results;
    RunInWorkers(
        5, workers,
        [](std::size_t i) {
          // SIGKILL cannot be caught, and _Exit skips the usual clean-up, so neither job can
          // return a text. The parent has to learn of both from how the process ended.
          if (i == 2) std::raise(SIGKILL);
          if (i == 3) std::_Exit(4);
          // A job's change stays in its own process: the next job finds none of it.
          return std::to_string(i) + ":" + std::to_string(++jobsRun);
        },
        [&](std::size_t i, JobResult&& r) { results[i] = std::move(r); });
    ASSERT_EQ(results.size(), 5u);
    // A count of 1 in each result shows that every job started from 0, even when one worker
    // handled all five in turn.
    for (const std::size_t i : {0u, 1u, 4u}) {
      EXPECT_EQ(results[i].text, std::to_string(i) + ":1");
      EXPECT_EQ(results[i].failure, "");
    }
    EXPECT_EQ(results[2].failure, "its worker was stopped by signal 9");
    EXPECT_EQ(results[3].failure, "its worker ended with status 4");
  }
  EXPECT_EQ(jobsRun, 0);
  EXPECT_GE(AvailableCores(), 1);
}

TEST(ClassSummary, ReadsBackAsItWasWrittenAndNotHalfOfIt) {
  TraineeSummary s;
  s.outcome = TraineeSummary::Outcome::kDamaged;
  // The percent sign, backslash, quotes and line breaks could each be confused with the summary's
  // own notation if they were written unescaped, so the text must come back exactly as it went in.
  s.error = "a.txt: unknown token '100%\\xFF' on line 3\r\nsecond";
  s.seed = 999999999;
  s.exercise = "title = \"50 % \"\n[[expect]]\n";
  s.met = {true, false, true};
  s.exercisePoints = "15 из 18";
  DaySummary d;
  d.day = 2;
  // Values such as 5.9999999, 0.1 and the third below come back equal only if enough digits are
  // written; rounding to two places would break the comparison.
  d.points = {{{5.9999999, 0.1, 5, -3, 10}}};
  d.grade = 1.0 / 3;
  d.average = 70.125;
  d.defaultGrade = 12.5;
  d.events = {{DayEvent::Kind::kAccident, 8, true}, {DayEvent::Kind::kNightSquare, 6, false}};
  s.days = {d, d};
  s.days[1].day = 3;
  const std::string text = SummaryText(s);
  const std::optional<TraineeSummary> back = ParseSummary(text);
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == s);
  // Text cut off halfway, empty text and text with an extra line after its end must each be
  // rejected as a whole, so a partial summary is not taken for a complete one.
  EXPECT_FALSE(ParseSummary(text.substr(0, text.size() / 2)));
  EXPECT_FALSE(ParseSummary(""));
  EXPECT_FALSE(ParseSummary(text + "day 4\n"));
}

TEST(ClassFolder, TraineesGetDistinctNamesFromTheirFiles) {
  const struct {
    std::vector<std::string> files;
    std::vector<std::string> names;
  } cases[] = {
      {{"a.keys", "a.txt", "b.txt"}, {"a.keys", "a.txt", "b"}},
      {{"анна.txt", "борис"}, {"анна", "борис"}},
      {{"\xff.txt", "\\xFF.txt"}, {"\\xFF", "\\xFF (2)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(TraineeNames(c.files), c.names);
}

}  // namespace
