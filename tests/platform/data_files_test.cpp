// Where the data files are looked for, and how each way a file can be bad stops the game.
#include "platform/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "console/screen_image.h"
#include "platform/fatal.h"
#include "tests/support/temp_folder.h"

namespace {

// Each kind of bad file is tried under all these names, so a message with one fixed name in it
// would fail.
const char* const kImages[] = {"Karta.Col", "ii1.tmp", "ii2.tmp", "ii3.tmp", "fone.tmp"};

TEST(DataFiles, TheCurrentFolderComesFirstThenTheProgramsOwnThenItsShareThenTheBuilds) {
  const std::vector<std::string> dirs = DefaultDataDirectories();
  // On Linux this link leads to the running executable, whatever the current folder or the way it
  // was started.
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::vector<std::string> expected = {".", program.string(),
                                             (program.parent_path() / "share" / "krenot").string(),
                                             KRENOT_DATA_DIR};
  EXPECT_EQ(dirs, expected) << "this test program lives in the build tree";
  // The program's own folders and the build's data folder can overlap here, yet the latter must be
  // listed once.
  EXPECT_EQ(std::count(dirs.begin(), dirs.end(), std::string(KRENOT_DATA_DIR)), 1);
}

// Each way a data folder can fail to hold a usable copy of a file; every one ends the game with
// status 1 and a message that names the file.
struct BadFile {
  const char* name;
  // Puts the fault into a new data folder, under the given file name.
  void (*make)(const TempFolder& data, const std::string& file);
  // Text that must occur somewhere in the message, beside the file's name.
  const char* problem;
  bool needsUnprivileged;  // root reads whatever the permission bits say
};

void Missing(const TempFolder&, const std::string&) {}
void Empty(const TempFolder& data, const std::string& file) {
  data.Write(file, "");
}
void OneByteShort(const TempFolder& data, const std::string& file) {
  // 4003 bytes, the longest file that is still too short.
  data.Write(file, std::string(kScreenImageBytes - 1, '\x07'));
}
void AFolder(const TempFolder& data, const std::string& file) {
  // A folder does not count as the file at all, so the message is "not found" rather than a read
  // error.
  std::filesystem::create_directory(data.File(file));
}
void NoReadPermission(const TempFolder& data, const std::string& file) {
  data.Write(file, std::string(kScreenImageBytes, '\x07'));
  // The permissions go last, because the file has to be written first.
  chmod(data.File(file).c_str(), 0);
}
// A regular file that opens but fails on reading (its first page is never mapped).
void ReadFails(const TempFolder& data, const std::string& file) {
  std::filesystem::create_symlink("/proc/self/mem", data.File(file));
}

const BadFile kBadFiles[] = {
    {"missing", Missing, "not found", false},
    {"empty", Empty, "is 0 bytes, shorter than one 4004-byte screen record", false},
    {"one byte short", OneByteShort, "is 4003 bytes, shorter than one 4004-byte", false},
    {"a folder in its place", AFolder, "not found", false},
    {"no read permission", NoReadPermission, "cannot be read: Permission denied", true},
    {"a read error", ReadFails, "cannot be read: Input/output error", false},
};

// Hands back the message and, through status, the exit status. When nothing is thrown, status
// stays 0 and the text matches no expected problem, so the caller's checks fail.
std::string FatalMessageReading(const std::string& file, int& status) {
  status = 0;
  try {
    ReadScreenImage(file);
  } catch (const FatalError& e) {
    status = e.status();
    return e.what();
  }
  return "(no fatal error)";
}

TEST(DataFiles, EveryBadFileEndsTheGameNamingIt) {
  // The directory list is shared by the whole process, so each test that changes it puts the saved
  // one back for those that follow.
  const std::vector<std::string> saved = DataDirectories();
  for (const BadFile& bad : kBadFiles) {
    if (bad.needsUnprivileged && geteuid() == 0) continue;
    for (const char* image : kImages) {
      SCOPED_TRACE(std::string(bad.name) + " " + image);
      // A new folder for each pass, so that no file of an earlier pass can be found.
      TempFolder data;
      bad.make(data, image);
      SetDataDirectories({data.path()});
      int status = 0;
      const std::string message = FatalMessageReading(image, status);
      EXPECT_EQ(status, 1);
      EXPECT_NE(message.find(image), std::string::npos) << message;
      EXPECT_NE(message.find(bad.problem), std::string::npos) << message;
    }
  }
  SetDataDirectories(saved);
}

TEST(DataFiles, AnUnreadableFileIsNotPassedOverForALaterFolder) {
  const std::vector<std::string> saved = DataDirectories();
  TempFolder first;
  TempFolder second;
  ReadFails(first, "ii1.tmp");
  // A usable copy in the second folder: a search that went on past the read error would succeed
  // and hide it.
  second.Write("ii1.tmp", std::string(kScreenImageBytes, 'x'));
  SetDataDirectories({first.path(), second.path()});
  int status = 0;
  const std::string message = FatalMessageReading("ii1.tmp", status);
  // Position 0 means the message begins with this text, path of the first folder included.
  EXPECT_EQ(message.find("data file " + first.File("ii1.tmp") + " cannot be read"), 0u) << message;
  SetDataDirectories(saved);
}

TEST(DataFiles, APipeOfTheFilesNameIsPassedOverWithoutWaitingForAWriter) {
  const std::vector<std::string> saved = DataDirectories();
  TempFolder data;
  // Asserted before the directories are changed, since a failed ASSERT leaves the test at once,
  // past the line that restores them.
  ASSERT_EQ(mkfifo(data.File("ii2.tmp").c_str(), 0600), 0);
  SetDataDirectories({data.path()});
  int status = 0;
  // A plain open of a FIFO for reading blocks until somebody writes, so a mistake here would show
  // as a hang, not as a failed check.
  EXPECT_NE(FatalMessageReading("ii2.tmp", status).find("\"ii2.tmp\" not found"),
            std::string::npos);
  SetDataDirectories(saved);
}

}  // namespace
