/*
 * Decides whether an output path may be written to, before anything is written there. Both checks
 * stat the target, let a path that stat cannot reach through as new, and answer with nothing or
 * with one line of text naming the path. What already exists is judged by its content: FileStart
 * reads the head of a file, and IsDebriefPage or the CSV's opening text recognises it. No file is
 * created, changed or locked here, so an answer describes only the moment of the check.
 */
#include "tools/debrief/page_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/message_text.h"
#include "tools/debrief/class_csv.h"
#include "tools/debrief/session_page.h"

namespace {

// The head of a page lies well within its first bytes.
constexpr std::size_t kHeadBytes = 4096;

std::string Named(const std::string& path) {
  return "'" + Escaped(path) + "'";
}

// A file that cannot be opened gives the same empty text as an empty one. IsDebriefPage rejects
// empty text, so an unreadable file is refused, not taken for an old page.
std::string FileStart(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[kHeadBytes];
  ssize_t n = 0;
  // One read may return fewer bytes than asked for, so the loop goes on until the head is full,
  // the file ends (0) or an error comes (-1). What was read before an error is kept.
  while (text.size() < kHeadBytes && (n = read(fd, buffer, kHeadBytes - text.size())) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return text;
}

// Pages made before they carried the marker open with these lines and this title, and their
// style follows the title; they are replaced as the newer ones are.
constexpr std::string_view kUnmarkedPageStart =
    "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\"/>\n<meta "
    "name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>КРЕНОТ: ";
constexpr std::string_view kUnmarkedPageStyle = "</title>\n<style>\nbody{font:14px/1.45 system-ui";

}  // namespace

bool IsDebriefPage(std::string_view text) {
  // Only the head counts, so a marker quoted far down in some other document does not make it a
  // page.
  const std::string_view head = text.substr(0, std::min(text.size(), kHeadBytes));
  if (head.rfind("<!DOCTYPE html>", 0) != 0) return false;
  if (head.find(kPageMarker) != std::string_view::npos) return true;
  return head.rfind(kUnmarkedPageStart, 0) == 0 &&
         head.find(kUnmarkedPageStyle) != std::string_view::npos;
}

std::optional<std::string> PageOutputProblem(const std::string& output,
                                             const std::vector<std::string>& recordings,
                                             bool force) {
  struct stat target {};
  if (stat(output.c_str(), &target) != 0) return std::nullopt;  // a new file
  // Device and inode identify the file whatever path or link leads to it. This test stands before
  // the one on force, so --force cannot override it.
  for (const std::string& recording : recordings) {
    struct stat source {};
    if (stat(recording.c_str(), &source) == 0 && source.st_dev == target.st_dev &&
        source.st_ino == target.st_ino)
      return "-o " + Named(output) + " is the recording " + Named(recording) +
             ": the page would replace it";
  }
  if (S_ISDIR(target.st_mode)) return Named(output) + " is a folder; -o names the page's file";
  if (!S_ISREG(target.st_mode) || target.st_size == 0 || force) return std::nullopt;
  if (IsDebriefPage(FileStart(output))) return std::nullopt;
  return Named(output) + " exists and is not a debrief page; --force overwrites it";
}

std::optional<std::string> ClassOutputProblem(const std::string& folder,
                                              std::vector<std::string>& earlier) {
  struct stat target {};
  if (stat(folder.c_str(), &target) != 0) return std::nullopt;  // a new folder
  if (!S_ISDIR(target.st_mode))
    return Named(folder) + " is not a folder; --class writes a folder of pages, which -o names";
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    names.push_back(entry.path().filename().string());
  if (ec) return "cannot read the folder " + Named(folder) + ": " + ec.message();
  // Directory order is unspecified; sorting keeps the reported name and the order of earlier the
  // same from run to run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    struct stat file {};
    // lstat does not follow links, so a symbolic link counts as foreign even when it points to a
    // page.
    const bool regular = lstat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode);
    const std::string start = regular ? FileStart(path) : "";
    const bool page =
        name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0 && IsDebriefPage(start);
    const bool grades = name == kClassCsvName && start.rfind(kClassCsvStart, 0) == 0;
    if (!page && !grades)
      return Named(folder) + " holds " + Named(name) +
             ", which is no page of an earlier class; -o takes a new folder or an earlier "
             "class's";
    // Names are added as the loop runs, so after a refusal earlier may hold those sorted before
    // the offending one; use it only when the result is nothing.
    earlier.push_back(name);
  }
  return std::nullopt;
}
