// What the programs set up before a session (program/session_setup.h).
#include "program/session_setup.h"

#include <gtest/gtest.h>

#include "platform/key_script.h"
#include "tests/support/temp_folder.h"

// An option of 0 still counts as given: with "# seed 3" in the script it yields seed 0 from
// kOption, not 3. The rows that end in 0 would pass on the seed alone, so the source is checked
// beside it.
TEST(SessionSetup, TheSeedIsTheOptionElseTheRecordingsElseZero) {
  const struct {
    std::optional<std::int32_t> option;
    const char* script;
    std::int32_t seed;
    SeedSource source;
  } cases[] = {
      {17, "# seed 3\nEnd\n", 17, SeedSource::kOption},
      {0, "# seed 3\nEnd\n", 0, SeedSource::kOption},
      {std::nullopt, "# seed 3\nEnd\n", 3, SeedSource::kRecording},
      {std::nullopt, "# seed 999999999\n", 999999999, SeedSource::kRecording},
      {std::nullopt, "End # seed 3\n", 0, SeedSource::kDefault},
      {std::nullopt, "", 0, SeedSource::kDefault},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const ChosenSeed chosen = ChooseSeed(c.option, c.script);
    EXPECT_EQ(chosen.seed, c.seed);
    EXPECT_EQ(chosen.source, c.source);
  }
}

TEST(SessionSetup, AScriptIsReadWholeOrNotAtAll) {
  TempFolder folder;
  // The length is given because the literal holds a zero byte, at which a plain C string would
  // stop after Space. The count is 5 for Space, 1 for the zero, 3 for Esc, then CR, LF and 0xff,
  // 12 in all.
  const std::string bytes("Space\0Esc\r\n\xff", 12);
  folder.Write("keys.txt", bytes);
  const ScriptFile keys = ReadScript(folder.File("keys.txt"));
  EXPECT_EQ(keys.problem, ScriptFile::Problem::kNone);
  EXPECT_EQ(keys.text, bytes);
  // At the limit a script is read; one byte more is refused, and so is a device without end.
  folder.Write("full.txt", std::string(kMaxScriptBytes, ' '));
  EXPECT_EQ(ReadScript(folder.File("full.txt")).text.size(), kMaxScriptBytes);
  folder.Write("over.txt", std::string(kMaxScriptBytes + 1, ' '));
  const std::string none = folder.File("none.txt");
  // The limit stands here as a number, 64 * 1024 * 1024 = 67108864, while the files are sized from
  // kMaxScriptBytes, so both must change together. /proc/self/mem fails at its first read rather
  // than on opening, which none.txt does not cover.
  const struct {
    std::string path;
    ScriptFile::Problem problem;
    std::string said;
  } cases[] = {
      {none, ScriptFile::Problem::kUnreadable,
       "cannot read '" + none + "': No such file or directory"},
      {folder.path(), ScriptFile::Problem::kFolder,
       "'" + folder.path() + "' is a folder, not a key script"},
      {"/proc/self/mem", ScriptFile::Problem::kUnreadable,
       "cannot read '/proc/self/mem': Input/output error"},
      {folder.File("over.txt"), ScriptFile::Problem::kTooLarge,
       "'" + folder.File("over.txt") + "' passes the limit of 67108864 bytes of a script"},
      {"/dev/zero", ScriptFile::Problem::kTooLarge,
       "'/dev/zero' passes the limit of 67108864 bytes of a script"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const ScriptFile file = ReadScript(c.path);
    EXPECT_EQ(file.problem, c.problem);
    EXPECT_EQ(file.text, "") << "nothing of a refused file is kept";
    EXPECT_EQ(ReadProblemText(file, c.path), c.said);
  }
}

TEST(SessionSetup, ToolsSearchTheGamesFoldersButTheCurrentOne) {
  const std::vector<std::string> game = GameDataFolders();
  const std::vector<std::string> tool = ToolDataFolders();
  // This must stop the test, since front() and begin() + 1 are undefined on an empty vector.
  ASSERT_FALSE(game.empty());
  EXPECT_EQ(game.front(), ".");
  EXPECT_EQ(std::vector<std::string>(game.begin() + 1, game.end()), tool);
}
