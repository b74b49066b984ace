/*
 * Checks how a stored picture record reaches the text screen and what happens when its file cannot
 * be used. Records made up here are written to temporary folders that the data directories point
 * to, so a test decides which file the loader meets; a missing or short one must end a direct
 * load, the game and the replay tool alike. The instruction pages are driven by key scripts whose
 * snap steps call a hook to look at the screen. The built pictures are compared cell by cell with
 * their text and colour sources.
 */
#include "console/screen_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "console/console.h"
#include "console/text_window.h"
#include "encoding/cp866.h"
#include "platform/data_files.h"
#include "platform/fatal.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"

namespace {

const char* const kImages[] = {"Karta.Col", "ii1.tmp", "ii2.tmp", "ii3.tmp", "fone.tmp"};

// A record whose every cell holds one character and one attribute.
std::vector<std::uint8_t> Record(std::uint8_t ch, std::uint8_t attribute) {
  // Four leading bytes that do not reach the screen, then 80 x 25 = 2000 cells of character and
  // attribute, 4004 bytes in all.
  std::vector<std::uint8_t> bytes = {'T', 'E', 'S', 'T'};
  for (int cell = 0; cell < 2000; ++cell) {
    bytes.push_back(ch);
    bytes.push_back(attribute);
  }
  return bytes;
}

// Returns the text of the fatal error, or a fixed phrase if the load succeeds, so a test can
// compare either outcome as a string. A successful load also changes the screen.
std::string FatalMessage(const std::string& fileName) {
  try {
    LoadScreenImage(fileName);
  } catch (const FatalError& e) {
    return e.what();
  }
  return "(no fatal error)";
}

TEST(ScreenImage, RowTwentyFiveIsBlankOnBlueWhateverTheImageHolds) {
  Harness h;
  TempFolder data;
  data.Write("picture.tmp", Record('x', 0xCE));  // blinking yellow on red everywhere
  SetDataDirectories({data.path()});
  SetWindow(1, 1, 80, 25);
  // Foreground 14 on background 0. Blanking row 25 keeps the 14 and sets the background to 1,
  // which gives 16 + 14 = 0x1E.
  SetColours(14, 0);
  const TextWindow recorded = RecordedWindow;

  LoadScreenImage("picture.tmp");

  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(Harness::Row(row), std::string(80, 'x')) << "row " << row;
    EXPECT_EQ(Harness::Attr(1, row), 0xCE);
    EXPECT_EQ(Harness::Attr(80, row), 0xCE);
  }
  EXPECT_EQ(Harness::Row(25), std::string(80, ' '));
  for (int column = 1; column <= 80; ++column)
    ASSERT_EQ(Harness::Attr(column, 25), 0x1E) << "yellow kept, blue behind, column " << column;
  EXPECT_EQ(CurrentAttribute(), 0x1E);
  EXPECT_EQ(RecordedWindow, recorded) << "the recorded window and colours stay";
  EXPECT_EQ(ScreenCursorColumn(), 80);
  EXPECT_EQ(ScreenCursorRow(), 25);
}

TEST(ScreenImage, ALongerFileShowsItsFirstRecordOnly) {
  Harness h;
  TempFolder data;
  std::vector<std::uint8_t> bytes = Record('1', 0x17);
  const std::vector<std::uint8_t> second = Record('2', 0x4F);
  bytes.insert(bytes.end(), second.begin(), second.end());
  // Three stray bytes, so the length is not a whole number of records either; 8011 bytes are
  // accepted and the first 4004 are used.
  bytes.insert(bytes.end(), {'3', '3', '3'});
  data.Write("two.tmp", bytes);
  SetDataDirectories({data.path()});

  LoadScreenImage("two.tmp");

  EXPECT_EQ(Harness::Row(1), std::string(80, '1'));
  EXPECT_EQ(Harness::Row(24), std::string(80, '1'));
  EXPECT_EQ(Harness::Attr(80, 24), 0x17);
}

TEST(ScreenImage, AMissingOrShortFileEndsTheProgramNamingIt) {
  Harness h;
  TempFolder data;
  SetDataDirectories({data.path(), data.path() + "/nowhere"});
  EXPECT_EQ(FatalMessage("Karta.Col"), "data file \"Karta.Col\" not found (searched: " +
                                           data.path() + ", " + data.path() + "/nowhere)");

  // 4003 is one byte under a full record, the largest size that must be refused.
  for (const std::size_t size : {0, 100, 4003}) {
    std::vector<std::uint8_t> bytes = Record('x', 0x07);
    bytes.resize(size);
    data.Write("Karta.Col", bytes);
    EXPECT_EQ(FatalMessage("Karta.Col"), "data file " + data.File("Karta.Col") + " is " +
                                             std::to_string(size) +
                                             " bytes, shorter than one 4004-byte screen record");
  }
  data.Write("Karta.Col", Record('x', 0x07));
  EXPECT_EQ(FatalMessage("Karta.Col"), "(no fatal error)") << "exactly one record is enough";
}

TEST(ScreenImage, AFolderOfTheFilesNameIsNotTheFile) {
  Harness h;
  TempFolder first;
  TempFolder second;
  // A directory of the right name must not stop the search, or the good file in the second folder
  // would not be reached.
  std::filesystem::create_directory(first.File("ii1.tmp"));
  SetDataDirectories({first.path()});
  EXPECT_EQ(FatalMessage("ii1.tmp"),
            "data file \"ii1.tmp\" not found (searched: " + first.path() + ")");

  second.Write("ii1.tmp", Record('s', 0x1F));
  SetDataDirectories({first.path(), second.path()});
  LoadScreenImage("ii1.tmp");
  EXPECT_EQ(Harness::Row(1), std::string(80, 's'));
}

// A bad data folder ends the game itself at the first picture it needs, whichever that is.
struct BrokenData {
  const char* name;
  const char* keys;        // what gets the game to the picture
  const char* brokenFile;  // missing when shortBy is 0, else this many bytes short
  // Counted from the full record: 4004 - 3004 leaves the 1000 bytes named in the problem text, and
  // 4004 leaves an empty file that still exists.
  std::size_t shortBy;
  const char* problem;
};

// Three Enters bring the game to the first instruction page, PgDn to the second, and Esc leaves
// the pages for the map.
const BrokenData kBrokenData[] = {
    {"no instruction pages", "Enter Enter Enter", "ii1.tmp", 0, "not found"},
    {"a short second page", "Enter Enter Enter PgDn", "ii2.tmp", 3004, "is 1000 bytes"},
    {"no map", "Enter Enter Enter Esc", "Karta.Col", 0, "not found"},
    {"a short map", "Enter Enter Enter Esc", "Karta.Col", 4004, "is 0 bytes"},
};

// Builds a folder in which the one broken picture is the only thing wrong. The copy is cut short,
// not the built file itself.
void FillDataFolder(const TempFolder& data, const BrokenData& broken) {
  for (const char* image : kImages) {
    if (std::string(image) == broken.brokenFile && broken.shortBy == 0) continue;
    data.Copy(std::string(KRENOT_DATA_DIR) + "/" + image, image);
    if (std::string(image) == broken.brokenFile)
      std::filesystem::resize_file(data.File(image), kScreenImageBytes - broken.shortBy);
  }
}

TEST(ScreenImage, TheGameStopsOnABadDataFolder) {
  for (const BrokenData& broken : kBrokenData) {
    SCOPED_TRACE(broken.name);
    TempFolder data;
    FillDataFolder(data, broken);
    Harness h(broken.keys);
    SetDataDirectories({data.path()});
    // Stays in place if the game ends without a FatalError, so the two searches below fail and
    // print it.
    std::string message = "(no fatal error)";
    try {
      h.RunGame();
    } catch (const FatalError& e) {
      message = e.what();
      EXPECT_NE(e.status(), 0);
    }
    EXPECT_NE(message.find(broken.brokenFile), std::string::npos) << message;
    EXPECT_NE(message.find(broken.problem), std::string::npos) << message;
  }
}

TEST(ScreenImage, TheReplayToolStopsOnABadDataFolderWithTheReasonOnStandardError) {
  for (const BrokenData& broken : kBrokenData) {
    SCOPED_TRACE(broken.name);
    TempFolder data;
    FillDataFolder(data, broken);
    TempFolder scratch;
    // Keys go on past the picture, so the tool cannot be stopping just because its script ran out
    // there.
    scratch.Write("keys.txt", std::string(broken.keys) + " Esc End\n");
    const ProcessRun run =
        RunProcess(std::string(KRENOT_REPLAY) + " --dir " + ShellQuoted(data.path()) + " " +
                   ShellQuoted(scratch.File("keys.txt")));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.status, -1) << "it exits, it does not crash";
    EXPECT_NE(run.errors.find(broken.brokenFile), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(broken.problem), std::string::npos) << run.errors;
  }
}

// Each page says which page it is; the hook reads that, then scribbles on the screen, so the
// next look tells whether the page was loaded again in between.
TEST(Instructions, PagingStopsAtBothEndsWithoutReloading) {
  Harness h("snap PgUp snap PgDn snap PgDn snap PgDn snap PgUp snap x Home Enter snap Esc");
  TempFolder data;
  for (int page = 1; page <= 3; ++page)
    data.Write("ii" + std::to_string(page) + ".tmp",
               Record(static_cast<std::uint8_t>('0' + page), 0x1F));
  SetDataDirectories({data.path()});
  std::string seen;
  // Runs at each snap. It reads a cell in the middle of the page, then overwrites it: a digit
  // means the page was loaded since the last look, a star that it was not. Cell (1, 1) is left
  // alone for the last check.
  h.terminal().SetHook([&seen](ScriptStep::Kind) {
    seen += static_cast<char>(CellChar(40, 12));
    PutCell(40, 12, '*', 0x07);
  });
  SetWindow(1, 1, 80, 25);

  ShowInstructions();

  // PgUp on page 1, PgDn on page 3 and the keys x, Home and Enter lead to the stars, so none of
  // them loads a page again.
  EXPECT_EQ(seen, "1*23*2*");
  EXPECT_EQ(h.terminal().KeysLeft(), 0u) << "Esc ends the pages";
  EXPECT_EQ(CellChar(1, 1), '2') << "the last page shown stays";
}

TEST(Instructions, EachBuiltPageSaysWhichPageItIs) {
  Harness h("snap PgDn snap PgDn snap Esc");
  std::vector<std::string> titles;
  h.terminal().SetHook([&titles](ScriptStep::Kind) { titles.push_back(Harness::Row(1)); });
  SetWindow(1, 1, 80, 25);
  ShowInstructions();
  ASSERT_EQ(titles.size(), 3u);
  for (int page = 1; page <= 3; ++page) {
    const std::string& title = titles[static_cast<std::size_t>(page - 1)];
    EXPECT_NE(title.find("лист " + std::to_string(page) + " из 3"), std::string::npos) << title;
  }
}

// The pages as start-up shows them, in the colours it leaves set: row 25 blank, the cursor in
// the corner.
TEST(Instructions, EachPageAsShownMatchesItsGolden) {
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    std::string keys;
    for (int turn = 1; turn < page; ++turn) keys += "PgDn ";
    Harness h(keys);
    SetWindow(1, 1, 80, 25);
    SetColours(1, 15);
    // Without an Esc the pages wait until the keys run out, which leaves the page on the screen
    // for the comparison.
    EXPECT_THROW(ShowInstructions(), ScriptEnded);
    ExpectGoldenScreen("instruction_page" + std::to_string(page));
  }
}

// The readable sources of an image, read independently of the builder: the text layer line by
// line, the colour layer as a legend and a grid of keys.
struct SourceImage {
  std::vector<std::string> rows;          // 25 rows of 80 characters, UTF-8
  std::vector<std::vector<int>> colours;  // 25 rows of 80 attributes
};

// A file that cannot be opened gives no lines and no error. For a colour source this surfaces
// later, when the legend lookup throws.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

SourceImage ReadSource(const std::string& name) {
  const std::string base = std::string(KRENOT_SOURCE_DIR) + "/data/" + name;
  SourceImage image;
  // A source line may leave out its trailing blanks but must not exceed 80 characters. The padding
  // has to count characters, since a Cyrillic letter takes two bytes in UTF-8.
  for (const std::string& line : Lines(base + ".txt"))
    image.rows.push_back(line + std::string(static_cast<std::size_t>(80 - TextLength(line)), ' '));
  image.rows.resize(25, std::string(80, ' '));

  std::map<char, int> legend;
  char fallback = 0;
  std::vector<std::string> grid;
  bool inGrid = false;
  for (const std::string& line : Lines(base + ".attr")) {
    // Once the grid has begun, lines are taken whole: reading them as words would lose their
    // column positions, and a row could be mistaken for a legend entry.
    if (inGrid) {
      grid.push_back(line);
      continue;
    }
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "grid") inGrid = true;
    if (word == "default") words >> fallback;
    if (word == "key") {
      char key = 0;
      int fg = 0;
      int bg = 0;
      std::string blink;
      words >> key >> fg >> bg >> blink;
      // For example, foreground 14, background 4 and blink give 14 + 64 + 128 = 206, or 0xCE.
      legend[key] = fg | bg << 4 | (blink == "blink" ? 0x80 : 0);
    }
  }
  grid.resize(25);
  // Missing rows and the ends of short ones take the default key, so that key needs a legend
  // entry; at() throws for a key without one.
  for (std::string& row : grid) {
    row.resize(80, fallback);
    std::vector<int> attrs;
    for (const char key : row) attrs.push_back(legend.at(key));
    image.colours.push_back(attrs);
  }
  return image;
}

TEST(ScreenImage, EachBuiltImageShowsWhatItsSourceDraws) {
  for (const char* name : kImages) {
    SCOPED_TRACE(name);
    Harness h;
    const SourceImage source = ReadSource(name);
    SetWindow(1, 1, 80, 25);
    SetColours(1, 15);
    // All 25 rows as built, then the loaded screen with row 25 blanked.
    Console.screen = ReadScreenImage(name).cells;
    // The record was copied straight to the screen, so row 25 is still as stored here; it is
    // blanked only by the load that follows.
    for (int row = 1; row <= 25; ++row) {
      ASSERT_EQ(Harness::Row(row), source.rows[static_cast<std::size_t>(row - 1)]) << "row " << row;
      for (int column = 1; column <= 80; ++column)
        ASSERT_EQ(
            Harness::Attr(column, row),
            source.colours[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)])
            << "column " << column << ", row " << row;
    }
    LoadScreenImage(name);
    for (int row = 1; row <= 24; ++row)
      EXPECT_EQ(Harness::Row(row), source.rows[static_cast<std::size_t>(row - 1)]);
    EXPECT_EQ(Harness::Row(25), std::string(80, ' '));
  }
}

TEST(ScreenImage, InstructionPagesKeepTheirTextAboveRowTwentyFive) {
  for (const char* name : {"ii1.tmp", "ii2.tmp", "ii3.tmp", "fone.tmp"}) {
    const SourceImage source = ReadSource(name);
    // Index 24 is row 25, which the load blanks, so text placed there would be lost.
    EXPECT_EQ(source.rows[24], std::string(80, ' ')) << name << ": row 25 is never shown";
  }
  const SourceImage map = ReadSource("Karta.Col");
  EXPECT_EQ(map.rows[0] + map.rows[1], std::string(160, ' ')) << "rows 1-2 lie under the menu";
}

}  // namespace
