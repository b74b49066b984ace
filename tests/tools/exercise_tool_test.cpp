// krenot-exercise run as an instructor runs it: check's timeline of a small exercise, its refusals
// and warnings, and new's file read back, with every fact taken in, as the same days.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "exercise/exercise_days.h"
#include "exercise/exercise_reader.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"
#include "tools/exercise/exercise_timeline.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Runs the tool in the folder, so that the file names it prints are the folder's own.
ProcessRun Tool(const TempFolder& folder, const std::string& arguments) {
  // The shell splits the arguments into words, so they go in unquoted, while the folder's path is
  // quoted to stay one word. The && keeps the tool from running anywhere else if the cd fails.
  return RunProcess("cd " + ShellQuoted(folder.path()) + " && " + KRENOT_EXERCISE + " " +
                    arguments);
}

// Writes the text as ex.toml in a fresh folder, the name that refusal messages then carry. The
// options are joined straight onto the file's name, so they must begin with a space, as " --days
// 4" does.
ProcessRun Check(const std::string& text, const std::string& options = "") {
  TempFolder folder;
  folder.Write("ex.toml", text);
  return Tool(folder, "check ex.toml" + options);
}

// The text from one mark up to another.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  // The piece returned starts with the first mark and stops short of the second. With no second
  // mark it runs to the end of the text, because substr cuts an overlong count; with no first mark
  // it is empty.
  const std::size_t begin = text.find(from);
  const std::size_t end = text.find(to, begin);
  return begin == std::string::npos ? "" : text.substr(begin, end - begin);
}

// The warnings section of check's text.
std::string Warnings(const std::string& output) {
  // The newlines on both sides make the heading match as a whole line. The mark is 10 characters
  // long, eight letters and two newlines, so adding 10 lands on the first warning.
  const std::size_t at = output.find("\nwarnings\n");
  return at == std::string::npos ? "" : output.substr(at + 10);
}

// Every table of a file `new` wrote taken in: its lines lose their "# ", the notes ("##") stay.
std::string TakenIn(const std::string& text) {
  // A note's line begins with "##", whose second character is no space, so the prefix test passes
  // it by. Each line gets a newline back, the last one too.
  std::istringstream lines(text);
  std::string takenIn;
  for (std::string line; std::getline(lines, line);)
    takenIn += (line.rfind("# ", 0) == 0 ? line.substr(2) : line) + "\n";
  return takenIn;
}

const std::string kHead = "title = \"t\"\nseed = 17\n";

// Seed 17's plain days, as `new --seed 17` states them: accidents of enterprise 12 (day 1 17:28
// to day 2 18:54) and 13 (day 1 14:34 to day 3 08:10); stations 3 and 4 first break on day 5.
const std::string kSmall = kHead + R"(others = "as_drawn"

[[accident]]
enterprise = 7
day = 1
start = "11:00"
end_day = 2
end = "14:30"
level = 4.5

[[raised]]
enterprise = 3
day = 1
from = "12:00"
level = 1.4

[[breakdown]]
station = 3
day = 1
at = "09:40"

[[breakdown]]
station = 3
day = 2
at = "10:00"

[[weather]]
day = 1
at = "15:00"
wind = "северо-западный"
speed = 3.5
temperature = 24
pressure = 748

[[weather]]
day = 1
at = "22:00"
wind = "безветрие"
speed = 0.3

[[rain]]
day = 1
from = "13:00"
to = "15:30"

[[rain]]
day = 2
none = true

[[expect]]
kind = "analysis"
enterprise = 7
by_day = 1
by = "13:00"
points = 10
goal = "Отправить ПСК на предприятие 7 до 13:00"

[[expect]]
kind = "repair"
station = 3
by_day = 1
by = "12:00"
points = 5
)";

std::string Expect(const std::string& body) {
  return "\n[[expect]]\nby_day = 1\npoints = 1\n" + body;
}

}  // namespace

TEST(ExerciseTool, CheckPrintsTheTimelineOfASmallExercise) {
  const ProcessRun run = Check(kSmall);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // The golden file pins the whole text, while the comparisons after it pin how two runs relate.
  ExpectGoldenFile("exercise_check.txt", run.output);
  EXPECT_EQ(Check(kSmall).output, run.output) << "the same file prints the same text";
  const ProcessRun longer = Check(kSmall, " --days 4");
  ASSERT_EQ(longer.status, 0) << longer.errors;
  EXPECT_TRUE(Has(longer.output, "\nday 4\n")) << longer.output;
  // The longer run is cut before day 3 and the shorter one at its expectations, so equality also
  // shows that without --days the timeline ends with day 2, the last day that kSmall's facts name.
  EXPECT_EQ(Between(longer.output, "\nday 1\n", "\nday 3\n"),
            Between(run.output, "\nday 1\n", "\nexpectations\n"))
      << "more days add to the timeline and change none before them";
}

TEST(ExerciseTool, ARefusedFileGivesTheReadersMessageAndStatusOne) {
  const ProcessRun refused = Check(kHead + "[[accident]]\nenterprise = 16\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.errors, "ex.toml:4:14: enterprise = 16: there are enterprises 1 to 15\n");
  EXPECT_EQ(refused.output, "");

  // An unreadable file ends with status 2, unlike a file that was read and refused, which ends
  // with 1. The message is compared up to its last colon, leaving the reason after it open.
  TempFolder folder;
  const ProcessRun missing = Tool(folder, "check none.toml");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.errors.rfind("krenot-exercise: cannot read 'none.toml': ", 0), 0u)
      << missing.errors;
}

TEST(ExerciseTool, EachWarningFiresOnACraftedFileAndNoneOnASoundOne) {
  // Each body is checked alone after kHead, so what it meets is seed 17's plain days. The times
  // sit one step outside the limit: 18:46 is refused because a lab leaving at 18:00, the latest,
  // takes its sample at 18:45.
  const struct {
    std::string body;
    std::string warning;
  } cases[] = {
      {Expect("kind = \"repair\"\nstation = 4\nby = \"12:00\"\n"),
       "line 4: repair of station 4 by day 1 12:00: the station works at every minute the crew "
       "could be sent until then (07:00 to 17:00 of a day), so it cannot be met; it breaks down "
       "on day 5 19:03"},
      {Expect("kind = \"analysis\"\nenterprise = 7\nby = \"07:29\"\n"),
       "line 4: analysis at enterprise 7 by day 1 07:29: 07:30 is the earliest of a day (a lab "
       "sent at 07:00 arrives at the enterprise at 07:30): it cannot be met"},
      {Expect("kind = \"sample\"\nsquare = \"C\"\nby = \"07:44\"\n"),
       "line 4: sample by day 1 07:44: 07:45 is the earliest of a day"},
      {Expect("kind = \"sample\"\nx = 3\ny = 4\nby = \"18:46\"\n"),
       "line 4: sample by day 1 18:46: no lab goes out for samples after 18:00, so the last "
       "sample of a day is taken at 18:45"},
      {Expect("kind = \"question\"\nenterprise = 13\nask = \"accident_end\"\nby = \"14:33\"\n"),
       "line 4: question to enterprise 13 about the accident's end by day 1 14:33: no accident "
       "runs there by then"},
      {"\n[[accident]]\nenterprise = 12\nday = 2\nstart = \"09:00\"\nend_day = 3\nend = "
       "\"10:00\"\nlevel = 3\n",
       "line 4: the seed's own accident of enterprise 12 (day 1 17:28 to day 2 18:54, level "
       "4.389) runs into this accident's days: the game drops it"},
      {"\n[[raised]]\nenterprise = 13\nday = 3\nfrom = \"09:00\"\nlevel = 1.5\n",
       "line 4: the seed's own accident of enterprise 13 (day 1 14:34 to day 3 08:10, level "
       "3.763) runs into this raised emission's day 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const ProcessRun run = Check(kHead + c.body);
    // A warning is no refusal: the file is still accepted with status 0, and the text is looked
    // for in the output, not among the errors.
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(Has(Warnings(run.output), "  " + c.warning)) << Warnings(run.output);
  }

  // Each of them a minute or a day inside what can be met.
  const std::string sound =
      kHead + "\n[[breakdown]]\nstation = 4\nday = 1\nat = \"16:59\"\n" +
      Expect("kind = \"repair\"\nstation = 4\nby = \"17:00\"\n") +
      Expect("kind = \"analysis\"\nenterprise = 7\nby = \"07:30\"\n") +
      Expect("kind = \"sample\"\nsquare = \"C\"\nby = \"07:45\"\n") +
      Expect("kind = \"sample\"\nx = 3\ny = 4\nby = \"18:45\"\n") +
      Expect("kind = \"question\"\nenterprise = 13\nask = \"accident_end\"\nby = \"14:34\"\n") +
      "\n[[accident]]\nenterprise = 12\nday = 3\nstart = \"09:00\"\nend_day = 4\nend = "
      "\"10:00\"\nlevel = 3\n";
  // Station 4 breaks at 16:59, leaving the crew a minute before 17:00, the last time it can be
  // sent. The question's 14:34 is the very start of enterprise 13's own accident, and the accident
  // at 12 waits for day 3 because the seed's own there ends on day 2.
  const ProcessRun run = Check(sound);
  ASSERT_EQ(run.status, 0) << run.errors;
  // The whole section is compared, so one stray warning fails the test, which a search for a part
  // would not show.
  EXPECT_EQ(Warnings(run.output), "  none\n") << run.output;
}

TEST(ExerciseTool, NewStatesThePlainDaysThatItsFactsHoldOnceTakenIn) {
  TempFolder folder;
  const ProcessRun drawn = Tool(folder, "new --seed 17 --days 3");
  ASSERT_EQ(drawn.status, 0) << drawn.errors;
  // Read first as written, when the seed counts but the facts are still comments, to show that a
  // new file changes nothing until an instructor takes a table in.
  const ExerciseReading asWritten = ReadExercise(drawn.output, "new.toml");
  ASSERT_TRUE(asWritten.exercise) << asWritten.error;
  EXPECT_EQ(asWritten.exercise->seed, 17);
  EXPECT_TRUE(asWritten.exercise->accidents.empty() && asWritten.exercise->weather.empty())
      << "every fact is commented out";

  const std::string takenIn = TakenIn(drawn.output);
  const ExerciseReading reading = ReadExercise(takenIn, "all.toml");
  ASSERT_TRUE(reading.exercise) << reading.error;
  const Exercise& e = *reading.exercise;
  EXPECT_GE(e.accidents.size(), 3u);
  EXPECT_GE(e.raised.size(), 3u);
  EXPECT_EQ(e.breakdowns.size(), 2u);
  EXPECT_EQ(e.weather.size(), 3u + 2u + 3u);
  EXPECT_EQ(e.rain.size(), 3u);
  EXPECT_EQ(e.expectations.size(), 1u);

  folder.Write("all.toml", takenIn);
  const ProcessRun check = Tool(folder, "check all.toml");
  ASSERT_EQ(check.status, 0) << check.errors;
  // Restated accidents fall on the same days as the seed's own, the very overlap that is warned
  // about when the two differ, so an empty section shows that they were recognised as equal.
  EXPECT_EQ(Warnings(check.output), "  none\n") << "a restated accident is no other accident";

  // Two separate sets of days are built from the same seed, one with the facts laid on and one
  // from an exercise holding nothing else. Any difference below therefore comes from how a fact
  // was written, read or laid.
  ExerciseDays laid(e);
  Exercise bare;
  bare.seed = 17;
  ExerciseDays plain(bare);
  for (int d = 1; d <= 3; ++d) {
    SCOPED_TRACE("day " + std::to_string(d));
    const WorldState& a = laid.Day(d);
    const WorldState& b = plain.Plain(d);
    for (int i = 1; i <= kSourceCount; ++i) {
      SCOPED_TRACE("source " + std::to_string(i));
      const EmissionSource& s = a.sources[i];
      const EmissionSource& p = b.sources[i];
      EXPECT_EQ(s.regimeChangeAt, p.regimeChangeAt);
      EXPECT_EQ(s.accidentStart, p.accidentStart);
      // On its other days an accident's end is the one its first day drew, which no file names.
      if (p.accidentEnd < kMinutesPerDay || p.accidentEnd == kNoAccident) {
        // Ends at or past kMinutesPerDay are left out, but kNoAccident is still compared, so a
        // source without an accident must have none in either world.
        EXPECT_EQ(s.accidentEnd, p.accidentEnd);
      }
      for (int k = 1; k <= kPeriodCount; ++k) EXPECT_EQ(s.regime[k], p.regime[k]) << k;
    }
    for (int st = 1; st <= kStationCount; ++st) {
      EXPECT_EQ(a.stations[st].workFrom, b.stations[st].workFrom);
      EXPECT_EQ(a.stations[st].failAt, b.stations[st].failAt);
      EXPECT_EQ(a.stations[st].repairedAt, b.stations[st].repairedAt);
      EXPECT_EQ(a.stations[st].nextFailAt, b.stations[st].nextFailAt);
    }
    const WeatherSeries& w = a.weatherSeries;
    const WeatherSeries& v = b.weatherSeries;
    for (int k = 1; k <= 4; ++k) {
      SCOPED_TRACE("point " + std::to_string(k));
      EXPECT_EQ(w.temperature[k], v.temperature[k]);
      EXPECT_EQ(w.pressure[k], v.pressure[k]);
      EXPECT_EQ(w.windSpeed[k], v.windSpeed[k]);
      // Degrees in the file, radians in the world: a rounding apart at most.
      EXPECT_NEAR(w.windDirection[k], v.windDirection[k], 1e-12);
    }
    EXPECT_EQ(a.calmHours, b.calmHours);
    EXPECT_EQ(RainOf(a), RainOf(b)) << "the same minutes of rain";
    // Tomorrow's share follows tomorrow's rain, which the file holds to the minute.
    if (d < 3) {
      // The share may be off by two minutes out of those left in the day from the start of the
      // rain. Rain from 12:00 gives 2 / (1440 - 720), about 0.0028; a dry day counts from 0 and
      // gives about 0.0014.
      const std::optional<std::pair<int, int>> tomorrow = RainOf(plain.Plain(d + 1));
      const Real from = tomorrow ? tomorrow->first : 0;
      EXPECT_NEAR(w.rain[4], v.rain[4], 2.0 / (kMinutesPerDay - from));
    } else {
      // The file states three days, so the rain of day 4 comes from the seed in both worlds and
      // the shares must match exactly.
      EXPECT_EQ(w.rain[4], v.rain[4]);
    }
  }
}

// Start-up's first weather points may fall below the least speed a file states (seed 506).
TEST(ExerciseTool, NewStatesTheLeastSpeedWhereTheSeedDrawsLess) {
  TempFolder folder;
  const ProcessRun drawn = Tool(folder, "new --seed 506 --days 3");
  ASSERT_EQ(drawn.status, 0) << drawn.errors;
  // The drawn 0.0032 is below 0.01, so the file states 0.01 and keeps the drawn value in a note.
  // Once the leading "# " is gone, the note is still a comment at the end of its line, and the
  // reader must accept the rest.
  EXPECT_TRUE(Has(drawn.output, "# speed = 0.01  ## the seed draws 0.0032043457")) << drawn.output;
  const ExerciseReading reading = ReadExercise(TakenIn(drawn.output), "all.toml");
  EXPECT_TRUE(reading.exercise) << reading.error;
}

TEST(ExerciseTool, NewWritesAFileOnlyWhereItMay) {
  TempFolder folder;
  folder.Write("kept.toml", "mine");
  const ProcessRun refused = Tool(folder, "new --seed 5 -o kept.toml");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.errors, "krenot-exercise: 'kept.toml' exists already; --force overwrites it\n");
  EXPECT_EQ(folder.Read("kept.toml"), "mine");

  const ProcessRun forced = Tool(folder, "new --seed 5 --days 1 -o kept.toml --force");
  EXPECT_EQ(forced.status, 0) << forced.errors;
  EXPECT_EQ(forced.output, "");
  // What -o writes must equal what the same command prints without it, which also shows that
  // nothing of the old content is left.
  EXPECT_EQ(folder.Read("kept.toml"), Tool(folder, "new --seed 5 --days 1").output);
  EXPECT_TRUE(ReadExercise(folder.Read("kept.toml"), "kept.toml").exercise);
}

TEST(ExerciseTool, AUsageErrorIsOneLineThenTheUsageAndStatusTwo) {
  // The limits are tried from just outside, 0 and 100 for a range of 1 to 99. The text in "said"
  // follows the program's name and must fill the first line of the errors exactly.
  const struct {
    std::string arguments;
    std::string said;
  } cases[] = {
      {"", "a command is needed: check or new"},
      {"play", "unknown command 'play': the commands are check and new"},
      {"--seed 3", "unknown option '--seed'"},
      {"check", "check needs an exercise FILE"},
      {"check a.toml b.toml", "only one script may be given"},
      {"check a.toml --days 0", "--days takes a whole number from 1 to 99, not '0'"},
      {"check a.toml --days 100", "--days takes a whole number from 1 to 99, not '100'"},
      {"new", "new needs --seed N"},
      {"new --seed x", "--seed takes a whole number from 0 to 999999999, not 'x'"},
      {"new --seed 3 --force", "--force goes with -o"},
      {"new --seed 3 a.toml", "unexpected argument 'a.toml'"},
  };
  // Left empty on purpose: a.toml does not exist, yet the expected errors are about usage, so the
  // arguments must be judged before a file is opened.
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProcessRun run = Tool(folder, c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), "krenot-exercise: " + c.said);
    EXPECT_TRUE(Has(run.errors, "usage: krenot-exercise check FILE")) << run.errors;
  }
  // Help asked for is no error: it goes to the output with status 0, even where check lacks its
  // FILE or new its seed.
  for (const std::string help : {"--help", "check --help", "new -h"}) {
    const ProcessRun run = Tool(folder, help);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.rfind("usage: krenot-exercise check FILE [--days D]\n", 0), 0u);
  }
}
