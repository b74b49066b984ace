/*
 * Checks the key-script text format in both directions: ParseKeyScript turns text into counted
 * steps, while KeyScriptToken, ScriptStepText and the recording helpers turn keys, seeds and
 * header fields into text that the parser must accept. Most tests are tables of input and expected
 * result walked by one loop, with error messages compared word for word. The round-trip tests
 * build their input from the writing functions, so a change to one side alone shows as a failure.
 * A recording is itself a script: its seed, fields and key times sit in comments, which the parser
 * passes over except for a first line that sets out to name a seed.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

namespace {

// Expands the repeat counts into one entry per press, so a script can be compared with a flat list
// of keys. The kind is tested in the loop condition, so snap and state steps add nothing whatever
// their count; x*2 gives two entries.
std::vector<KeyPress> Keys(const std::vector<ScriptStep>& steps) {
  std::vector<KeyPress> keys;
  for (const ScriptStep& s : steps)
    for (std::uint32_t k = 0; s.kind == ScriptStep::Kind::Key && k < s.count; ++k)
      keys.push_back(s.key);
  return keys;
}

}  // namespace

TEST(KeyScript, NamedKeysCharactersStringsAndRepeats) {
  std::vector<ScriptStep> steps;
  std::string error;
  // The # ends the first line's keys, so the Up after it must not appear: the one {72, true}
  // expected comes from the second line. In **2 the first star is the key and the second begins
  // the count, which gives two stars.
  ASSERT_TRUE(
      ParseKeyScript("Enter Esc Bksp Tab Space # a comment Up\n"
                     "Up Down Left Right Home End PgUp PgDn Del Ins\n"
                     "+ - 7 O \"a b\" Down*3 x*2 **2 snap state",
                     steps, error))
      << error;
  // The extended flag is part of the comparison: End and the letter O both have code 79 and differ
  // only in that flag.
  const std::vector<KeyPress> expected = {
      {13, false},  {27, false},  {8, false},   {9, false},   {32, false},  {72, true},
      {80, true},   {75, true},   {77, true},   {71, true},   {79, true},   {73, true},
      {81, true},   {83, true},   {82, true},   {'+', false}, {'-', false}, {'7', false},
      {'O', false}, {'a', false}, {' ', false}, {'b', false}, {80, true},   {80, true},
      {80, true},   {'x', false}, {'x', false}, {'*', false}, {'*', false}};
  EXPECT_EQ(Keys(steps), expected);
  // Stops the test before size() - 2 below, which is unsigned and would wrap round for a list of
  // fewer than two steps.
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps[steps.size() - 2].kind, ScriptStep::Kind::Snap);
  EXPECT_EQ(steps.back().kind, ScriptStep::Kind::State);
}

TEST(KeyScript, AnUnknownTokenIsNamedWithItsLine) {
  const struct {
    const char* script;
    const char* message;
    int line;
  } cases[] = {
      {"Enter\n\nEnterr", "unknown token 'Enterr' on line 3", 3},
      {"Down*x", "unknown token 'Down*x' on line 1", 1},
      {"Snap", "unknown token 'Snap' on line 1", 1},
      {"Enter\r\nEnter \"open\nEnter", "unterminated string on line 2", 2},
      {"\"\x01\"", "string on line 1 holds a character that is not printable ASCII", 1},
      {"é", "unknown token 'é' on line 1", 1},
      {"# seed x\nEnter", "the seed line '# seed x' names no seed from 0 to 999999999 on line 1",
       1},
  };
  for (const auto& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    // No case expects -1, so a parser that failed without setting the line would be noticed.
    int line = -1;
    EXPECT_FALSE(ParseKeyScript(c.script, steps, error)) << c.script;
    EXPECT_EQ(error, c.message);
    EXPECT_FALSE(ParseKeyScript(c.script, steps, error, &line));
    EXPECT_EQ(line, c.line) << c.script;
  }
  // Success must write to the line too: it goes from -1 to 0, a number no real line has, since
  // lines count from 1.
  int line = -1;
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseKeyScript("Enter\nEsc", steps, error, &line));
  EXPECT_EQ(line, 0) << "no line failed";
}

// Writes the 510 keys with codes 1 to 255, plain and extended, as tokens and reads them back in
// order. Code 0 is left out because the parser refuses Code:0.
TEST(KeyRecording, EveryKeyReadsBackAsItself) {
  std::string script = RecordingSeedLine(17);
  std::vector<KeyPress> keys;
  for (int code = 1; code <= 255; ++code) {
    for (const bool extended : {false, true}) {
      keys.push_back(KeyPress{static_cast<std::uint8_t>(code), extended});
      // Both tokens of every sixteenth code end their line, and the others are followed by a
      // blank, so both separators are exercised.
      script += KeyScriptToken(keys.back()) + (code % 16 == 0 ? "\n" : " ");
    }
  }
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseKeyScript(script, steps, error)) << error;
  // The loop below indexes steps by the position in keys, so the sizes must agree first. It also
  // pins that each token gives its own step, and that the seed line gives none.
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
  // A bare # would start a comment and lose the key, so it is written by its number, 35.
  EXPECT_EQ(KeyScriptToken({'#', false}), "Code:35");
  EXPECT_EQ(KeyScriptToken({0x80, false}), "Code:128");  // a typed Cyrillic А
  EXPECT_EQ(KeyScriptToken({kKeyF1, true}), "Ext:59");
  EXPECT_EQ(KeyScriptToken({'H', true}), "Up") << "an extended 72 is the Up key, not an H";
}

TEST(KeyRecording, TheSeedComesFromTheFirstLineOnly) {
  const struct {
    const char* script;
    // An optional keeps seed 0, which is valid, apart from a script that names no seed.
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

// Covers the line between a seed line and an ordinary comment. After "# seed" the end of the line,
// a blank or a tab makes it a seed line, which must then hold a good number; "# seeds", "# seed:"
// and "#seed" stay comments, and so does a seed line below the first.
TEST(KeyRecording, AFirstLineThatMeansToNameTheSeedMustHoldOne) {
  const std::string bad = " names no seed from 0 to 999999999 on line 1";
  // The case with a hundred sevens shows how the quote is cut: "# seed " takes 7 of the 40
  // characters shown, which leaves 33 sevens, while the length given is that of the whole line, 7
  // + 100 = 107 bytes.
  const struct {
    std::string script;
    std::string error;  // empty when the script is accepted
    // True unless a case says otherwise, so only the ordinary comments have to spell out false.
    bool seedLine = true;
  } cases[] = {
      {"# seed -1\nEnter", "the seed line '# seed -1'" + bad},
      {"# seed 12345678901234567890\n", "the seed line '# seed 12345678901234567890'" + bad},
      {"# seed +5\n", "the seed line '# seed +5'" + bad},
      {"# seed 0x10\r\n", "the seed line '# seed 0x10'" + bad},
      {"# seed\n", "the seed line '# seed'" + bad},
      {"# seed", "the seed line '# seed'" + bad},
      {"# seed 42 \n", "the seed line '# seed 42 '" + bad},
      {"# seed\t42\n", "the seed line '# seed\\x0942'" + bad},
      {"# seed " + std::string(100, '7'),
       "the seed line '# seed " + std::string(33, '7') + "'\xE2\x80\xA6 (107 bytes)" + bad},
      // Ordinary comments, and seed lines that hold a seed.
      {"# seeds of the class\nEnter", "", false},
      {"# a comment\n", "", false},
      {"#seed -1\n", "", false},
      {"# seed: 5\n", "", false},
      {"Enter\n# seed -1\n", "", false},
      {"# seed 42\r\nEnter", ""},
      {"# seed 0", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::vector<ScriptStep> steps;
    std::string error;
    // An empty expected error stands for acceptance here, and the next check then also demands
    // that an accepted script leaves the error empty.
    EXPECT_EQ(ParseKeyScript(c.script, steps, error), c.error.empty());
    EXPECT_EQ(error, c.error);
    // A recording is known by its seed line, whether or not the seed is good.
    EXPECT_EQ(BeginsWithSeedLine(c.script), c.seedLine);
  }
}

// The token is cut after 40 characters, but the byte count covers all of it: fifty Z and one \xff
// make 51, though the last byte is never shown. The explicit length 15 keeps the zero byte inside
// the string; without it the text would end there.
TEST(KeyScript, ABadTokenIsQuotedShortAndPrintable) {
  const struct {
    std::string script;
    std::string message;
  } cases[] = {
      {std::string(1'000'000, 'A'),
       "unknown token '" + std::string(40, 'A') + "'\xE2\x80\xA6 (1000000 bytes) on line 1"},
      {std::string("Enter\na\xff\0b\x1b[31m", 15), "unknown token 'a\\xFF\\0b\\x1B[31m' on line 2"},
      {std::string(50, 'Z') + "\xff",
       "unknown token '" + std::string(40, 'Z') + "'\xE2\x80\xA6 (51 bytes) on line 1"},
  };
  for (const auto& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.script, steps, error));
    EXPECT_EQ(error, c.message);
  }
}

TEST(KeyScript, KeysByNumberAreCheckedLikeAnyOtherToken) {
  std::vector<ScriptStep> steps;
  std::string error;
  // The number must lie in 1 to 255 and consist of digits only, and the prefix is matched with its
  // capital letter.
  for (const char* bad : {"Code:0", "Code:256", "Code:", "Ext:1a", "Code:1000", "code:5"}) {
    steps.clear();
    EXPECT_FALSE(ParseKeyScript(bad, steps, error)) << bad;
  }
  steps.clear();
  ASSERT_TRUE(ParseKeyScript("Code:128*3 Ext:76", steps, error)) << error;
  ASSERT_EQ(steps.size(), 2u);
  // The parentheses are needed: the macro would otherwise take the comma inside the braces as the
  // start of another argument.
  EXPECT_EQ(steps[0].key, (KeyPress{128, false}));
  EXPECT_EQ(steps[0].count, 3u);
  EXPECT_EQ(steps[1].key, (KeyPress{kKeyCentre, true}));
  EXPECT_EQ(steps[1].count, 1u);
}

// The limit is one of digits, not of the type: 1000000000 would fit in 32 bits but has ten digits.
// Nine digits reach 999999999 at most, so an accepted seed cannot overflow.
TEST(KeyRecording, ASeedIsNineDigitsAtMost) {
  EXPECT_EQ(ParseSeed("0"), 0);
  EXPECT_EQ(ParseSeed("999999999"), 999999999);
  for (const char* bad : {"", "1000000000", "-1", "+5", "5 ", "0x10", "12a"})
    EXPECT_EQ(ParseSeed(bad), std::nullopt) << bad;
}

// Each row of kKeyNames is followed from name to key, from key to name, and through the token
// writer and the parser. The second part goes the other way, over all 512 pairs of code and flag.
TEST(KeyScript, TheNameTableReadsBothWays) {
  for (const KeyName& entry : kKeyNames) {
    SCOPED_TRACE(std::string(entry.name));
    EXPECT_EQ(KeyNamed(entry.name), entry.key);
    EXPECT_EQ(NameOfKey(entry.key), entry.name);
    EXPECT_EQ(KeyScriptToken(entry.key), entry.name);
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(entry.name, steps, error)) << error;
    EXPECT_EQ(Keys(steps), std::vector<KeyPress>{entry.key});
  }
  // Every key with a name has exactly one, and every other key none.
  int named = 0;
  for (int code = 0; code <= 255; ++code) {
    for (const bool extended : {false, true}) {
      const KeyPress key{static_cast<std::uint8_t>(code), extended};
      const std::string_view name = NameOfKey(key);
      // An empty name is how NameOfKey says that a key has none.
      if (name.empty()) continue;
      ++named;
      EXPECT_EQ(KeyNamed(name), key) << name;
    }
  }
  // Two rows with the same key would be counted once here, leaving the total below the size of the
  // table.
  EXPECT_EQ(named, static_cast<int>(std::size(kKeyNames)));
  EXPECT_EQ(KeyNamed("enter"), std::nullopt);
  EXPECT_EQ(KeyNamed(""), std::nullopt);
}

TEST(KeyScript, OneNumberReaderForEveryNumberOfTheFormat) {
  const struct {
    const char* text;
    // The most digits allowed, leading zeros included: 007 just fits in 3, while 1000 does not.
    // Eighteen nines still fit in 64 signed bits, but nineteen would not, so a limit of 19 is
    // refused even for the text 1.
    std::size_t digits;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"0", 3, 0},
      {"007", 3, 7},
      {"255", 3, 255},
      {"1000", 3, std::nullopt},
      {"999999", 6, 999999},
      {"999999999999999999", 18, 999999999999999999},
      {"1", 19, std::nullopt},  // past what the number holds
      {"", 3, std::nullopt},
      {"+1", 3, std::nullopt},
      {"-1", 3, std::nullopt},
      {"1 ", 3, std::nullopt},
      {"1a", 3, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDigits(c.text, c.digits), c.value) << c.text;
}

TEST(KeyScript, ARepeatIsOneStepAndARepeatOfNoneIsNoStep) {
  std::vector<ScriptStep> steps;
  std::string error;
  // Four tokens give three steps, because Down*0 leaves none behind. The count 000012 uses all six
  // digits allowed and reads as 12.
  ASSERT_TRUE(ParseKeyScript("Space*999999 Down*0 Code:35*000012 snap", steps, error)) << error;
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].key, (KeyPress{kKeySpace, false}));
  EXPECT_EQ(steps[0].count, 999999u);
  EXPECT_EQ(steps[1].key, (KeyPress{'#', false}));
  EXPECT_EQ(steps[1].count, 12u);
  EXPECT_EQ(steps[2].kind, ScriptStep::Kind::Snap);
  EXPECT_EQ(KeyCount(steps), 999999 + 12);
  EXPECT_FALSE(ParseKeyScript("Space*1000000", steps, error)) << "seven digits";
}

// Counts above 999999 have to be split, since the parser takes six digits at most: 2000000 becomes
// 999999 + 999999 + 2.
TEST(KeyScript, AStepIsWrittenAsTheParserReadsItBack) {
  const struct {
    ScriptStep step;
    const char* text;
  } cases[] = {
      {{ScriptStep::Kind::Key, {kKeyEnter, false}, 1}, "Enter"},
      {{ScriptStep::Kind::Key, {'#', false}, 3}, "Code:35*3"},
      {{ScriptStep::Kind::Key, {'*', false}, 2}, "**2"},
      {{ScriptStep::Kind::Key, {kKeyUp, true}, 2000000}, "Up*999999 Up*999999 Up*2"},
      {{ScriptStep::Kind::Key, {kKeyUp, true}, 0}, ""},
      {{ScriptStep::Kind::Snap, {}, 1}, "snap"},
      {{ScriptStep::Kind::State, {}, 1}, "state"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScriptStepText(c.step), c.text);
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(c.text, steps, error)) << error;
    // Compares the number of keys and not the steps, because a split count reads back as several
    // steps. Snap and state carry a count of 1 but press nothing, hence the 0.
    EXPECT_EQ(KeyCount(steps), c.step.kind == ScriptStep::Kind::Key ? c.step.count : 0) << c.text;
  }
}

namespace {

// Lines of Space*999999: n of them press 999999 n keys.
std::string RepeatLines(int n) {
  std::string text;
  for (int k = 0; k < n; ++k) text += "Space*999999\n";
  return text;
}

}  // namespace

TEST(KeyScript, AScriptPastTheKeyLimitIsRefusedAtTheLineThatPassesIt) {
  // The scripts and messages below are worked out for this limit, so changing it must stop the
  // build until they are adapted.
  static_assert(kMaxScriptKeys == 10'000'000);
  // Ten lines hold 9,999,990 keys.
  const struct {
    std::string script;
    const char* error;  // empty: accepted, with the limit's keys exactly
  } cases[] = {
      {RepeatLines(10) + "Space*10\n", ""},
      {RepeatLines(10) + "Space*9 Enter # a comment\n\n\"\"", ""},
      {RepeatLines(10) + "Space*11\nEnter\n", "the keys pass the limit of 10000000 on line 11"},
      {RepeatLines(10) + "\n\"abcdefghijk\" Enter\n",
       "the keys pass the limit of 10000000 on line 12"},
      {RepeatLines(10) + "Space*10 snap Enter\n", "the keys pass the limit of 10000000 on line 11"},
      {"Space*999999 " + RepeatLines(10), "the keys pass the limit of 10000000 on line 10"},
  };
  for (const auto& c : cases) {
    // Only the tail goes into the trace. Ten lines of 13 characters make every script longer than
    // 30, so the subtraction cannot wrap.
    SCOPED_TRACE(c.script.substr(c.script.size() - 30));
    std::vector<ScriptStep> steps;
    std::string error;
    const bool accepted = ParseKeyScript(c.script, steps, error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(accepted, error.empty());
    if (accepted) {
      EXPECT_EQ(KeyCount(steps), kMaxScriptKeys);
    }
    // The repeats are held as they are written, not as the keys they press.
    EXPECT_LE(steps.capacity(), 32u);
  }
}

// Builds the same keys twice, once with header fields and key times and once without, and expects
// both texts to parse to the same keys.
TEST(RecordingHeader, FieldsAndKeyTimesAreCommentsThatReadBackAndThatTheParserSkips) {
  // The name exercise comes twice, and its second value has leading blanks and a #; order,
  // duplicates and text must all survive the reading.
  const std::vector<RecordingField> fields = {
      {"trainee", "Анна Петрова"},
      {"exercise", "Day one: an accident at enterprise 8."},
      {"exercise", "  Find it before noon: # not a comment of the text"},
      {"notes", ""},
  };
  std::string recorded = RecordingSeedLine(17);
  for (const RecordingField& field : fields) {
    const std::optional<std::string> line = RecordingFieldLine(field.name, field.value);
    ASSERT_TRUE(line) << field.name;
    recorded += *line;
  }
  const std::vector<std::pair<KeyPress, std::int64_t>> keys = {
      {{kKeySpace, false}, 0}, {{'#', false}, 1250}, {{kKeyEnd, true}, 999999999999}};
  std::string plain = RecordingSeedLine(17);
  for (const auto& [key, time] : keys) {
    recorded += KeyScriptToken(key) + KeyTimeComment(time) + "\n";
    plain += KeyScriptToken(key) + "\n";
  }
  recorded += *RecordingFieldLine("ended", "End");
  EXPECT_EQ(recorded.rfind("# seed 17\n# trainee: Анна Петрова\n", 0), 0u) << recorded;
  EXPECT_NE(recorded.find("\nCode:35 # t=1250\n"), std::string::npos) << recorded;

  std::vector<RecordingField> expected = fields;
  expected.push_back({"ended", "End"});
  EXPECT_EQ(RecordingFields(recorded), expected);
  EXPECT_EQ(RecordedSeed(recorded), 17);
  std::vector<ScriptStep> withComments;
  std::vector<ScriptStep> without;
  std::string error;
  ASSERT_TRUE(ParseKeyScript(recorded, withComments, error)) << error;
  ASSERT_TRUE(ParseKeyScript(plain, without, error)) << error;
  EXPECT_EQ(Keys(withComments), Keys(without));
  EXPECT_EQ(Keys(without).size(), keys.size());

  std::vector<std::int64_t> times;
  std::size_t start = 0;
  // Cuts the recording at each line feed and hands over the line without it. The seed and field
  // lines yield no time, so only the three key lines add to the list.
  for (std::size_t end; (end = recorded.find('\n', start)) != std::string::npos; start = end + 1)
    if (const auto time = KeyLineTime(std::string_view(recorded).substr(start, end - start)))
      times.push_back(*time);
  EXPECT_EQ(times, (std::vector<std::int64_t>{0, 1250, 999999999999}));
}

TEST(RecordingHeader, OnlyWellFormedFieldsAndTimesAreRead) {
  // A line break in a value would end the comment and let the rest be parsed as keys, so no line
  // is made at all. Names must start with a small letter and hold no blank or colon.
  for (const auto& [name, value] :
       std::vector<std::pair<const char*, const char*>>{{"", "x"},
                                                        {"Trainee", "x"},
                                                        {"1st", "x"},
                                                        {"two words", "x"},
                                                        {"a:b", "x"},
                                                        {"trainee", "two\nlines"},
                                                        {"trainee", "a\rb"}})
    EXPECT_EQ(RecordingFieldLine(name, value), std::nullopt) << name << " " << value;
  EXPECT_EQ(RecordingFieldLine("day-2", "ok"), "# day-2: ok\n");

  // Only two of these lines are fields: the first trainee line, whose carriage return is dropped,
  // and the empty notes. A field needs "# " at the very start of the line and a blank after the
  // colon if a value follows.
  const std::string script =
      "# seed 4\r\n# trainee: Вера\r\n# a comment, not a field\n#trainee: no blank\n"
      "# Trainee: capital\n# notes:\n# notes:no blank after the colon\n  # trainee: indented\n"
      "Enter # trainee: after a key\n";
  EXPECT_EQ(RecordingFields(script),
            (std::vector<RecordingField>{{"trainee", "Вера"}, {"notes", ""}}));

  // A time counts only behind a key, so a line with nothing before its # has none. Text after the
  // digits spoils it, except for a carriage return at the end of the line.
  const struct {
    const char* line;
    std::optional<std::int64_t> time;
  } lines[] = {
      {"Enter # t=12345", 12345},
      {"Enter # t=12345\r", 12345},
      {"Code:35\t# t=0", 0},
      {"Enter", std::nullopt},
      {"# t=5", std::nullopt},
      {"Enter # t=", std::nullopt},
      {"Enter # t=12a", std::nullopt},
      {"Enter #t=5", std::nullopt},
      {"Enter # t=5 more", std::nullopt},
  };
  for (const auto& c : lines) EXPECT_EQ(KeyLineTime(c.line), c.time) << c.line;
}
