#include "frame/play_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/screen_image.h"
#include "platform/data_files.h"
#include "platform/fatal.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace {

// A terminal on which the trainee asks to leave while the game cannot be shown.
class LeavingTerminal : public ScriptedTerminal {
 public:
  explicit LeavingTerminal(int status) : status_(status) {}
  KeyPress ReadKey() override { LeaveAtOnce(status_); }

 private:
  int status_;
};

void AddKeys(ScriptedTerminal& terminal, const std::string& script) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(script, steps, error)) << error;
  for (const ScriptStep& step : steps) terminal.Add(step);
}

GameOptions Seed(int seed) {
  GameOptions options;
  options.seed = seed;
  return options;
}

}  // namespace

TEST(PlaySession, EachWayTheGameEndsIsOneResult) {
  const TempFolder empty;
  const struct {
    const char* name;
    std::string keys;
    bool dataFound;
    int leaveStatus;  // a terminal that leaves at once with it, or -1
    SessionResult::Ending ending;
    int status;
    const char* message;  // a part of it; empty for none
  } cases[] = {
      {"End", kStartUpKeys + "Esc End", true, -1, SessionResult::Ending::kEnd, 0, ""},
      {"the keys run out", kStartUpKeys + "Esc", true, -1, SessionResult::Ending::kScriptEnded, 0,
       ""},
      {"a data file is missing", kStartUpKeys, false, -1, SessionResult::Ending::kFatal, 1,
       "not found"},
      {"left at once", "", true, 3, SessionResult::Ending::kFatal, 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    if (!c.dataFound) SetDataDirectories({empty.path()});
    std::unique_ptr<ScriptedTerminal> terminal;
    if (c.leaveStatus >= 0) {
      terminal = std::make_unique<LeavingTerminal>(c.leaveStatus);
    } else {
      terminal = std::make_unique<ScriptedTerminal>();
      AddKeys(*terminal, c.keys);
    }
    const SessionResult result = PlaySession(*terminal, Seed(5));
    EXPECT_EQ(result.ending, c.ending);
    EXPECT_EQ(result.status, c.status);
    if (*c.message == '\0') {
      EXPECT_EQ(result.message, "");
    } else {
      EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
    EXPECT_EQ(AttachedTerminal(), &h.terminal()) << "the terminal attached before is back";
  }
}

TEST(PlaySession, WithNothingAttachedBeforeNothingIsAttachedAfter) {
  SetDataDirectories({KRENOT_DATA_DIR});
  AttachTerminal(nullptr);
  ScriptedTerminal terminal;
  AddKeys(terminal, kStartUpKeys + "Esc End");
  EXPECT_EQ(PlaySession(terminal, Seed(0)).ending, SessionResult::Ending::kEnd);
  EXPECT_EQ(AttachedTerminal(), nullptr);
}

// Every data file is read before the first screen: one that is missing or short ends the session
// with nothing presented and no key read, whichever of the five it is and however late the game
// would first show it (the report's background only at the end of a day).
TEST(PlaySession, ABadDataFileEndsItBeforeAnythingIsPresented) {
  for (const char* bad : kScreenImageFiles) {
    for (const bool missing : {true, false}) {
      SCOPED_TRACE(std::string(bad) + (missing ? " missing" : " short"));
      const TempFolder data;
      for (const char* image : kScreenImageFiles) {
        if (missing && std::string(image) == bad) continue;
        data.Copy(std::string(KRENOT_DATA_DIR) + "/" + image, image);
      }
      if (!missing) std::filesystem::resize_file(data.File(bad), kScreenImageBytes - 1);
      Harness h;
      SetDataDirectories({data.path()});
      ScriptedTerminal terminal;
      AddKeys(terminal, kStartUpKeys + "Esc End");
      const std::size_t keys = terminal.KeysLeft();

      const SessionResult result = PlaySession(terminal, Seed(5));

      EXPECT_EQ(result.ending, SessionResult::Ending::kFatal);
      EXPECT_EQ(result.status, 1);
      const std::string problem =
          missing
              ? std::string("data file \"") + bad + "\" not found (searched: " + data.path() + ")"
              : "data file " + data.File(bad) + " is 4003 bytes, shorter than one 4004-byte " +
                    "screen record";
      EXPECT_EQ(result.message, problem);
      EXPECT_EQ(terminal.Presents(), 0);
      EXPECT_EQ(terminal.KeysLeft(), keys);
    }
  }
}
