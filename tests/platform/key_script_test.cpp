#include <gtest/gtest.h>

#include "platform/scripted_terminal.h"

namespace {

std::vector<KeyPress> Keys(const std::vector<ScriptStep>& steps) {
  std::vector<KeyPress> keys;
  for (const ScriptStep& s : steps)
    if (s.kind == ScriptStep::Kind::Key) keys.push_back(s.key);
  return keys;
}

}  // namespace

TEST(KeyScript, NamedKeysCharactersStringsAndRepeats) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(
      ParseKeyScript("Enter Esc Bksp Tab Space # a comment Up\n"
                     "Up Down Left Right Home End PgUp PgDn Del Ins\n"
                     "+ - 7 O \"a b\" Down*3 x*2 **2 snap state",
                     steps, error))
      << error;
  const std::vector<KeyPress> expected = {
      {13, false},  {27, false},  {8, false},   {9, false},   {32, false},  {72, true},
      {80, true},   {75, true},   {77, true},   {71, true},   {79, true},   {73, true},
      {81, true},   {83, true},   {82, true},   {'+', false}, {'-', false}, {'7', false},
      {'O', false}, {'a', false}, {' ', false}, {'b', false}, {80, true},   {80, true},
      {80, true},   {'x', false}, {'x', false}, {'*', false}, {'*', false}};
  EXPECT_EQ(Keys(steps), expected);
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps[steps.size() - 2].kind, ScriptStep::Kind::Snap);
  EXPECT_EQ(steps.back().kind, ScriptStep::Kind::State);
}

TEST(KeyScript, AnUnknownTokenIsNamedWithItsLine) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"Enter\n\nEnterr", "unknown token 'Enterr' on line 3"},
      {"Down*x", "unknown token 'Down*x' on line 1"},
      {"Snap", "unknown token 'Snap' on line 1"},
      {"Enter \"open\nEnter", "unterminated string on line 1"},
      {"é", "unknown token 'é' on line 1"},
  };
  for (const auto& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.script, steps, error)) << c.script;
    EXPECT_EQ(error, c.message);
  }
}

TEST(ScriptedTerminal, RunsHooksBeforeTheNextKeyAndEndsWhenKeysRunOut) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("snap a state", steps, error));
  ScriptedTerminal terminal(steps);
  std::vector<ScriptStep::Kind> seen;
  terminal.SetHook([&](ScriptStep::Kind k) { seen.push_back(k); });
  EXPECT_EQ(terminal.ReadKey(), (KeyPress{'a', false}));
  EXPECT_EQ(seen, std::vector<ScriptStep::Kind>{ScriptStep::Kind::Snap});
  EXPECT_THROW(terminal.ReadKey(), ScriptEnded);
  EXPECT_EQ(seen.size(), 2u);
}
