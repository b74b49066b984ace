/*
 * Runs the replay tool as a separate process and checks what it prints, what it reports as an
 * error and its exit status. Most tests hand a script to a helper that feeds it to standard input
 * and returns the output as lines; tests about files and devices name them on the command line.
 * States and snaps come out in script order, followed by a final screen if the keys run out.
 * Refused input leaves standard output empty and gives status 2. One test calls the state printer
 * directly on the global world.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program/exercise_setup.h"
#include "tests/support/temp_folder.h"
#include "tools/replay/replay_json.h"
#include "world/world_state.h"

namespace {

// A status of -1 means that no exit status was had: the process could not be started, or did not
// end by exiting.
struct ReplayRun {
  int status = -1;
  std::vector<std::string> lines;
  std::string errors;
};

// Runs krenot-replay with the script on standard input.
ReplayRun Replay(const std::string& arguments, const std::string& script) {
  // ctest runs the tests side by side: every run gets files of its own.
  static int runs = 0;
  // The process number keeps apart test programs running at once, the counter the runs within one
  // program.
  const std::string stem =
      testing::TempDir() + "/replay_" + std::to_string(getpid()) + "_" + std::to_string(++runs);
  const std::string in = stem + "_in.txt";
  const std::string err = stem + "_err.txt";
  // The unnamed stream is closed at the end of this statement, so the whole script is on disk
  // before the shell opens it.
  std::ofstream(in) << script;
  // The arguments go to the shell as they are, so several options can be given in one string.
  // Errors go to a file, which leaves the pipe to standard output alone and the two never mixed.
  const std::string command =
      std::string(KRENOT_REPLAY) + " " + arguments + " < " + in + " 2> " + err;
  ReplayRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::string out;
  char buffer[65536];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // Called only after the output has been read to its end; a tool still writing to a closed pipe
  // would be stopped by it and give the wrong status.
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream lines(out);
  // Line breaks are dropped and a final one adds no empty entry, but a blank line within or at the
  // end of the output stays as an empty string.
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  std::ifstream e(err);
  std::stringstream ss;
  ss << e.rdbuf();
  run.errors = ss.str();
  std::remove(in.c_str());
  std::remove(err.c_str());
  return run;
}

bool Has(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

}  // namespace

TEST(Replay, AnUnknownTokenIsAnErrorBeforeAnythingRuns) {
  const ReplayRun run = Replay("", "snap Enter\n  Entr # typo\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.lines.empty());
  EXPECT_TRUE(Has(run.errors, "'Entr'")) << run.errors;
  EXPECT_TRUE(Has(run.errors, "line 2")) << run.errors;
}

TEST(Replay, AScriptPastTheKeyLimitIsRefusedLikeAnUnknownToken) {
  std::string lines;
  for (int k = 0; k < 10; ++k) lines += "Space*999999\n";  // 9,999,990 keys
  // 9,999,990 + 11 = 10,000,001, one key over the limit. The snap stands before the excess keys
  // and still prints nothing.
  const ReplayRun over = Replay("", lines + "snap Space*11\n");
  EXPECT_EQ(over.status, 2);
  EXPECT_TRUE(over.lines.empty());
  EXPECT_EQ(over.errors, "krenot-replay: the keys pass the limit of 10000000 on line 11\n");
  // Ten million keys are played to the end: the instruction page takes them all.
  const ReplayRun at = Replay("", lines + "Space*10 snap\n");
  EXPECT_EQ(at.status, 0) << at.errors;
  ASSERT_EQ(at.lines.size(), 2u) << "the snap after the last key, then the final screen";
  EXPECT_TRUE(Has(at.lines[0], "лист 1 из 3")) << at.lines[0].substr(0, 200);
  // No key lies between the snap and the end of the script, so both lines show the same screen.
  EXPECT_EQ(at.lines[1], at.lines[0]);
}

// Title, introduction, key legend and instruction pages come before the first day.
const char* const kPastStartUp = "Enter Enter Enter Esc ";

// Files that a replay must refuse: each with one line naming it and status 2, nothing on
// standard output; an output that cannot be written with status 3.
TEST(Replay, AHostileFileGetsOneLineAndAStatus) {
  TempFolder folder;
  const std::string replay = std::string(KRENOT_REPLAY) + " ";
  // The tail that the messages about bad seed lines share.
  const std::string bad = " names no seed from 0 to 999999999 on line 1";
  // Follows the first 40 bytes of an overlong token: the closing quote, an ellipsis in UTF-8 and
  // the bracket before the token's full length.
  const std::string more = "'\xE2\x80\xA6 (";
  // The contents of bytes.txt are built with their length, 20, because a NUL inside would
  // otherwise end the string early. In its message the bytes that cannot be printed appear as
  // escapes, so a script cannot send control codes to the reader's terminal.
  const struct {
    std::string name;  // a file written into the folder, else the arguments as they are
    std::string contents;
    std::string said;
    int status;
  } cases[] = {
      {"", folder.path(), "'" + folder.path() + "' is a folder, not a key script", 2},
      {"", "- < " + folder.path(), "standard input is a folder, not a key script", 2},
      {"", folder.File("none.txt"),
       "cannot read '" + folder.File("none.txt") + "': No such file or directory", 2},
      {"", "/proc/self/mem", "cannot read '/proc/self/mem': Input/output error", 2},
      {"", "/dev/zero", "'/dev/zero' passes the limit of 67108864 bytes of a script", 2},
      {"minus.txt", "# seed -1\nSpace snap\n", "the seed line '# seed -1'" + bad, 2},
      {"twenty.txt", "# seed 12345678901234567890\n",
       "the seed line '# seed 12345678901234567890'" + bad, 2},
      {"plus.txt", "# seed +5\n", "the seed line '# seed +5'" + bad, 2},
      {"hex.txt", "# seed 0x10\r\n", "the seed line '# seed 0x10'" + bad, 2},
      {"bare.txt", "# seed\nSpace\n", "the seed line '# seed'" + bad, 2},
      {"long.txt", "Space\n" + std::string(3'000'000, 'B') + "\n",
       "unknown token '" + std::string(40, 'B') + more + "3000000 bytes) on line 2", 2},
      {"bytes.txt", std::string("Space a\xff\0b\x1b[31m snap", 20),
       "unknown token 'a\\xFF\\0b\\x1B[31m' on line 1", 2},
      {"keys.txt", kPastStartUp + std::string("snap state"),
       "cannot write standard output: No space left on device", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.contents.substr(0, 40));
    // Without a file name the contents are the command line itself, which lets a case name a
    // folder or device or redirect standard input.
    std::string arguments = c.contents;
    if (!c.name.empty()) {
      folder.Write(c.name, c.contents);
      arguments = ShellQuoted(folder.File(c.name));
    }
    // Every write to /dev/full fails for want of space, so this script is valid and only its
    // output cannot be delivered.
    if (c.status == 3) arguments += " > /dev/full";
    // Inside the braces a redirection from the arguments belongs to the tool itself; one added
    // behind the group would not replace it.
    const ProcessRun run = RunProcess("{ " + replay + arguments + "; }");
    EXPECT_EQ(run.status, c.status);
    // Compared whole, so a second line or a stray carriage return, as from hex.txt, would fail.
    EXPECT_EQ(run.errors, "krenot-replay: " + c.said + "\n");
    EXPECT_EQ(run.output, "");
  }
}

// Only "# seed" followed by a blank or the line's end means to name the seed; any other first
// comment plays seed 0 as it always did.
TEST(Replay, AnOrdinaryFirstCommentStillPlaysSeedZero) {
  const std::string keys = std::string(kPastStartUp) + "state";
  // The seed is given outright here, so the runs below are measured against seed 0 itself and not
  // against another default.
  const ReplayRun zero = Replay("--seed 0", keys);
  ASSERT_EQ(zero.status, 0) << zero.errors;
  for (const char* comment :
       {"# seeds of the class\n", "# a comment\n", "#seed 5\n", "# seed: 5\n", "# seedless 5\n"}) {
    const ReplayRun run = Replay("", comment + keys);
    EXPECT_EQ(run.status, 0) << comment << run.errors;
    EXPECT_EQ(run.lines, zero.lines) << comment;
  }
  // The counterpart: a proper seed line has the same effect as the option with that number.
  EXPECT_EQ(Replay("", "# seed 5\n" + keys).lines, Replay("--seed 5", keys).lines);
}

TEST(Replay, BadArgumentsAreUsageErrors) {
  // The option is the last word, so there is no value to take.
  EXPECT_EQ(Replay("--seed", "").status, 2);
  EXPECT_EQ(Replay("--seed x1", "").status, 2);
  EXPECT_EQ(Replay("--colour", "").status, 2);
  EXPECT_EQ(Replay("no-such-script.txt", "").status, 2);
}

TEST(Replay, PrintsSnapsStatesAndAFinalScreenWhenTheScriptRunsOut) {
  const ReplayRun run = Replay("--seed 5", std::string(kPastStartUp) + "state snap");
  ASSERT_EQ(run.status, 0) << run.errors;
  // One line for the state, one for the snap and one for the final screen; the count is checked
  // before the lines are indexed.
  ASSERT_EQ(run.lines.size(), 3u);
  const std::string& state = run.lines[0];
  // Minutes count from midnight, so 420 is 07:00, the time at which the first day stands after the
  // start-up pages.
  EXPECT_TRUE(Has(state, "{\"kind\":\"state\",\"day\":1,\"minute\":420,")) << state;
  // Mostly names, to show that each part of the state is printed; the few values given, such as
  // the empty logs and the grade of 0, are those of a day on which nothing has been done yet.
  for (const char* field : {"\"dayEnded\":",
                            "\"timeCharged\":",
                            "\"randomSeed\":",
                            "\"weatherSeries\":{\"temperature\":[",
                            "\"pressure\":[",
                            "\"windDirection\":[",
                            "\"windSpeed\":[",
                            "\"rain\":[",
                            "\"weather\":{\"temperature\":",
                            "\"raining\":",
                            "\"calmMinutes\":",
                            "\"calmHours\":[",
                            "\"meteoReportTaken\":[",
                            "\"sources\":[{\"regime\":[",
                            "\"regimeChangeAt\":",
                            "\"accidentStart\":",
                            "\"accidentEnd\":",
                            "\"labAccepted\":",
                            "\"stations\":[{\"workFrom\":",
                            "\"failAt\":",
                            "\"repairedAt\":",
                            "\"nextFailAt\":",
                            "\"working\":",
                            "\"crew\":{\"station\":0,\"busyUntil\":",
                            "\"labs\":[{\"task\":0,",
                            "\"arriveAt\":",
                            "\"workEndAt\":",
                            "\"backAt\":",
                            "\"analysisLog\":[]",
                            "\"sampleLog\":[]",
                            "\"averageGrade\":0}"}) {
    EXPECT_TRUE(Has(state, field)) << field;
  }
  for (int k = 1; k <= 2; ++k) {
    const std::string& screen = run.lines[static_cast<std::size_t>(k)];
    EXPECT_TRUE(Has(screen, "{\"kind\":\"screen\",\"columns\":")) << screen.substr(0, 80);
    EXPECT_TRUE(Has(screen, "\"cursor\":[")) << screen.substr(0, 80);
    EXPECT_TRUE(Has(screen, "\"day\":1,\"minute\":420}")) << screen.substr(screen.size() - 40);
  }
}

TEST(Replay, TheSeedReplacesTheClock) {
  const ReplayRun a = Replay("--seed 7", std::string(kPastStartUp) + "state");
  const ReplayRun b = Replay("--seed 7", std::string(kPastStartUp) + "state");
  const ReplayRun c = Replay("--seed 8", std::string(kPastStartUp) + "state");
  ASSERT_FALSE(a.lines.empty());
  ASSERT_FALSE(c.lines.empty());
  // Equal output for equal seeds shows that the time of the run plays no part; the different state
  // for seed 8 shows that the seed does.
  EXPECT_EQ(a.lines[0], b.lines[0]);
  EXPECT_NE(a.lines[0], c.lines[0]);
}

// The text rows of a JSON screen line, as the line has them.
std::vector<std::string> JsonRows(const std::string& line) {
  // Reads just the row strings, not JSON in general. A line without a "text" array gives no rows.
  std::vector<std::string> rows;
  std::size_t at = line.find("\"text\":[");
  if (at == std::string::npos) return rows;
  // Steps over the 8 characters of the key and its bracket, onto the first row's opening quote.
  at += 8;
  while (line[at] == '"') {
    std::string row;
    for (++at; line[at] != '"'; ++at) {
      // A backslash is dropped and the character after it taken as it is, so an escaped quote does
      // not end the row.
      if (line[at] == '\\') ++at;
      row.push_back(line[at]);
    }
    rows.push_back(row);
    // Here the position is on the closing quote. With a comma next, two steps lead to the next
    // row's opening quote; otherwise one step leads to the closing bracket, which ends the outer
    // loop. This relies on there being no blanks between the rows.
    at += line[at + 1] == ',' ? 2 : 1;
  }
  return rows;
}

TEST(ReplayText, PrintsTheSnapsAndTheFinalScreenAsTrimmedRowsAndNoState) {
  // The title page (40 columns), the main menu after a state, a pop-up menu, and the end.
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"snaps and states", "snap " + std::string(kPastStartUp) +
                               "state snap Right*2 Enter snap "
                               "Esc state Space"},
      {"End", std::string(kPastStartUp) + "snap Right Enter End"},
      {"states alone", "state state"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same script is run in both forms, and the rows taken from the JSON output serve as the
    // expected text.
    const ReplayRun json = Replay("--seed 5", c.script);
    const ReplayRun text = Replay("--seed 5 --text", c.script);
    ASSERT_EQ(json.status, 0) << json.errors;
    ASSERT_EQ(text.status, 0) << text.errors;
    std::vector<std::string> expected;
    // Counts the rows that had something to trim, so that the test cannot pass on screens where
    // trimming makes no difference.
    int trimmed = 0;
    for (const std::string& line : json.lines) {
      // States are left out of the expected text because the text form prints none; a script of
      // states alone still ends in its final screen.
      if (!Has(line, "{\"kind\":\"screen\"")) continue;
      const std::vector<std::string> rows = JsonRows(line);
      ASSERT_EQ(rows.size(), 25u) << line.substr(0, 80);
      for (std::string row : rows) {
        trimmed += !row.empty() && row.back() == ' ';
        // Keeps everything up to the last character that is not a blank: for "ab  " that is index
        // 1, so the cut is at 2. In a row of blanks alone nothing is found, npos + 1 wraps to 0
        // and the whole row goes.
        row.erase(row.find_last_not_of(' ') + 1);
        expected.push_back(row);
      }
      // Each screen is followed by an empty line, which makes one screen 25 + 1 = 26 lines, the
      // least that any script can give.
      expected.push_back("");
    }
    EXPECT_EQ(text.lines, expected);
    EXPECT_GE(expected.size(), 26u) << "the final screen at least";
    EXPECT_GT(trimmed, 0) << "rows that end in blanks";
  }
}

TEST(ReplayState, TheDaysLogsArePrintedAsTheirEntriesInOrder) {
  // The state is printed from this global, so it is reset first lest something left by another
  // test in this process show up in it.
  World = WorldState{};
  World.analysisLog = {{700, 3}, {800, 15}};
  // Entry k ends at 600 + k with x = k and y = 20 - k, so each one differs and a wrong order or
  // swapped coordinates would show: the first is 601, 1, 19 and the last 613, 13, 7.
  for (int k = 1; k <= 13; ++k) World.sampleLog.push_back({600 + k, k, 20 - k});
  const std::string state = StateJson();
  EXPECT_TRUE(
      Has(state, "\"analysisLog\":[{\"endAt\":700,\"source\":3},{\"endAt\":800,\"source\":15}]"));
  EXPECT_TRUE(Has(state, "\"sampleLog\":[{\"endAt\":601,\"x\":1,\"y\":19},"));
  // The closing bracket directly after entry 13 shows that the log ends there, with nothing cut
  // off or added.
  EXPECT_TRUE(Has(state, "{\"endAt\":613,\"x\":13,\"y\":7}],\"averageGrade\""));
}

namespace {

// The accident runs over midnight, from day 1 to day 2, so the test also covers times counted on
// past the first day.
const std::string kExercise =
    "title = \"Авария\"\nseed = 17\n\n[[accident]]\nenterprise = 7\nday = 1\nstart = \"11:00\"\n"
    "end_day = 2\nend = \"14:30\"\nlevel = 4.5\n";

}  // namespace

TEST(ReplayExercise, ARecordingCarriesItsExerciseWholeAndPlaysItWithoutTheFile) {
  const TempFolder folder;
  folder.Write("a.toml", kExercise);
  const std::string file = folder.File("a.toml");
  const std::string keys = std::string(kPastStartUp) + "state";
  const ReplayRun played = Replay("--exercise " + file, keys);
  ASSERT_EQ(played.status, 0) << played.errors;
  ASSERT_FALSE(played.lines.empty());
  // The exercise's day: its accident, and the days' generator beside the actions'.
  EXPECT_TRUE(Has(played.lines[0], "\"actionsSeed\":"));
  // Times are minutes from the start of day 1: 11:00 is 11 * 60 = 660, and 14:30 on day 2 is 1440
  // + 870 = 2310.
  EXPECT_TRUE(Has(played.lines[0], "\"accidentStart\":660,\"accidentEnd\":2310"));
  // Without an exercise the field is absent even on the same seed, so its presence above is the
  // exercise's doing.
  EXPECT_FALSE(Has(Replay("--seed 17", keys).lines[0], "actionsSeed"));

  // The header lines carry the exercise's text as comments, between the seed line and the keys;
  // the run below is given no exercise file.
  const std::string recording = "# seed 17\n" + ExerciseHeaderLines(kExercise) + keys;
  const ReplayRun replayed = Replay("", recording);
  EXPECT_EQ(replayed.status, 0) << replayed.errors;
  EXPECT_EQ(replayed.lines, played.lines);

  // Two exercises are refused even when they are the same, as here, so there is never a question
  // of which one counts.
  const ReplayRun both = Replay("--exercise " + file, recording);
  EXPECT_EQ(both.status, 2);
  EXPECT_TRUE(Has(both.errors, "carries its own exercise")) << both.errors;
  // A seed option beside an exercise is refused as well, whether the exercise comes from a
  // recording or from a file, and even if the numbers agree.
  EXPECT_EQ(Replay("--seed 17", recording).status, 2);
  EXPECT_EQ(Replay("--seed 17 --exercise " + file, keys).status, 2);
  // A script's seed line may stand beside an exercise file only if it names the exercise's seed; 5
  // against 17 does not.
  const ReplayRun otherSeed = Replay("--exercise " + file, "# seed 5\n" + keys);
  EXPECT_EQ(otherSeed.status, 2);
  EXPECT_TRUE(Has(otherSeed.errors, "names seed 5, its exercise seed 17")) << otherSeed.errors;
}

TEST(ReplayExercise, ABadExerciseIsRefusedWithItsPlace) {
  const TempFolder folder;
  // The station number on the third line is the entry refused, and the message must point to that
  // line of the file.
  folder.Write("bad.toml", "seed = 17\n[[breakdown]]\nstation = 5\nday = 1\nat = \"09:00\"\n");
  const ReplayRun bad = Replay("--exercise " + folder.File("bad.toml"), "state");
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(Has(bad.errors, "bad.toml:3:")) << bad.errors;
  // Here the place is counted within the exercise, not the script: the refused line is the third
  // of the input but the second of the exercise, hence ":2:".
  const ReplayRun header =
      Replay("", "# seed 17\n# exercise: seed = 17\n# exercise: others = \"calm\"\nstate");
  EXPECT_EQ(header.status, 2);
  EXPECT_TRUE(Has(header.errors, "standard input (its exercise):2:")) << header.errors;
  const ReplayRun missing = Replay("--exercise " + folder.File("none.toml"), "state");
  EXPECT_EQ(missing.status, 2);
  // For a file that is not there the message need only name it, as there is no line to point to.
  EXPECT_TRUE(Has(missing.errors, "none.toml")) << missing.errors;
}
