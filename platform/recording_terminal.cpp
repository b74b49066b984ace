#include "platform/recording_terminal.h"

#include <cerrno>
#include <cstring>

#include "platform/key_recording.h"

std::unique_ptr<SessionRecording> SessionRecording::Create(const std::string& path, bool overwrite,
                                                           std::string& problem) {
  // "x" creates the file only if there is none, so nothing slips in between check and write.
  std::FILE* file = std::fopen(path.c_str(), overwrite ? "w" : "wx");
  if (file == nullptr) {
    problem = errno == EEXIST ? "'" + path + "' exists already"
                              : "cannot write '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<SessionRecording>(new SessionRecording(file, path));
}

SessionRecording::~SessionRecording() {
  if (file_ != nullptr) std::fclose(file_);
}

void SessionRecording::Write(const std::string& text) {
  if (file_ == nullptr || !problem_.empty()) return;
  if (std::fputs(text.c_str(), file_) == EOF || std::fflush(file_) != 0)
    problem_ = "writing '" + path_ + "' failed: " + std::strerror(errno);
}

void SessionRecording::Seed(std::int32_t seed) {
  if (seeded_) return;
  seeded_ = true;
  // The file so far is only the keys before the seed; written again behind the seed line, the
  // longer text covers all of it.
  if (file_ != nullptr && std::fseek(file_, 0, SEEK_SET) != 0) {
    problem_ = "rewinding '" + path_ + "' failed: " + std::strerror(errno);
    return;
  }
  Write(RecordingSeedLine(seed) + beforeSeed_);
  beforeSeed_.clear();
}

void SessionRecording::Key(const KeyPress& key) {
  const std::string token = KeyScriptToken(key) + "\n";
  if (!seeded_) beforeSeed_ += token;
  Write(token);
}

void SessionRecording::Discard() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  std::remove(path_.c_str());
}

KeyPress RecordingTerminal::ReadKey() {
  const KeyPress key = inner_.ReadKey();
  recording_.Key(key);
  return key;
}
