/*
 * Plays parsed key scripts and checks the order in which keys and hooks come. ReadKey runs the
 * hook for each snap or state step it passes on the way to the next key, and throws ScriptEnded
 * when no key is left. Repeats stay single steps with a count, which the tests try with very large
 * counts and with zero.
 */
#include "platform/scripted_terminal.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(ScriptedTerminal, RunsHooksBeforeTheNextKeyAndEndsWhenKeysRunOut) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("snap a state", steps, error));
  ScriptedTerminal terminal(steps);
  std::vector<ScriptStep::Kind> seen;
  terminal.SetHook([&](ScriptStep::Kind k) { seen.push_back(k); });
  EXPECT_EQ(terminal.ReadKey(), (KeyPress{'a', false}));
  // The state step after 'a' has not run yet; it runs in the next call, before that call throws,
  // which makes two.
  EXPECT_EQ(seen, std::vector<ScriptStep::Kind>{ScriptStep::Kind::Snap});
  EXPECT_THROW(terminal.ReadKey(), ScriptEnded);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(ScriptedTerminal, ALongRepeatIsPlayedFromTheStepsAsWritten) {
  // Nine million keys from 130 bytes: the terminal holds the ten steps, never the keys.
  std::string script;
  for (int k = 0; k < 9; ++k) script += "Space*999999\n";
  script += "snap Enter\n";
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseKeyScript(script, steps, error)) << error;
  // Nine repeats, the snap and Enter.
  ASSERT_EQ(steps.size(), 11u);
  ScriptedTerminal terminal(steps);
  int snaps = 0;
  terminal.SetHook([&snaps](ScriptStep::Kind kind) { snaps += kind == ScriptStep::Kind::Snap; });
  // 9 * 999999 + 1 = 8999992 keys.
  EXPECT_EQ(terminal.KeysLeft(), 9u * 999999 + 1);
  std::size_t mostHeld = terminal.StepsHeld();
  // The steps held are looked at before every read, so a repeat unrolled at any point would push
  // the peak above 11.
  for (int k = 0; k < 9 * 999999; ++k) {
    mostHeld = std::max(mostHeld, terminal.StepsHeld());
    ASSERT_EQ(terminal.ReadKey(), (KeyPress{kKeySpace, false})) << k;
  }
  EXPECT_EQ(mostHeld, 11u);
  EXPECT_EQ(terminal.KeysLeft(), 1u);
  EXPECT_EQ(snaps, 0);
  EXPECT_EQ(terminal.ReadKey(), (KeyPress{kKeyEnter, false}));
  EXPECT_EQ(snaps, 1) << "the snap before Enter ran when the game waited for Enter";
  EXPECT_EQ(terminal.StepsHeld(), 0u);
  EXPECT_THROW(terminal.ReadKey(), ScriptEnded);
}

TEST(ScriptedTerminal, ARepeatOfNoneGivesNoKeyButTheStepsAroundItRun) {
  ScriptedTerminal terminal;
  terminal.Add({ScriptStep::Kind::Key, {'a', false}, 0});
  terminal.Add({ScriptStep::Kind::State, {}});
  terminal.Add({ScriptStep::Kind::Key, {'b', false}, 2});
  std::vector<ScriptStep::Kind> seen;
  terminal.SetHook([&](ScriptStep::Kind k) { seen.push_back(k); });
  // The 'a' with a count of 0 adds nothing, so only the two 'b' keys are left.
  EXPECT_EQ(terminal.KeysLeft(), 2u);
  EXPECT_EQ(terminal.ReadKey(), (KeyPress{'b', false}));
  EXPECT_EQ(seen, std::vector<ScriptStep::Kind>{ScriptStep::Kind::State});
  EXPECT_EQ(terminal.ReadKey(), (KeyPress{'b', false}));
  EXPECT_THROW(terminal.ReadKey(), ScriptEnded);
}
