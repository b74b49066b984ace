#include "platform/recording_terminal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/fatal.h"
#include "platform/key_script.h"

namespace {

// What a path that is there but is no ordinary file is; empty for an ordinary file.
std::string NotAFile(const std::string& path, mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "'" + path + "' is a folder; a recording is written to a file";
  const char* kind = S_ISFIFO(mode)                   ? "a FIFO"
                     : S_ISSOCK(mode)                 ? "a socket"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                      : "not a regular file";
  return "'" + path + "' is " + kind + "; a recording is written to a regular file";
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Holds back the signals that end a program while a line is written, so that the line a signal
// handler appends never lands inside one; those raised by a fault cannot wait.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigfillset(&held);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS})
      sigdelset(&held, fault);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_{};
};

}  // namespace

std::unique_ptr<SessionRecording> SessionRecording::Create(const std::string& path, bool overwrite,
                                                           std::string& problem, KeyClock clock) {
  struct stat info {};
  const bool existed = stat(path.c_str(), &info) == 0;
  if (existed && !(problem = NotAFile(path, info.st_mode)).empty()) return nullptr;
  // O_EXCL creates the file only if there is none, so nothing slips in between check and write;
  // an old file is emptied only when the first key comes, so a session that never starts
  // leaves it as it was. O_NONBLOCK, in case a FIFO has taken the name since: the open fails or
  // returns at once, and fstat tells.
  const int fd =
      open(path.c_str(),
           O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (overwrite ? 0 : O_EXCL), 0666);
  if (fd < 0) {
    problem = errno == EEXIST ? "'" + path + "' exists already"
                              : "cannot write '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !(problem = NotAFile(path, opened.st_mode)).empty()) {
    if (problem.empty()) problem = "cannot write '" + path + "': " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::unique_ptr<SessionRecording>(
      new SessionRecording(fd, path, existed, std::move(clock)));
}

std::unique_ptr<SessionRecording> SessionRecording::Append(const std::string& path,
                                                           std::int32_t seed, std::int64_t lastTime,
                                                           std::string& problem, KeyClock clock) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && !(problem = NotAFile(path, info.st_mode)).empty())
    return nullptr;
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    problem = "cannot write '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  struct stat opened {};
  const off_t end = fstat(fd, &opened) == 0 ? lseek(fd, 0, SEEK_END) : -1;
  if (end < 0 || !(problem = NotAFile(path, opened.st_mode)).empty()) {
    if (problem.empty()) problem = "cannot write '" + path + "': " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The descriptor is for writing only; the last byte is read through another.
  char last = '\n';
  if (const int reader = end > 0 ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
      reader >= 0) {
    if (pread(reader, &last, 1, end - 1) != 1) last = '\n';
    close(reader);
  }
  std::unique_ptr<SessionRecording> recording(
      new SessionRecording(fd, path, true, std::move(clock)));
  recording->emptied_ = true;
  recording->written_ = end;
  recording->seed_ = seed;
  if (last != '\n') recording->lead_ = "\n";
  recording->ContinueFrom(lastTime);
  return recording;
}

SessionRecording::~SessionRecording() {
  if (fd_ >= 0) close(fd_);
}

void SessionRecording::Write(const std::string& text, bool fromStart) {
  if (!problem_.empty()) return;
  if (!toFile_) {
    if (fromStart) text_.clear();
    text_ += text;
    return;
  }
  if (fd_ < 0) return;
  const SignalsHeld held;
  if (!emptied_) {
    emptied_ = true;
    if (ftruncate(fd_, 0) != 0) {
      problem_ = "emptying '" + path_ + "' failed: " + std::strerror(errno);
      return;
    }
  }
  if (fromStart) {
    if (lseek(fd_, 0, SEEK_SET) != 0) {
      problem_ = "rewinding '" + path_ + "' failed: " + std::strerror(errno);
      return;
    }
    written_ = 0;
  }
  const std::string written = lead_ + text;
  if (!WriteAll(fd_, written)) {
    problem_ = "writing '" + path_ + "' failed: " + std::strerror(errno);
    // A part of a line would replay as a bad token, or as another key.
    if (ftruncate(fd_, written_) == 0) lseek(fd_, written_, SEEK_SET);
    return;
  }
  written_ += static_cast<std::int64_t>(written.size());
  lead_.clear();
}

void SessionRecording::Seed(std::int32_t seed) {
  if (seed_) return;
  seed_ = seed;
  // So far the recording is only the keys before the seed; written again behind the seed line,
  // the longer text covers all of it.
  Write(RecordingSeedLine(seed) + header_ + beforeSeed_, true);
  beforeSeed_.clear();
}

void SessionRecording::Key(const KeyPress& key) {
  lastTime_ = std::max(lastTime_, continued_ + clock_() - start_);
  KeyLine(KeyScriptToken(key) + KeyTimeComment(lastTime_) + "\n");
}

void SessionRecording::ContinueFrom(std::int64_t lastTime) {
  continued_ = lastTime;
  lastTime_ = std::max(lastTime_, lastTime);
}

void SessionRecording::Replayed(const KeyPress& key, std::optional<std::int64_t> time) {
  if (time) lastTime_ = std::max(lastTime_, *time);
  KeyLine(KeyScriptToken(key) + (time ? KeyTimeComment(*time) : "") + "\n");
}

void SessionRecording::KeyLine(const std::string& line) {
  if (!seed_) beforeSeed_ += line;
  Write(line);
}

std::string SessionRecording::EndingLine(std::string_view how) {
  std::string value(how);
  for (char& c : value)
    if (c == '\n' || c == '\r') c = ' ';
  return *RecordingFieldLine("ended", value);
}

void SessionRecording::End(std::string_view how) {
  Write(EndingLine(how));
}

void SessionRecording::Discard() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  if (!existed_) std::remove(path_.c_str());
}

void RecordingTerminal::StopIfFailed() {
  if (recording_.problem().empty()) return;
  stopped_ = true;
  Fatal(recording_.problem() + "; the game stopped there, the keys before it are kept", 2);
}

KeyPress RecordingTerminal::ReadKey() {
  // The seed line is written between keys.
  StopIfFailed();
  const KeyPress key = inner_.ReadKey();
  recording_.Key(key);
  StopIfFailed();
  return key;
}
