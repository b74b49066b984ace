#include "platform/recording_terminal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/key_script.h"

std::unique_ptr<SessionRecording> SessionRecording::Create(const std::string& path, bool overwrite,
                                                           std::string& problem) {
  struct stat info {};
  const bool existed = stat(path.c_str(), &info) == 0;
  // O_EXCL creates the file only if there is none, so nothing slips in between check and write;
  // an old file is emptied only when the first key comes, so a session that never starts
  // leaves it as it was.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | (overwrite ? 0 : O_EXCL), 0666);
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "w");
  if (file == nullptr) {
    problem = errno == EEXIST ? "'" + path + "' exists already"
                              : "cannot write '" + path + "': " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return nullptr;
  }
  return std::unique_ptr<SessionRecording>(new SessionRecording(file, path, existed));
}

SessionRecording::~SessionRecording() {
  if (file_ != nullptr) std::fclose(file_);
}

void SessionRecording::Write(const std::string& text) {
  if (!problem_.empty()) return;
  if (!toFile_) {
    text_ += text;
    return;
  }
  if (file_ == nullptr) return;
  if (!emptied_) {
    emptied_ = true;
    if (ftruncate(fileno(file_), 0) != 0) {
      problem_ = "emptying '" + path_ + "' failed: " + std::strerror(errno);
      return;
    }
  }
  if (std::fputs(text.c_str(), file_) == EOF || std::fflush(file_) != 0)
    problem_ = "writing '" + path_ + "' failed: " + std::strerror(errno);
}

void SessionRecording::Rewind() {
  if (!toFile_) {
    text_.clear();
  } else if (file_ != nullptr && std::fseek(file_, 0, SEEK_SET) != 0) {
    problem_ = "rewinding '" + path_ + "' failed: " + std::strerror(errno);
  }
}

void SessionRecording::Seed(std::int32_t seed) {
  if (seed_) return;
  seed_ = seed;
  // So far the recording is only the keys before the seed; written again behind the seed line,
  // the longer text covers all of it.
  Rewind();
  Write(RecordingSeedLine(seed) + beforeSeed_);
  beforeSeed_.clear();
}

void SessionRecording::Key(const KeyPress& key) {
  const std::string token = KeyScriptToken(key) + "\n";
  if (!seed_) beforeSeed_ += token;
  Write(token);
}

void SessionRecording::Discard() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  if (!existed_) std::remove(path_.c_str());
}

KeyPress RecordingTerminal::ReadKey() {
  const KeyPress key = inner_.ReadKey();
  recording_.Key(key);
  return key;
}
