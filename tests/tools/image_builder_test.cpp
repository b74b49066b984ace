/*
 * Runs the image builder on a picture given as two source texts, characters and colours, and
 * checks the file it writes or the message it refuses with. Build puts both texts in a temporary
 * folder, runs the program on them and hands back its status, its messages and the bytes written.
 * The tests then look at single cells of those bytes through CharAt and Byte. One test fixes the
 * bytes of a good picture, one runs a table of faulty sources, and one checks the statuses for an
 * unreadable source and for wrong arguments.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

struct Built {
  ProcessRun run;
  std::string record;  // the output file, empty when none was written
};

Built Build(const std::string& text, const std::string& colours) {
  TempFolder folder;
  folder.Write("page.txt", text);
  folder.Write("page.attr", colours);
  Built built;
  built.run = RunProcess(
      std::string(KRENOT_IMAGE_BUILDER) + " " + ShellQuoted(folder.File("page.txt")) + " " +
      ShellQuoted(folder.File("page.attr")) + " " + ShellQuoted(folder.File("page.img")));
  if (std::filesystem::exists(folder.File("page.img"))) built.record = folder.Read("page.img");
  return built;
}

// The cast keeps bytes from 0x80 up positive where char is signed, so that they compare with the
// unsigned values expected; at() throws on a record that is too short.
unsigned Byte(const std::string& record, std::size_t at) {
  return static_cast<unsigned char>(record.at(at));
}

// Byte offsets of a cell's character and attribute in the record.
std::size_t CharAt(int column, int row) {
  // Four bytes precede the cells, which take two bytes each, row by row. Column 3 of row 3 is at 4
  // + 2 * (160 + 2) = 328 with its attribute at 329; the last cell starts at 4002, hence a record
  // of 4004 bytes.
  return 4 + 2 * static_cast<std::size_t>(80 * (row - 1) + (column - 1));
}

const char* const kColours =
    "# a comment line\n"
    "key . 7 0   # grey on black\n"
    "key # 14 1 blink\n"
    "default .\n"
    "grid\n"
    "#.#\n";

TEST(ImageBuilder, BuildsOneRecordInCodePage866) {
  const Built built = Build("Ж╬▲\n\n  end\n", kColours);
  ASSERT_EQ(built.run.status, 0) << built.run.errors;
  ASSERT_EQ(built.record.size(), 4004u);
  EXPECT_EQ(Byte(built.record, CharAt(1, 1)), 0x86u);  // Ж
  EXPECT_EQ(Byte(built.record, CharAt(2, 1)), 0xCEu);  // ╬
  EXPECT_EQ(Byte(built.record, CharAt(3, 1)), 0x1Eu);  // ▲, a PC glyph below 32
  EXPECT_EQ(Byte(built.record, CharAt(3, 3)), static_cast<unsigned>('e'));
  EXPECT_EQ(Byte(built.record, CharAt(4, 1)), static_cast<unsigned>(' ')) << "short rows pad";
  EXPECT_EQ(Byte(built.record, CharAt(80, 25)), static_cast<unsigned>(' ')) << "missing rows";
  // Blink is bit 7, the background bits 4 to 6, the foreground the low four: 0x80 + 1 * 16 + 14 =
  // 0x9E.
  EXPECT_EQ(Byte(built.record, CharAt(1, 1) + 1), 0x9Eu) << "blinking yellow on blue";
  EXPECT_EQ(Byte(built.record, CharAt(2, 1) + 1), 0x07u);
  EXPECT_EQ(Byte(built.record, CharAt(3, 1) + 1), 0x9Eu);
  EXPECT_EQ(Byte(built.record, CharAt(4, 1) + 1), 0x07u) << "the default fills the rest";
  EXPECT_EQ(Byte(built.record, CharAt(80, 25) + 1), 0x07u);
}

TEST(ImageBuilder, RefusesWhatItCannotConvertNamingFileAndLine) {
  const std::string wide(81, 'x');
  const std::string rows26 = [] {
    std::string text;
    for (int i = 0; i < 26; ++i) text += "row\n";
    return text;
  }();
  // Each case has a fault in one source only: the faulty texts go with kColours, the faulty
  // colours with the plain text "ok". So the file named in the message must be the one at fault.
  const struct {
    const char* name;
    std::string text;
    std::string colours;
    std::string where;
    std::string what;
  } cases[] = {
      {"a character outside CP866", "ok\nok\nцена 5 €\n", kColours, "page.txt:3:", "U+20AC"},
      {"a tab", "a\tb\n", kColours, "page.txt:1:", "not in code page 866"},
      {"a row wider than 80", "ok\n" + wide + "\n", kColours, "page.txt:2:", "wider than 80"},
      {"more than 25 rows", rows26, kColours, "page.txt:26:", "more than 25 rows"},
      {"malformed UTF-8", "ok\n\xD0\n", kColours, "page.txt:2:", "malformed UTF-8"},
      {"an unknown colour key", "ok\n", "key . 7 0\ndefault .\ngrid\n...\n..Q\n",
       "page.attr:5:", "unknown colour key 'Q' in column 3"},
      {"a blank in the grid", "ok\n", "key . 7 0\ndefault .\ngrid\n. .\n",
       "page.attr:4:", "unknown colour key"},
      {"a foreground above 15", "ok\n", "key . 16 0\ndefault .\n",
       "page.attr:1:", "foreground '16'"},
      {"a background above 7", "ok\n", "key . 7 8\ndefault .\n", "page.attr:1:", "background '8'"},
      {"a key defined twice", "ok\n", "key . 7 0\nkey . 1 0\ndefault .\n",
       "page.attr:2:", "defined twice"},
      {"an unknown default", "ok\n", "key . 7 0\ndefault x\n", "page.attr:2:", "'x'"},
      {"no default", "ok\n", "key . 7 0\ngrid\n", "page.attr:", "no default key"},
      {"a grid row wider than 80", "ok\n", "key . 7 0\ndefault .\ngrid\n" + std::string(81, '.'),
       "page.attr:4:", "more than 80"},
      {"a stray line", "ok\n", "key . 7 0\ncolour . 7 0\ndefault .\n", "page.attr:2:", "expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Built built = Build(c.text, c.colours);
    EXPECT_NE(built.run.status, 0);
    EXPECT_NE(built.run.status, -1);
    EXPECT_NE(built.run.errors.find(c.where), std::string::npos) << built.run.errors;
    EXPECT_NE(built.run.errors.find(c.what), std::string::npos) << built.run.errors;
    EXPECT_TRUE(built.record.empty()) << "no picture is written";
  }
}

TEST(ImageBuilder, AnUnreadableSourceOrWrongArgumentsFail) {
  const ProcessRun missing = RunProcess(std::string(KRENOT_IMAGE_BUILDER) +
                                        " /nonexistent/a.txt /nonexistent/a.attr /tmp/x.img");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.errors.find("/nonexistent/a.txt"), std::string::npos) << missing.errors;
  // A wrong number of arguments has a status of its own, 2, apart from the 1 of a source that
  // cannot be read.
  EXPECT_EQ(RunProcess(std::string(KRENOT_IMAGE_BUILDER) + " only-one").status, 2);
}

}  // namespace
