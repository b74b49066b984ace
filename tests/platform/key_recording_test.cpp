/*
 * Checks that recorded keys and the seed survive being written as script text and read back. Keys
 * go through KeyScriptToken into text and return through ParseKeyScript as steps; the seed goes
 * into a first line of its own, which RecordedSeed reads. The remaining cases pin down the
 * spelling of tokens and the limits on numbers.
 */
#include "platform/key_recording.h"

#include <gtest/gtest.h>

#include "platform/scripted_terminal.h"

TEST(KeyRecording, EveryKeyReadsBackAsItself) {
  std::string script = RecordingSeedLine(17);
  std::vector<KeyPress> keys;
  // Starts at 1 because the parser refuses Code:0; with both values of extended this makes 510
  // keys.
  for (int code = 1; code <= 255; ++code) {
    for (const bool extended : {false, true}) {
      keys.push_back(KeyPress{static_cast<std::uint8_t>(code), extended});
      script += KeyScriptToken(keys.back()) + (code % 16 == 0 ? "\n" : " ");
    }
  }
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseKeyScript(script, steps, error)) << error;
  // The seed line must add no step, and the loop below indexes steps by the position in keys.
  ASSERT_EQ(steps.size(), keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    EXPECT_EQ(steps[k].kind, ScriptStep::Kind::Key);
    EXPECT_EQ(steps[k].key, keys[k]) << KeyScriptToken(keys[k]);
  }
}

TEST(KeyRecording, NamesWhereTheScriptHasThem) {
  EXPECT_EQ(KeyScriptToken({kKeyEnter, false}), "Enter");
  EXPECT_EQ(KeyScriptToken({kKeyDown, true}), "Down");
  EXPECT_EQ(KeyScriptToken({'+', false}), "+");
  // Written by number, since # also begins the seed line, which yields no key.
  EXPECT_EQ(KeyScriptToken({'#', false}), "Code:35");
  EXPECT_EQ(KeyScriptToken({0x80, false}), "Code:128");  // a typed Cyrillic А
  EXPECT_EQ(KeyScriptToken({kKeyF1, true}), "Ext:59");
  EXPECT_EQ(KeyScriptToken({'H', true}), "Up") << "an extended 72 is the Up key, not an H";
}

TEST(KeyRecording, TheSeedComesFromTheFirstLineOnly) {
  const struct {
    const char* script;
    std::optional<std::int32_t> seed;
  } cases[] = {
      {"# seed 0\nEnter", 0},
      {"# seed 123456789\n", 123456789},
      {"# seed 42", 42},
      {"# seed 42\r\nEnter", 42},
      {"# seed 1234567890\n", std::nullopt},  // more than nine digits
      {"# seed -3\n", std::nullopt},
      {"# seed 4x\n", std::nullopt},
      {"# seed\n", std::nullopt},
      {"Enter\n# seed 5\n", std::nullopt},
      {" # seed 5\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RecordedSeed(c.script), c.seed) << c.script;
}

TEST(KeyScript, KeysByNumberAreCheckedLikeAnyOtherToken) {
  std::vector<ScriptStep> steps;
  std::string error;
  for (const char* bad : {"Code:0", "Code:256", "Code:", "Ext:1a", "Code:1000", "code:5"}) {
    steps.clear();
    EXPECT_FALSE(ParseKeyScript(bad, steps, error)) << bad;
  }
  steps.clear();
  ASSERT_TRUE(ParseKeyScript("Code:128*3 Ext:76", steps, error)) << error;
  // The *3 repeats its token: steps 0 to 2 are Code:128 and step 3 is Ext:76.
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[2].key, (KeyPress{128, false}));
  EXPECT_EQ(steps[3].key, (KeyPress{kKeyCentre, true}));
}

// Nine digits reach at most 999999999, which fits std::int32_t (up to 2147483647).
TEST(KeyRecording, ASeedIsNineDigitsAtMost) {
  EXPECT_EQ(ParseSeed("0"), 0);
  EXPECT_EQ(ParseSeed("999999999"), 999999999);
  for (const char* bad : {"", "1000000000", "-1", "+5", "5 ", "0x10", "12a"})
    EXPECT_EQ(ParseSeed(bad), std::nullopt) << bad;
}
