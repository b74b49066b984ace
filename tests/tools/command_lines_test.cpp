// The command lines of krenot, krenot-replay and krenot-debrief, run as a user runs them: the forms
// each accepts, the usage errors with their one line, the usage after it and status 2, and the
// answers to --help and --version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Without a newline find gives npos and substr takes the whole text, so a message that lacks its
// line end still comes back in full.
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

std::string AfterFirstLine(const std::string& text) {
  // The missing newline needs its own case: npos + 1 wraps to 0, and substr would return the whole
  // text as if it followed a first line. So "a\nb" gives "b" and "a" gives nothing.
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? "" : text.substr(end + 1);
}

// One program under test: the name it gives itself in its usage, version and error lines, and the
// path of its executable as the build passes it in.
struct Program {
  const char* name;
  std::string path;
};

std::vector<Program> Programs() {
  std::vector<Program> programs = {{"krenot-replay", KRENOT_REPLAY},
                                   {"krenot-debrief", KRENOT_DEBRIEF}};
#ifdef KRENOT_GAME
  // The game is in the list just when the build defines KRENOT_GAME, so loops over the programs
  // adapt by themselves, while table cases that name it have to check for an empty path.
  programs.push_back({"krenot", KRENOT_GAME});
#endif
  return programs;
}

std::string PathOf(const std::string& name) {
  for (const Program& program : Programs())
    if (name == program.name) return program.path;
  return "";
}

// A few keys past start-up and a look at the world: enough to tell two replays apart.
const std::string kScript = kStartUpKeys + "state snap";

}  // namespace

TEST(CommandLines, HelpAndVersionAnswerAlike) {
  for (const Program& program : Programs()) {
    SCOPED_TRACE(program.name);
    for (const char* help : {"--help", "-h"}) {
      const ProcessRun run = RunProcess(program.path + " " + help);
      EXPECT_EQ(run.status, 0);
      // rfind from position 0 can match just at the start, so this is a prefix check: the usage
      // must open with the program's own name.
      EXPECT_EQ(run.output.rfind(std::string("usage: ") + program.name + " ", 0), 0u) << run.output;
      EXPECT_TRUE(Has(run.output, "--help | --version")) << run.output;
      EXPECT_TRUE(Has(run.output, "modulo 32768")) << "the usage tells what a seed is";
      EXPECT_EQ(run.errors, "");
    }
    const ProcessRun version = RunProcess(program.path + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind(std::string(program.name) + " ", 0), 0u) << version.output;
    // The first newline is also the last character. An empty output would pass this as well, both
    // sides being npos, and is caught by the prefix check before it.
    EXPECT_EQ(version.output.find('\n'), version.output.size() - 1) << "one line";
    EXPECT_EQ(version.errors, "");
  }
}

// Runs a table of mistaken command lines and holds each to the same shape: status 2, nothing on
// standard output, and on standard error the program's name with the message, then the usage as
// --help prints it. Where a line has several mistakes, the table also fixes which one is told:
// "--seed 5x --colour" complains of the seed and "--colour --seed 5x" of the option, the one met
// first.
TEST(CommandLines, AUsageErrorIsOneLineThenTheUsageAndStatusTwo) {
  const struct {
    std::string program;
    // Shell text, not a ready argument: the shell removes the quotes and runs the printf before
    // the program starts. So "--record ''" passes an empty word, and "$(printf '\377')" a single
    // byte 0xFF. An empty string runs the program without arguments.
    std::string arguments;
    // The message without the program's name. A long word is cut after 40 bytes and its full size
    // told: two dashes and 60 letters x show as the dashes and 38 letters, then an ellipsis and
    // "(62 bytes)". Control characters and bytes that are not UTF-8 show as \x and two hexadecimal
    // digits.
    std::string said;
  } cases[] = {
      {"krenot", "--colour", "unknown option '--colour'"},
      {"krenot", "-x", "unknown option '-x'"},
      {"krenot", "-", "unknown option '-'"},
      {"krenot", "-1", "unknown option '-1'"},
      {"krenot", "play", "unexpected argument 'play'"},
      {"krenot", "--seed", "--seed needs a value"},
      {"krenot", "--seed -1", "--seed takes a whole number from 0 to 999999999, not '-1'"},
      {"krenot", "--seed=1000000000",
       "--seed takes a whole number from 0 to 999999999, not '1000000000'"},
      {"krenot", "--seed=", "--seed takes a whole number from 0 to 999999999, not ''"},
      {"krenot", "--seed 5x --colour", "--seed takes a whole number from 0 to 999999999, not '5x'"},
      {"krenot", "--colour --seed 5x", "unknown option '--colour'"},
      {"krenot", "--record", "--record needs a value"},
      {"krenot", "--record=", "--record needs a file name"},
      {"krenot", "--record ''", "--record needs a file name"},
      {"krenot", "--record= --force", "--record needs a file name"},
      {"krenot", "--seed= 5", "--seed takes a whole number from 0 to 999999999, not ''"},
      {"krenot", "--force", "--force goes with --record"},
      {"krenot", "--force=yes --record x", "'--force' takes no value"},
      {"krenot", "--help=yes", "'--help' takes no value"},
      {"krenot-replay", "--seed", "--seed needs a value"},
      {"krenot-replay", "--seed x1", "--seed takes a whole number from 0, not 'x1'"},
      {"krenot-replay", "--seed 1000000000",
       "--seed takes a whole number from 0, not '1000000000'"},
      {"krenot-replay", "--dir", "--dir needs a value"},
      {"krenot-replay", "--colour", "unknown option '--colour'"},
      {"krenot-replay", "--", "unknown option '--'"},
      {"krenot-replay", "-1", "unknown option '-1'"},
      {"krenot-replay", "a.txt b.txt", "only one script may be given"},
      {"krenot-replay", "- -", "only one script may be given"},
      {"krenot-replay", "a.txt b.txt --seed x", "only one script may be given"},
      {"krenot-debrief", "", "a script or --class DIR is needed"},
      {"krenot-debrief", "--colour x", "unknown option '--colour'"},
      {"krenot-debrief", "-", "unknown option '-'"},
      {"krenot-debrief", "--seed x a.txt",
       "--seed takes a whole number from 0 to 999999999, not 'x'"},
      {"krenot-debrief", "a.txt -o", "-o needs a value"},
      {"krenot-debrief", "--class", "--class needs a value"},
      {"krenot-debrief", "a.txt b.txt", "only one script may be given"},
      {"krenot-debrief", "--class /tmp a.txt",
       "--class takes the recordings of its folder, neither a script nor --seed"},
      {"krenot-debrief", "--seed 3 --class /tmp",
       "--class takes the recordings of its folder, neither a script nor --seed"},
      {"krenot-debrief", "--class /no/such/folder -o out", "'/no/such/folder' is not a folder"},
      {"krenot-debrief", "--class /tmp", "--class writes a folder of pages, which -o OUT names"},
      {"krenot-debrief", "--class /tmp -o out --force",
       "--force does not go with --class: OUT is new or holds an earlier class's pages"},
      {"krenot-debrief", "a.txt --jobs 2", "--jobs goes with --class"},
      {"krenot-debrief", "--class /tmp -o out --jobs 0",
       "--jobs takes a whole number from 1 to 256, not '0'"},
      {"krenot-debrief", "--class /tmp -o out --jobs=257",
       "--jobs takes a whole number from 1 to 256, not '257'"},
      {"krenot-debrief", "--class /tmp -o out --jobs 2x",
       "--jobs takes a whole number from 1 to 256, not '2x'"},
      {"krenot-debrief", "--class /tmp -o out --jobs 2 --jobs 2", "only one --jobs may be given"},
      {"krenot-debrief", "--class /tmp --exercise a.toml",
       "--class plays each recording's own exercise, not --exercise"},
      {"krenot-debrief", "--seed 3 --exercise a.toml a.txt",
       "--seed goes against the exercise's own seed"},
      {"krenot-debrief", "--colour --help", "unknown option '--colour'"},
      // Each option once: a second would be dropped without a word.
      {"krenot", "--seed 5 --seed 6", "only one --seed may be given"},
      {"krenot", "--seed=5 --seed 5", "only one --seed may be given"},
      {"krenot", "--record a --record=b", "only one --record may be given"},
      {"krenot", "--force --record a --force", "only one --force may be given"},
      {"krenot", "--seed x --seed 5", "--seed takes a whole number from 0 to 999999999, not 'x'"},
      {"krenot-replay", "--seed 7 --seed 5 a.txt", "only one --seed may be given"},
      {"krenot-replay", "--dir a --dir=b", "only one --dir may be given"},
      {"krenot-debrief", "a.txt -o a.html -o b.html", "only one -o may be given"},
      {"krenot-debrief", "a.txt -oa.html -o a.html", "only one -o may be given"},
      {"krenot-debrief", "--class a --class=b", "only one --class may be given"},
      {"krenot-debrief", "a.txt -o a.html --force --force", "only one --force may be given"},
      {"krenot-debrief", "a.txt --force", "--force goes with -o"},
      // A word is quoted short and printable.
      {"krenot-replay", "--" + std::string(60, 'x'),
       "unknown option '--" + std::string(38, 'x') + "'\xE2\x80\xA6 (62 bytes)"},
      {"krenot-replay", "--seed \"$(printf '1\\033[2J')\"",
       "--seed takes a whole number from 0, not '1\\x1B[2J'"},
      {"krenot-debrief", "--seed \"$(printf '\\377')\" a.txt",
       "--seed takes a whole number from 0 to 999999999, not '\\xFF'"},
      {"krenot", "\"$(printf '\\377play')\"", "unexpected argument '\\xFFplay'"},
      // A session resumed plays its own scenario and goes on in its own file, or from key N into a
      // new one; a name goes only into a new recording, on one line.
      {"krenot", "--resume", "--resume needs a value"},
      {"krenot", "--resume=", "--resume needs a file name"},
      {"krenot", "--resume a.txt --seed 5", "--resume plays the recording's own seed and exercise"},
      {"krenot", "--exercise e.toml --resume a.txt",
       "--resume plays the recording's own seed and exercise"},
      {"krenot", "--resume a.txt --record b.txt",
       "--resume goes on in its own file; --record NEW goes with --at N"},
      {"krenot", "--resume a.txt --force", "--force goes with --record"},
      {"krenot", "--at 3", "--at goes with --resume"},
      {"krenot", "--at 3 --record b.txt", "--at goes with --resume"},
      {"krenot", "--resume a.txt --at 3", "--at N goes on into a new recording: --record NEW"},
      {"krenot", "--resume a.txt --at 0 --record b.txt",
       "--at takes the number of a key from 1, not '0'"},
      {"krenot", "--resume a.txt --at x --record b.txt",
       "--at takes the number of a key from 1, not 'x'"},
      {"krenot", "--resume a.txt --at 123456789 --record b.txt",
       "--at takes the number of a key from 1, not '123456789'"},
      {"krenot", "--name Anna", "--name goes into a new recording: with --record"},
      {"krenot", "--resume a.txt --name Anna", "--name goes into a new recording: with --record"},
      {"krenot", "--record a.txt --name ''", "--name '' is empty"},
      {"krenot", "--record a.txt --name \"$(printf 'Anna\\nPetrova')\"",
       "--name 'Anna\\x0APetrova' holds a control character or a byte that is not UTF-8"},
      {"krenot", "--record a.txt --name \"$(printf 'Anna\\377')\"",
       "--name 'Anna\\xFF' holds a control character or a byte that is not UTF-8"},
      {"krenot", "--record a.txt --name " + std::string(61, 'x'),
       "--name '" + std::string(40, 'x') + "'\xE2\x80\xA6 (61 bytes) is longer than 60 characters"},
      {"krenot", "--resume a.txt --resume b.txt", "only one --resume may be given"},
  };
  for (const auto& c : cases) {
    const std::string path = PathOf(c.program);
    if (path.empty()) continue;  // the game is not built
    SCOPED_TRACE(c.program + " " + c.arguments);
    // Asked anew for each case, so the usage text is not copied into the table and a change to it
    // needs no change here.
    const ProcessRun usage = RunProcess(path + " --help");
    const ProcessRun run = RunProcess(path + " " + c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(FirstLine(run.errors), c.program + ": " + c.said);
    EXPECT_EQ(AfterFirstLine(run.errors), usage.output) << "the usage follows";
    EXPECT_EQ(run.output, "");
  }
}

TEST(CommandLines, AFolderInPlaceOfAScriptIsRefusedWithoutTheUsage) {
  TempFolder folder;
  const ProcessRun replay = RunProcess(std::string(KRENOT_REPLAY) + " " + folder.path());
  EXPECT_EQ(replay.status, 2);
  // The complete error text is compared, not its first line as in the table above, which shows
  // that the usage does not follow; the status is 2 all the same.
  EXPECT_EQ(replay.errors,
            "krenot-replay: '" + folder.path() + "' is a folder, not a key script\n");
  const ProcessRun debrief = RunProcess(std::string(KRENOT_DEBRIEF) + " " + folder.path());
  EXPECT_EQ(debrief.status, 2);
  // The debrief can take a folder, though by another option, so its message goes on to name
  // --class with the same path.
  EXPECT_EQ(debrief.errors, "krenot-debrief: '" + folder.path() +
                                "' is a folder, not a key script (--class '" + folder.path() +
                                "' takes the recordings in it)\n");
}

TEST(CommandLines, TheReplayTakesItsOptionsInEveryForm) {
  TempFolder folder;
  folder.Write("keys.txt", kScript);
  const std::string replay = std::string(KRENOT_REPLAY) + " ";
  const std::string keys = ShellQuoted(folder.File("keys.txt"));
  const std::string data = ShellQuoted(KRENOT_DATA_DIR);
  // The reference run: the forms below must print exactly the same bytes, which shows that the
  // seed, the data folder and the script were understood alike.
  const ProcessRun plain = RunProcess(replay + "--seed 5 " + keys);
  ASSERT_EQ(plain.status, 0) << plain.errors;
  // Proves that the script got as far as its state step. Without it, runs that print nothing would
  // compare equal and the rest of the test would show nothing.
  ASSERT_TRUE(Has(plain.output, "\"kind\":\"state\"")) << plain.output.substr(0, 200);
  // The options stand before or after the script, with a blank or an equals sign; naming the
  // build's data folder must change nothing, and 000005 is read as 5 in spite of its zeros.
  for (const std::string& arguments : {
           "--seed=5 " + keys,
           keys + " --seed 5",
           "--seed 5 --dir " + data + " " + keys,
           "--dir=" + data + " --seed=5 " + keys,
           "--seed 000005 " + keys,
       }) {
    SCOPED_TRACE(arguments);
    const ProcessRun run = RunProcess(replay + arguments);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, plain.output);
    EXPECT_EQ(run.errors, "");
  }
  // The script from standard input, without a name or as '-'.
  for (const char* input : {"", "- "}) {
    // RunProcess adds its own "< /dev/null" at the end of the command line. Inside the braces the
    // redirection from the keys file belongs to the program itself and wins; without them the
    // later redirection would replace it and the script would be empty. The shell needs the blank
    // after the opening brace and the semicolon before the closing one.
    const ProcessRun run = RunProcess("{ " + replay + "--seed 5 " + input + "< " + keys + "; }");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, plain.output) << "'" << input << "'";
  }
}

TEST(CommandLines, ASeedIsTakenModulo32768) {
  TempFolder folder;
  folder.Write("keys.txt", kScript);
  const std::string replay = std::string(KRENOT_REPLAY) + " ";
  const std::string keys = ShellQuoted(folder.File("keys.txt"));
  // A seed and the smaller one it must equal: 32768 wraps to 0, 32773 to 5, and 999999999, the
  // largest the command line takes, to 18943.
  const struct {
    int seed;
    int same;
  } cases[] = {{32768, 0}, {32768 + 5, 5}, {999999999, 999999999 % 32768}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    const ProcessRun big = RunProcess(replay + "--seed " + std::to_string(c.seed) + " " + keys);
    const ProcessRun small = RunProcess(replay + "--seed " + std::to_string(c.same) + " " + keys);
    // Checked first, as two runs that fail alike could also have equal output.
    ASSERT_EQ(big.status, 0) << big.errors;
    EXPECT_EQ(big.output, small.output);
  }
  // The counterpart: seeds 1 and 0 must differ, otherwise the equal outputs above would say
  // nothing about the seed.
  const ProcessRun other = RunProcess(replay + "--seed 1 " + keys);
  EXPECT_NE(other.output, RunProcess(replay + "--seed 0 " + keys).output);
}

TEST(CommandLines, TheDebriefTakesItsOptionsInEveryForm) {
  TempFolder folder;
  // The recording names its own seed in the first line, so the debrief needs no --seed. The keys
  // go past start-up to the main menu and press End there.
  folder.Write("anna.txt", "# seed 3\n" + kStartUpKeys + "End\n");
  const std::string debrief = std::string(KRENOT_DEBRIEF) + " ";
  const std::string anna = ShellQuoted(folder.File("anna.txt"));
  const ProcessRun plain = RunProcess(debrief + anna);
  ASSERT_EQ(plain.status, 0) << plain.errors;
  for (const std::string& arguments : {
           anna + " -o " + ShellQuoted(folder.File("a.html")),
           "-o " + ShellQuoted(folder.File("b.html")) + " " + anna,
           "--seed=3 " + anna + " -o " + ShellQuoted(folder.File("d.html")),
       }) {
    SCOPED_TRACE(arguments);
    const ProcessRun run = RunProcess(debrief + arguments);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "");
  }
  for (const char* page : {"a.html", "b.html"}) EXPECT_EQ(folder.Read(page), plain.output) << page;
  // The page says where the seed came from: from the command line in both forms.
  const ProcessRun twoWords = RunProcess(debrief + "--seed 3 " + anna);
  EXPECT_EQ(twoWords.output, folder.Read("d.html"));
  // The seed is 3 both times, yet the pages differ, because one seed came from the recording and
  // the other from the command line.
  EXPECT_NE(twoWords.output, plain.output);
  // Here -o has its value attached without a blank, and --class and --jobs use the equals sign.
  // The pages go into a subfolder of the class folder itself, which besides the recording holds
  // the pages written above.
  const ProcessRun byClass = RunProcess(debrief + "--class=" + ShellQuoted(folder.path()) + " -o" +
                                        ShellQuoted(folder.path() + "/pages") + " --jobs=2");
  EXPECT_EQ(byClass.status, 0) << byClass.errors;
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/pages/index.html"));
}

#ifdef KRENOT_GAME

// Past its command line the game needs a terminal, which the tests' standard input is not: that
// message alone, without the usage, tells that the line was accepted.
TEST(CommandLines, TheGameTakesItsOptionsInEveryForm) {
  TempFolder folder;
  // Not a recording, just contents that can be recognised: at the end of the test they show
  // whether --force touched the file.
  folder.Write("old.txt", "a trainee's session");
  const std::string old = ShellQuoted(folder.File("old.txt"));
  const std::string fresh = ShellQuoted(folder.File("new.txt"));
  for (const std::string& arguments : {
           std::string(""),
           std::string("--seed 0"),
           std::string("--seed=999999999"),
           "--record " + fresh,
           "--record=" + fresh + " --seed 17",
           "--force --record " + old,
           "--record " + old + " --force --seed=3",
       }) {
    SCOPED_TRACE(arguments);
    const ProcessRun run = RunProcess(std::string(KRENOT_GAME) + " " + arguments);
    // Status 2 is also that of a usage error, so the status alone does not tell the two apart; the
    // next two checks on the message do.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run.errors, "terminal")) << run.errors;
    EXPECT_FALSE(Has(run.errors, "usage:")) << run.errors;
  }
  // Two of the runs name this file with --force. They end for lack of a terminal, and that must
  // happen before the old file is emptied or replaced.
  EXPECT_EQ(folder.Read("old.txt"), "a trainee's session");
}

#endif
