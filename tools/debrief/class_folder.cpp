/*
 * Sorts a folder's entries into recordings, unreadable files and skipped ones, and gives
 * recordings distinct names for display. ClassFiles passes each directory entry to Classified,
 * which decides by name and type first and opens a file only when those allow it. TraineeNames
 * works on file names alone and answers in the order it was given, so callers can match results by
 * index.
 */
#include "tools/debrief/class_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>

#include "platform/key_script.h"
#include "platform/message_text.h"
#include "program/session_setup.h"

namespace {

// Enough of a file to see whether it opens with a seed line.
constexpr std::size_t kHeadBytes = 16;

// The file's first bytes, or the system's error number of an open or a read that failed.
struct Head {
  std::string text;
  int error = 0;
};

Head FileHead(const std::string& path) {
  Head head;
  // O_NONBLOCK keeps the open from waiting for a writer should the path be a FIFO.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    head.error = errno;
    return head;
  }
  char buffer[kHeadBytes];
  // A read may return fewer bytes than asked or be interrupted, so it repeats until the head is
  // full, the file ends or an error comes. A shorter file simply leaves a shorter text.
  while (head.text.size() < kHeadBytes) {
    const ssize_t n = read(fd, buffer, kHeadBytes - head.text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) head.error = errno;
    if (n <= 0) break;
    head.text.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return head;
}

ClassFile Classified(const std::filesystem::directory_entry& entry) {
  ClassFile file;
  file.path = entry.path().string();
  file.name = entry.path().filename().string();
  std::error_code ec;
  // The name is tested before the type, so a hidden folder is noted as a hidden file.
  if (file.name.empty() || file.name[0] == '.') {
    file.note = "скрытый файл";
    return file;
  }
  if (entry.is_directory(ec)) {
    file.note = "папка";
    return file;
  }
  // On an error these calls return false, so an entry whose type cannot be told ends here as
  // skipped.
  if (!entry.is_regular_file(ec)) {
    file.note = "не обычный файл";
    return file;
  }
  const Head head = FileHead(file.path);
  if (head.error != 0) {
    // A ScriptFile is filled in just to get the wording ReadProblemText gives for a failed read.
    ScriptFile failed;
    failed.problem = ScriptFile::Problem::kUnreadable;
    failed.error = head.error;
    file.kind = ClassFile::Kind::kUnreadable;
    file.note = ReadProblemText(failed, file.path);
    return file;
  }
  if (BeginsWithSeedLine(head.text)) {
    file.kind = ClassFile::Kind::kRecording;
  } else {
    file.note = "не запись: первая строка не «# seed N»";
  }
  return file;
}

}  // namespace

std::vector<ClassFile> ClassFiles(const std::string& folder) {
  std::vector<ClassFile> files;
  std::error_code ec;
  // A folder that cannot be opened yields no entries, hence an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    files.push_back(Classified(entry));
  std::sort(files.begin(), files.end(),
            [](const ClassFile& a, const ClassFile& b) { return a.name < b.name; });
  return files;
}

std::vector<std::string> TraineeNames(const std::vector<std::string>& fileNames) {
  std::map<std::string, int> stems;
  // Stems are counted over the whole list first, so that the first of two equal stems gets its
  // full file name too.
  for (const std::string& name : fileNames) ++stems[std::filesystem::path(name).stem().string()];
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (const std::string& fileName : fileNames) {
    const std::string stem = std::filesystem::path(fileName).stem().string();
    const std::string base = Escaped(stems[stem] > 1 ? fileName : stem);
    // Two names apart in their bytes may still read the same once escaped.
    std::string name = base;
    // The number rises until the name is free: a second "a" becomes "a (2)", a third "a (3)".
    for (int n = 2; !taken.insert(name).second; ++n) name = base + " (" + std::to_string(n) + ")";
    names.push_back(name);
  }
  return names;
}
