/*
 * Checks a terminal that first gives the game its recorded keys and then hands it over to another
 * terminal. While recorded keys are left, frames are held back and the inner terminal keeps its
 * own keys; after the last one, both pass through. The inner terminal is a ScriptedTerminal, whose
 * counts of frames and keys left show what has reached it. The last test plays one session whole
 * and also split at several points, and compares the screens.
 */
#include "platform/resuming_terminal.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "frame/play_session.h"
#include "platform/scripted_terminal.h"
#include "tests/support/harness.h"

namespace {

// ASSERT_ macros need a function that returns void, so a bad script is reported with EXPECT_ and
// the test runs on.
std::vector<ScriptStep> StepsOf(const std::string& script) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(script, steps, error)) << error;
  return steps;
}

// One step a key.
std::vector<ScriptStep> KeysOf(const std::vector<ScriptStep>& steps) {
  // The kind of a step is not looked at, so the script must hold keys only. Enter*2 becomes two
  // steps, which makes an index into the result a number of keys and lets a session be cut inside
  // a repeat.
  std::vector<ScriptStep> keys;
  for (const ScriptStep& step : steps)
    for (std::uint32_t k = 0; k < step.count; ++k)
      keys.push_back(ScriptStep{ScriptStep::Kind::Key, step.key});
  return keys;
}

// The frame only points at the bytes, so they must outlive it; a temporary must not be passed.
ScreenFrame FrameOf(const ScreenBytes& bytes) {
  ScreenFrame frame;
  frame.bytes = &bytes;
  return frame;
}

// Passes everything through and keeps the first frame presented.
class FirstFrame : public Terminal {
 public:
  explicit FirstFrame(Terminal& inner) : inner_(inner) {}
  void Present(const ScreenFrame& frame) override {
    // A copy of the bytes is kept, because the frame holds only a pointer to them.
    if (!first) first = *frame.bytes;
    inner_.Present(frame);
  }
  KeyPress ReadKey() override { return inner_.ReadKey(); }
  TimeOfDay Now() override { return inner_.Now(); }

  std::optional<ScreenBytes> first;

 private:
  Terminal& inner_;
};

}  // namespace

TEST(ResumingTerminal, GivesTheRecordedKeysFirstAndShowsNoFrameUntilTheyAreUsedUp) {
  ScriptedTerminal inner(StepsOf("a b"));
  std::vector<std::pair<std::size_t, KeyPress>> fed;
  ResumingTerminal terminal(
      inner, StepsOf("Space Enter*2"),
      [&fed](std::size_t step, const KeyPress& key) { fed.emplace_back(step, key); });
  ScreenBytes before{};
  before[0] = 'x';
  ScreenBytes after{};
  after[0] = 'y';
  // Enter*2 counts as two keys, so Resumed() is still false before the third read and turns true
  // right after it.
  for (const KeyPress key :
       {KeyPress{kKeySpace, false}, KeyPress{kKeyEnter, false}, KeyPress{kKeyEnter, false}}) {
    EXPECT_FALSE(terminal.Resumed());
    terminal.Present(FrameOf(before));
    EXPECT_EQ(inner.Presents(), 0);
    EXPECT_EQ(terminal.ReadKey(), key);
  }
  EXPECT_TRUE(terminal.Resumed());
  EXPECT_EQ(inner.KeysLeft(), 2u) << "the terminal's keys wait";
  terminal.Present(FrameOf(after));
  EXPECT_EQ(inner.Presents(), 1);
  EXPECT_EQ(inner.Screen()[0], 'y');
  EXPECT_EQ(terminal.ReadKey(), (KeyPress{'a', false}));
  EXPECT_EQ(terminal.ReadKey(), (KeyPress{'b', false}));
  EXPECT_THROW(terminal.ReadKey(), ScriptEnded);
  // The number reported is that of the script step, so both Enters carry 1. The inner terminal's
  // 'a' and 'b' are not reported.
  const std::vector<std::pair<std::size_t, KeyPress>> expected = {
      {0, {kKeySpace, false}}, {1, {kKeyEnter, false}}, {1, {kKeyEnter, false}}};
  EXPECT_EQ(fed, expected);
}

TEST(ResumingTerminal, WithoutKeysToGiveOrWithStepsOfNoneTheTerminalHasTheGameAtOnce) {
  // Snap and state are no keys and Space*0 gives none, so the handover must have happened before
  // the first ReadKey.
  for (const char* script : {"", "snap state Space*0"}) {
    SCOPED_TRACE(script);
    ScriptedTerminal inner(StepsOf("a"));
    ResumingTerminal terminal(inner, StepsOf(script));
    EXPECT_TRUE(terminal.Resumed());
    ScreenBytes bytes{};
    terminal.Present(FrameOf(bytes));
    EXPECT_EQ(inner.Presents(), 1);
    EXPECT_EQ(terminal.ReadKey(), (KeyPress{'a', false}));
  }
}

// A session played partly from its recording and partly from the terminal: the terminal's first
// frame is the one the recorded keys lead to, it sees none before, and the game ends where the
// whole session played at once ends.
TEST(ResumingTerminal, TheGameGoesOnFromWhereTheRecordedKeysLeaveIt) {
  Harness harness;
  const std::vector<ScriptStep> keys =
      KeysOf(StepsOf(kStartUpKeys +
                     "Right*2 Enter Enter Space Esc Space Right*4 Enter Enter Enter Space Esc "
                     "Space Right*3 Enter Down Enter"));
  // Each run uses the same seed, so they differ only in where the keys come from.
  GameOptions options;
  options.seed = 3;
  ScriptedTerminal whole(keys);
  ASSERT_EQ(PlaySession(whole, options).ending, SessionResult::Ending::kScriptEnded);
  // The cuts include both ends: with 0 nothing is recorded, and with keys.size() the inner
  // terminal has no key to give and ends the session at its first read.
  for (const std::size_t recorded :
       {std::size_t{0}, std::size_t{4}, std::size_t{13}, keys.size() - 1, keys.size()}) {
    SCOPED_TRACE(recorded);
    const std::vector<ScriptStep> first(keys.begin(), keys.begin() + recorded);
    // This run stops when it asks for the key after the cut, so its screen is the one the handover
    // must show.
    ScriptedTerminal upTo(first);
    PlaySession(upTo, options);

    ScriptedTerminal rest(std::vector<ScriptStep>(keys.begin() + recorded, keys.end()));
    FirstFrame shown(rest);
    std::vector<KeyPress> fed;
    ResumingTerminal terminal(shown, first,
                              [&fed](std::size_t, const KeyPress& key) { fed.push_back(key); });
    ASSERT_EQ(PlaySession(terminal, options).ending, SessionResult::Ending::kScriptEnded);
    ASSERT_TRUE(shown.first);
    EXPECT_EQ(*shown.first, upTo.Screen()) << "the first frame shown is where the keys led";
    // The frame at the cut is presented in both runs, hence the 1. If the whole session had 30
    // frames and the part up to the cut 12, the rest would present 19.
    EXPECT_EQ(rest.Presents(), whole.Presents() - upTo.Presents() + 1) << "and none before it";
    EXPECT_EQ(rest.Screen(), whole.Screen());
    EXPECT_EQ(rest.KeysLeft(), 0u);
    ASSERT_EQ(fed.size(), recorded);
    for (std::size_t k = 0; k < recorded; ++k) EXPECT_EQ(fed[k], first[k].key) << k;
  }
}
