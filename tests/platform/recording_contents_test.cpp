/*
 * Takes the text of a saved recording apart and checks each piece: seed, header, keys with their
 * times, last ending and name. The text is read in one go into a RecordingContents, and FirstKeys,
 * LastKeyTime and ScriptSteps then work on the steps found there. For a text that is refused the
 * whole message is compared, so its wording and line number must stay as they are. Names are
 * checked from both sides, by the rule they must meet and by how they are found in a recording.
 */
#include "platform/recording_contents.h"

#include <gtest/gtest.h>

#include <string>

TEST(RecordingContents, ARecordingIsTakenApartIntoSeedHeaderTimedKeysAndItsLastEnding) {
  const std::string text =
      "# seed 42\n"
      "# name: Анна\n"
      "# exercise: seed = 42\n"
      "\n"
      "Space # t=100\n"
      "Right*3 # t=250\n"
      "# ended: signal 15\n"
      "\"ab\"\n"
      "Code:35 # t=900\r\n"
      "# ended: window\n";
  RecordingContents contents;
  std::string error;
  ASSERT_TRUE(ReadRecordingContents(text, contents, error)) << error;
  EXPECT_EQ(contents.seed, 42);
  // The header runs from the line after the seed up to the first key and keeps its blank line.
  EXPECT_EQ(contents.header, "# name: Анна\n# exercise: seed = 42\n\n");
  // Keys are counted with their repeats, 1 + 3 + 2 + 1 = 7, while the steps below are five,
  // because Right*3 stays one step.
  EXPECT_EQ(contents.keys, 7);
  EXPECT_EQ(contents.ended, "window") << "the last ending counts";
  EXPECT_TRUE(contents.endsWithLineBreak);
  ASSERT_EQ(contents.steps.size(), 5u);
  // The Code:35 line ends in \r\n, which must not spoil its time. The two keys of the string have
  // no time because their line gives none.
  const struct {
    KeyPress key;
    std::uint32_t count;
    std::optional<std::int64_t> time;
  } expected[] = {{{kKeySpace, false}, 1, 100},
                  {{kKeyRight, true}, 3, 250},
                  {{'a', false}, 1, std::nullopt},
                  {{'b', false}, 1, std::nullopt},
                  {{'#', false}, 1, 900}};
  for (std::size_t k = 0; k < contents.steps.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(contents.steps[k].step.key, expected[k].key);
    EXPECT_EQ(contents.steps[k].step.count, expected[k].count);
    EXPECT_EQ(contents.steps[k].time, expected[k].time);
  }
  EXPECT_EQ(LastKeyTime(contents.steps), 900);

  // The first keys, a repeat cut where they end.
  const std::vector<RecordedStep> first = FirstKeys(contents.steps, 3);
  // Three keys are Space and two of the three Rights, so the second step is cut to a count of 2
  // and keeps its time.
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1].step.count, 2u);
  EXPECT_EQ(first[1].time, 250);
  EXPECT_TRUE(FirstKeys(contents.steps, 0).empty());
  EXPECT_EQ(FirstKeys(contents.steps, 99).size(), 5u);
  EXPECT_EQ(LastKeyTime(FirstKeys(contents.steps, 4)), 250) << "a key without a time is passed";
  EXPECT_EQ(LastKeyTime({}), 0);
  EXPECT_EQ(ScriptSteps(first).size(), 2u);
}

TEST(RecordingContents, ASessionEndedBeforeItsFirstKeyHasNoEndingInItsHeader) {
  RecordingContents contents;
  std::string error;
  // The last line has no line break and its key still counts, whereas RecordedKeyList would wait
  // for the break.
  ASSERT_TRUE(ReadRecordingContents("# seed 1\n# ended: signal 2\nSpace", contents, error));
  EXPECT_EQ(contents.header, "");
  EXPECT_EQ(contents.ended, "signal 2");
  EXPECT_EQ(contents.keys, 1);
  EXPECT_FALSE(contents.endsWithLineBreak);
}

TEST(RecordingContents, ATextWithoutASeedLineIsNoRecordingAndABadOneIsDamagedAtItsLine) {
  // Without "# seed " at the very start the text is no recording at all, even if a seed line
  // follows a blank one. Once it is there, a bad number or token is reported with its line,
  // counted from 1 at the seed line.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "not a recording: its first line is not \"# seed N\""},
      {"Space Enter\n", "not a recording: its first line is not \"# seed N\""},
      {"# seeds of the class\nSpace\n", "not a recording: its first line is not \"# seed N\""},
      {"\n# seed 4\n", "not a recording: its first line is not \"# seed N\""},
      {"# seed -1\nSpace\n",
       "the seed line '# seed -1' names no seed from 0 to 999999999 on line 1"},
      {"# seed 4\nSpace\nSpase # t=5\n", "unknown token 'Spase' on line 3"},
      {"# seed 4\n\"ab\n", "unterminated string on line 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RecordingContents contents;
    std::string error;
    EXPECT_FALSE(ReadRecordingContents(c.text, contents, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(RecordingName, ANameIsOneLineOfPrintableUtf8OfAtMostSixtyCharacters) {
  const std::string sixty(60, 'a');
  // Each of these letters takes two bytes in UTF-8, so sixty of them are 120 bytes and would fail
  // a limit counted in bytes.
  std::string sixtyCyrillic;
  for (int k = 0; k < 60; ++k) sixtyCyrillic += "ж";
  // \xC2\x85 is well-formed UTF-8 but stands for a control character, so looking for low bytes
  // alone is not enough. The two rows after it are malformed UTF-8.
  const struct {
    std::string name;
    const char* problem;
  } cases[] = {
      {"Анна Петрова", ""},
      {sixty, ""},
      {sixtyCyrillic, "" /* characters, not bytes */},
      {"O'Brien \\ #1: \"x\"", ""},
      {"", "is empty"},
      {sixty + "a", "is longer than 60 characters"},
      {sixtyCyrillic + "ж", "is longer than 60 characters"},
      {"Анна\nПетрова", "holds a control character or a byte that is not UTF-8"},
      {"Анна\r", "holds a control character or a byte that is not UTF-8"},
      {"a\tb", "holds a control character or a byte that is not UTF-8"},
      {"a\x7F", "holds a control character or a byte that is not UTF-8"},
      {"a\xC2\x85", "holds a control character or a byte that is not UTF-8"},
      {"\xC0\xAF", "holds a control character or a byte that is not UTF-8"},
      {"\xE0\xA4", "holds a control character or a byte that is not UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NameProblem(c.name), c.problem);
  }
}

TEST(RecordingName, TheRecordingsNameIsItsFirstNameField) {
  EXPECT_EQ(RecordedName("# seed 1\n# name: Анна Петрова\nSpace # t=5\n# name: Иван\n"),
            "Анна Петрова");
  // An empty field is still a name, which keeps it apart from a recording without the field, where
  // the result is nullopt.
  EXPECT_EQ(RecordedName("# seed 1\n# name:\n"), "");
  EXPECT_EQ(RecordedName("# seed 1\n# exercise: name = 1\nSpace\n"), std::nullopt);
  EXPECT_EQ(RecordedName("# seed 1\n# names: x\n"), std::nullopt);
}
