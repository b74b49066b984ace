// krenot --resume refuses, before it takes the terminal and with the file as it was, a session it
// cannot go on with: one line on standard error and status 2.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

#ifdef KRENOT_GAME

namespace {

// Start-up, then Esc and End on the main menu: a session left with End.
const std::string kLeft = "# seed 5\nSpace\nSpace\nSpace\nEsc\nEsc\nEnd\n";

}  // namespace

TEST(KrenotResume, ASessionThatCannotGoOnIsRefusedInOneLineWithTheFileAsItWas) {
  TempFolder folder;
  const std::string file = folder.File("r.txt");
  std::filesystem::create_directory(folder.File("folder"));
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string text;       // of r.txt
    std::string arguments;  // after krenot
    std::string said;       // after "krenot: "
  };
  const std::string resume = "--resume " + ShellQuoted(file);
  const std::string quoted = "'" + file + "'";
  const std::string again = " --record " + ShellQuoted(folder.File("new.txt"));
  const Case cases[] = {
      {"left with End", kLeft + "# ended: end\n", resume,
       quoted + " ended with End: there is nothing to resume"},
      {"its last key End", kLeft, resume, quoted + " ends with End: there is nothing to resume"},
      {"keys after End", kLeft + "Space\nEnter # t=5\n", resume,
       "key 6 of " + quoted + " ends the game with 2 keys still to play"},
      {"keys before N end the game", kLeft + "Space\nEnter\n", resume + " --at 8" + again,
       "key 6 of " + quoted + " ends the game with 1 key still to play"},
      {"N past the keys", "# seed 5\nSpace\nSpace\n", resume + " --at 3" + again,
       quoted + " holds 2 keys; --at takes 1 to 2"},
      {"no keys to start from", "# seed 5\n# ended: signal 15\n", resume + " --at 1" + again,
       quoted + " holds no key to start from"},
      {"no recording", "Space Space\n", resume,
       quoted + " is not a recording: its first line is not \"# seed N\""},
      {"a bad token", "# seed 5\nSpace\nSpase # t=5\n", resume,
       quoted + " is a damaged recording: unknown token 'Spase' on line 3"},
      {"a bad seed line", "# seed x\nSpace\n", resume + " --at 1" + again,
       quoted +
           " is a damaged recording: the seed line '# seed x' names no seed from 0 to 999999999 "
           "on line 1"},
      {"another exercise's seed",
       "# seed 5\n# exercise: title = \"x\"\n# exercise: seed = 6\nSpace\n", resume,
       quoted + " names seed 5, its exercise seed 6"},
      {"into itself", "# seed 5\nSpace\n# ended: end\n",
       resume + " --at 1 --force --record " + ShellQuoted(file),
       "--record NEW is to be another file than " + quoted},
      {"a folder", "", "--resume " + ShellQuoted(folder.File("folder")),
       "'" + folder.File("folder") + "' is a folder, not a recording"},
      {"a FIFO", "", "--resume " + ShellQuoted(folder.File("fifo")),
       "'" + folder.File("fifo") + "' is not a regular file, so no recording"},
      {"no file", "", "--resume " + ShellQuoted(folder.File("none.txt")),
       "cannot read '" + folder.File("none.txt") + "': No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("r.txt", c.text);
    // Standard input is no terminal: a refusal must come before the game would find that out.
    const ProcessRun run = RunProcess(std::string(KRENOT_GAME) + " " + c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "krenot: " + c.said + "\n");
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(folder.Read("r.txt"), c.text);
    EXPECT_FALSE(std::filesystem::exists(folder.File("new.txt")));
  }
}

// Past its checks, a session that would go on finds no terminal here; nothing is written.
TEST(KrenotResume, WithoutATerminalASessionThatCouldGoOnIsLeftAsItWas) {
  TempFolder folder;
  const std::string text = "# seed 5\nSpace # t=10\nSpace # t=20\n# ended: signal 15\n";
  folder.Write("r.txt", text);
  for (const std::string& more : {std::string(), " --at 2 --record " + folder.File("new.txt")}) {
    SCOPED_TRACE(more);
    const ProcessRun run =
        RunProcess(std::string(KRENOT_GAME) + " --resume " + folder.File("r.txt") + more);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "krenot: needs a terminal on standard input and output\n");
    EXPECT_EQ(folder.Read("r.txt"), text);
    EXPECT_FALSE(std::filesystem::exists(folder.File("new.txt")));
  }
}

#endif
