// The build installed as users install it, under a prefix of its own, and run from elsewhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace {

// Binary mode keeps the bytes as they are for comparing. A file that cannot be opened gives an
// empty string, not an error.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The test for a folder comes first because is_empty throws on a path that does not exist; this
// way a vanished folder simply gives false.
bool IsEmptyFolder(const std::string& path) {
  return std::filesystem::is_directory(path) && std::filesystem::is_empty(path);
}

// Installs the build anew for each test under a temporary prefix, so that a test may remove an
// installed file without harm to the others. The programs run in elsewhere_ with HOME at home_;
// scripts and pages go to scripts_, so that anything found in the first two was put there by a
// program.
class InstalledGame : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test's body from running, so no test goes on with an
    // empty prefix or an install that failed.
    ASSERT_FALSE(prefix_.path().empty());
    ASSERT_FALSE(elsewhere_.path().empty());
    const ProcessRun install =
        RunProcess(std::string(KRENOT_CMAKE) + " --install " + ShellQuoted(KRENOT_BINARY_DIR) +
                   " --prefix " + ShellQuoted(prefix_.path()));
    ASSERT_EQ(install.status, 0) << install.output << install.errors;
    // The programs name the folders they searched by their real paths.
    root_ = std::filesystem::canonical(prefix_.path()).string();
  }

  // Runs an installed program from another folder, with a fresh HOME.
  ProcessRun Run(const std::string& program, const std::string& arguments) {
    // The && keeps the program from starting in the wrong folder when cd fails, and HOME is set
    // for this one command only. The arguments are passed on as they stand, so callers quote their
    // paths.
    return RunProcess("cd " + ShellQuoted(elsewhere_.path()) +
                      " && HOME=" + ShellQuoted(home_.path()) + " " +
                      ShellQuoted(root_ + "/bin/" + program) + " " + arguments);
  }
  // The replay tool, the script as a file.
  ProcessRun Replay(const std::string& script) {
    scripts_.Write("keys.txt", script);
    return Run("krenot-replay", ShellQuoted(scripts_.File("keys.txt")));
  }

  TempFolder prefix_;
  TempFolder elsewhere_;
  TempFolder home_;
  TempFolder scripts_;
  // Set at the end of SetUp. Expected messages are built from it and compared letter for letter,
  // so prefix_.path() will not do there if it leads through a symbolic link.
  std::string root_;
};

TEST_F(InstalledGame, ReachesTheMainMenuFromAnotherFolderAndWritesNothing) {
  const ProcessRun run = Replay(kStartUpKeys);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find(" Что Вы намерены сделать сейчас ?"), std::string::npos)
      << run.output.substr(0, 400);
  EXPECT_TRUE(IsEmptyFolder(elsewhere_.path())) << "the current folder is left as it was";
  EXPECT_TRUE(IsEmptyFolder(home_.path())) << "nothing is kept in HOME";
}

TEST_F(InstalledGame, LooksForItsDataBesideItselfAndNeverInTheBuildTree) {
  // Only the installed copy is taken away, so a program that fell back on another one would end
  // with 0. Comparing the whole message also fixes which folders are searched and in which order.
  std::filesystem::remove(root_ + "/share/krenot/ii1.tmp");
  const ProcessRun run = Replay(kStartUpKeys);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "krenot-replay: data file \"ii1.tmp\" not found (searched: " + root_ +
                            "/bin, " + root_ + "/share/krenot)\n");
  EXPECT_EQ(run.output, "") << "not a screen before it";
}

// The report's background is first needed at the end of a day; the tools ask for every data file
// before they replay anything, once for a whole class, and write no page.
TEST_F(InstalledGame, TheToolsSayAtOnceThatADataFileIsMissing) {
  std::filesystem::remove(root_ + "/share/krenot/fone.tmp");
  std::filesystem::create_directory(scripts_.File("class"));
  for (const char* name : {"anna.txt", "boris.txt"})
    scripts_.Write(std::string("class/") + name, "# seed 3\n" + kStartUpKeys + "Esc End\n");
  const std::string problem = "data file \"fone.tmp\" not found (searched: " + root_ + "/bin, " +
                              root_ + "/share/krenot)\n";
  const std::string page = scripts_.File("page.html");
  const struct {
    const char* program;
    std::string arguments;
  } cases[] = {
      {"krenot-replay", ShellQuoted(scripts_.File("class/anna.txt"))},
      {"krenot-debrief", ShellQuoted(scripts_.File("class/anna.txt")) + " -o " + ShellQuoted(page)},
      {"krenot-debrief",
       "--class " + ShellQuoted(scripts_.File("class")) + " -o " + ShellQuoted(page)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProcessRun run = Run(c.program, c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, std::string(c.program) + ": " + problem);
    EXPECT_EQ(run.output, "");
    // Both debrief cases name the same page, so it must be absent after each of them; the replay
    // case is given no page at all.
    EXPECT_FALSE(std::filesystem::exists(page));
  }
}

TEST_F(InstalledGame, HasTheGameItsToolsAndItsManualPage) {
  for (const char* file :
       {"bin/krenot-replay", "bin/krenot-debrief", "bin/krenot-exercise", "share/man/man6/krenot.6",
        "share/man/man5/krenot-exercise.5", "share/krenot/Karta.Col", "share/krenot/ii1.tmp",
        "share/krenot/ii2.tmp", "share/krenot/ii3.tmp", "share/krenot/fone.tmp"})
    EXPECT_TRUE(std::filesystem::is_regular_file(root_ + "/" + file)) << file;
  EXPECT_EQ(Run("krenot-debrief", "--help").status, 0);
  EXPECT_EQ(Run("krenot-exercise", "new --seed 3 --days 1").status, 0);
#ifdef KRENOT_GAME
  EXPECT_TRUE(std::filesystem::is_regular_file(root_ + "/bin/krenot"));
  // Started directly and not through Run, so with the current folder and HOME of the test itself.
  EXPECT_EQ(RunProcess(ShellQuoted(root_ + "/bin/krenot") + " --help").status, 0);
#endif
  // The page names both programs and the replay tool's whole interface.
  const std::string page = Contents(root_ + "/share/man/man6/krenot.6");
  // In a manual page's source a minus sign is written \-, so --seed stands there as \-\-seed, and
  // the C++ literal doubles each backslash.
  for (const char* text : {".TH KRENOT 6", "krenot-replay", "\\-\\-seed", "\\-\\-dir", "SCRIPT",
                           "EXIT STATUS", "share/krenot", "modulo 32768"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  const std::string format = Contents(root_ + "/share/man/man5/krenot-exercise.5");
  for (const char* text : {".TH KRENOT-EXERCISE 5", "[[accident]]", "THE DAYS OF AN EXERCISE",
                           "actionsSeed", "krenot (6)"})
    EXPECT_NE(format.find(text), std::string::npos) << text;
}

// Every exercise of the source tree, installed as it stands, plays there with its solution.
TEST_F(InstalledGame, HasTheShippedExercisesBesideItsData) {
  const std::filesystem::path source = std::filesystem::path(KRENOT_SOURCE_DIR) / "exercises";
  // The loop passes when it finds nothing to compare; the count, checked after it, makes an
  // emptied source folder fail.
  int shipped = 0;
  for (const auto& entry : std::filesystem::directory_iterator(source)) {
    if (entry.path().extension() != ".toml") continue;
    ++shipped;
    const std::string installed =
        root_ + "/share/krenot/exercises/" + entry.path().filename().string();
    SCOPED_TRACE(installed);
    // This has to stop the test before the contents are compared, because Contents gives an empty
    // string for a missing file and would hide the real cause.
    ASSERT_TRUE(std::filesystem::is_regular_file(installed));
    EXPECT_EQ(Contents(installed), Contents(entry.path().string()));
  }
  EXPECT_GE(shipped, 3);
  const std::string exercise = root_ + "/share/krenot/exercises/hidden-accident.toml";
  // The solution is taken from the source tree; only the exercise and the program are the
  // installed ones.
  const std::string solution =
      std::string(KRENOT_SOURCE_DIR) + "/tests/exercise/solutions/hidden-accident.good.keys";
  const ProcessRun run =
      Run("krenot-replay", "--exercise " + ShellQuoted(exercise) + " " + ShellQuoted(solution));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("2 Июня"), std::string::npos) << "the day was played to its end";
}

}  // namespace
