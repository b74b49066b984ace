/*
 * Reads fixed-size screen records from data files and puts them on the console. ReadScreenImage
 * does the reading for the rest and ends the program on a missing or short file, so
 * LoadScreenImage replaces Console.screen only with a complete record. ShowInstructions pages
 * through three such files, keeping its place in a local variable.
 */
#include "console/screen_image.h"

#include <algorithm>

#include "console/console.h"
#include "console/keys.h"
#include "console/text_window.h"
#include "platform/data_files.h"
#include "platform/fatal.h"

namespace {

constexpr int kInstructionPages = 3;
const char* const kInstructionFiles[kInstructionPages] = {"ii1.tmp", "ii2.tmp", "ii3.tmp"};

}  // namespace

ScreenImage ReadScreenImage(const std::string& fileName) {
  const DataFile file = ReadDataFile(fileName, kScreenImageBytes);
  if (!file.found) {
    const std::string searched = file.path.empty() ? "no data folders" : file.path;
    Fatal("data file \"" + fileName + "\" not found (searched: " + searched + ")");
  }
  // A longer file passes: the bytes after the first record are left alone.
  if (file.bytes.size() < kScreenImageBytes) {
    Fatal("data file " + file.path + " is " + std::to_string(file.bytes.size()) +
          " bytes, shorter than one " + std::to_string(kScreenImageBytes) + "-byte screen record");
  }
  ScreenImage image;
  std::copy_n(file.bytes.begin(), image.leading.size(), image.leading.begin());
  // The cells start at byte 4, straight after the leading bytes; copying from byte 0 would shift
  // the whole picture by two cells.
  std::copy_n(file.bytes.begin() + static_cast<std::ptrdiff_t>(image.leading.size()),
              image.cells.size(), image.cells.begin());
  return image;
}

void CheckScreenImages() {
  for (const char* name : kScreenImageFiles) ReadScreenImage(name);
}

void LoadScreenImage(const std::string& fileName) {
  Console.screen = ReadScreenImage(fileName).cells;
  // Row 25 is the prompt row of whatever follows, whatever the picture holds there.
  SetTextBackground(1);
  // Cursor positions count from the current window, so this is the screen's last row only while
  // the window is the whole screen.
  MoveCursor(1, 25);
  ClearToEndOfLine();
  MoveCursor(80, 25);
}

void ShowInstructions() {
  int page = 1;
  LoadScreenImage(kInstructionFiles[page - 1]);
  for (;;) {
    const KeyPress key = ReadKey(KeyWait::kPages);
    if (IsPlain(key, kKeyEsc)) return;
    int next = page;
    if (IsExtended(key, kKeyPgUp)) next = IntMax(1, page - 1);
    if (IsExtended(key, kKeyPgDn)) next = IntMin(page + 1, kInstructionPages);
    // At either end the clamp gives back the same page (PgUp on page 1 yields IntMax(1, 0) = 1),
    // so the file is not read again.
    if (next != page) {
      page = next;
      LoadScreenImage(kInstructionFiles[page - 1]);
    }
  }
}
