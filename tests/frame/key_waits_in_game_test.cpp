// What the game says it waits for, played from the title on: the help line's source at every kind
// of place a trainee meets in a day.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness.h"

// Each script breaks off at the place its case names. The game then asks for a key that never
// comes, so the wait last told to the terminal is the one for that place.
TEST(KeyWaitsInGame, EachPlaceOfTheGameSaysWhatItWaitsFor) {
  struct Case {
    const char* name;
    std::string keys;
    KeyWait wait;
  };
  // Each row is a whole path from the title, not a continuation of the row above. Right*n counts
  // steps along the main menu, so reordering its items shifts these counts.
  const std::string start = kStartUpKeys;
  const Case cases[] = {
      {"the title screen", "", KeyWait::kAnyKey},
      {"the instruction pages", "Space Space Space PgDn", KeyWait::kPages},
      {"the main menu", start + "Right", KeyWait::kMainMenu},
      {"the key after Esc in the main menu", start + "Esc", KeyWait::kDroppedKey},
      {"the weather report's menu", start + "Right*2 Enter Down", KeyWait::kPopupMenu},
      {"the weather report", start + "Right*2 Enter Enter", KeyWait::kAnyKey},
      {"the key after the action", start + "Right*2 Enter Esc", KeyWait::kDroppedKey},
      {"the main menu again", start + "Right*2 Enter Esc Space", KeyWait::kMainMenu},
      {"a mobile laboratory's point on the map", start + "Right*4 Enter Enter Up",
       KeyWait::kMapCursor},
      {"the break's kind, to be answered", start + "Right*8 Enter", KeyWait::kPopupMenuEnter},
      {"the break's length, to be answered", start + "Right*8 Enter Enter", KeyWait::kBarMenuEnter},
      {"the time of a field computation", start + "Enter Enter Enter Enter Enter",
       KeyWait::kNumberField},
      {"the emission table", start + "Enter Enter Down Enter Down", KeyWait::kTable},
      {"a value retyped in the emission table", start + "Enter Enter Down Enter Down Enter 5",
       KeyWait::kLineEdit},
      {"the report's first answer, a column", start + "Right*7 Enter", KeyWait::kAnswerColumn},
      {"the first item's score", start + "Right*7 Enter Enter*6", KeyWait::kAnyKey},
      {"the report's second answer, a row", start + "Right*7 Enter Enter*6 Space",
       KeyWait::kAnswerRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(c.keys);
    // -1 means the keys ran out with the game still running; after any other ending the wait below
    // would not belong to the named place.
    EXPECT_EQ(h.RunGame(3), -1);
    EXPECT_EQ(h.terminal().Wait(), c.wait);
  }
}

TEST(KeyWaitsInGame, AnExerciseWithoutHintsTellsNoWaitAndTheNextGameTellsThemAgain) {
  Exercise exercise;
  exercise.seed = 3;
  exercise.hints = false;
  // With hints these two scripts would stop at kAnyKey, on the title, and at kPopupMenu, in the
  // weather report's menu.
  for (const std::string& keys : {std::string(""), kStartUpKeys + "Right*2 Enter"}) {
    Harness h(keys);
    GameOptions options;
    // The options hold only a pointer, so the exercise is declared outside the loop and outlives
    // both runs.
    options.exercise = &exercise;
    EXPECT_EQ(h.RunGame(options), -1);
    EXPECT_EQ(h.terminal().Wait(), KeyWait::kBusy);
  }
  // The second script again, now without an exercise: hints turned off for one game must not carry
  // over into the next in the same process.
  Harness h(kStartUpKeys + "Right*2 Enter");
  EXPECT_EQ(h.RunGame(3), -1);
  EXPECT_EQ(h.terminal().Wait(), KeyWait::kPopupMenu);
}
