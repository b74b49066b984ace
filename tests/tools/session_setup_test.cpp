// What the programs set up before a session (program/session_setup.h).
#include "program/session_setup.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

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
  const std::string bytes("Space\0Esc\r\n\xff", 12);
  folder.Write("keys.txt", bytes);
  EXPECT_EQ(ReadScript(folder.File("keys.txt")), bytes);
  EXPECT_EQ(ReadScript(folder.File("none.txt")), std::nullopt);
  EXPECT_EQ(ReadScript(folder.path()), std::nullopt) << "a folder opens but cannot be read";
}

TEST(SessionSetup, ToolsSearchTheGamesFoldersButTheCurrentOne) {
  const std::vector<std::string> game = GameDataFolders();
  const std::vector<std::string> tool = ToolDataFolders();
  ASSERT_FALSE(game.empty());
  EXPECT_EQ(game.front(), ".");
  EXPECT_EQ(std::vector<std::string>(game.begin() + 1, game.end()), tool);
}
