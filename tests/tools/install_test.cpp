// The build installed as users install it, under a prefix of its own, and run from elsewhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsEmptyFolder(const std::string& path) {
  return std::filesystem::is_directory(path) && std::filesystem::is_empty(path);
}

class InstalledGame : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(prefix_.path().empty());
    ASSERT_FALSE(elsewhere_.path().empty());
    const ProcessRun install =
        RunProcess(std::string(KRENOT_CMAKE) + " --install " + ShellQuoted(KRENOT_BINARY_DIR) +
                   " --prefix " + ShellQuoted(prefix_.path()));
    ASSERT_EQ(install.status, 0) << install.output << install.errors;
    // The programs name the folders they searched by their real paths.
    root_ = std::filesystem::canonical(prefix_.path()).string();
  }

  // Runs the installed replay tool from another folder, with a fresh HOME, the script as a file.
  ProcessRun Replay(const std::string& script) {
    scripts_.Write("keys.txt", script);
    return RunProcess(
        "cd " + ShellQuoted(elsewhere_.path()) + " && HOME=" + ShellQuoted(home_.path()) + " " +
        ShellQuoted(root_ + "/bin/krenot-replay") + " " + ShellQuoted(scripts_.File("keys.txt")));
  }

  TempFolder prefix_;
  TempFolder elsewhere_;
  TempFolder home_;
  TempFolder scripts_;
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
  std::filesystem::remove(root_ + "/share/krenot/ii1.tmp");
  const ProcessRun run = Replay(kStartUpKeys);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "krenot-replay: data file \"ii1.tmp\" not found (searched: " + root_ +
                            "/bin, " + root_ + "/share/krenot)\n");
}

TEST_F(InstalledGame, HasTheGameAndItsManualPage) {
  for (const char* file : {"bin/krenot-replay", "share/man/man6/krenot.6", "share/krenot/Karta.Col",
                           "share/krenot/ii1.tmp", "share/krenot/ii2.tmp", "share/krenot/ii3.tmp",
                           "share/krenot/fone.tmp"})
    EXPECT_TRUE(std::filesystem::is_regular_file(root_ + "/" + file)) << file;
#ifdef KRENOT_GAME
  EXPECT_TRUE(std::filesystem::is_regular_file(root_ + "/bin/krenot"));
  EXPECT_EQ(RunProcess(ShellQuoted(root_ + "/bin/krenot") + " --help").status, 0);
#endif
  // The page names both programs and the replay tool's whole interface.
  const std::string page = Contents(root_ + "/share/man/man6/krenot.6");
  for (const char* text : {".TH KRENOT 6", "krenot-replay", "\\-\\-seed", "\\-\\-dir", "SCRIPT",
                           "EXIT STATUS", "share/krenot", "modulo 32768"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
}

}  // namespace
