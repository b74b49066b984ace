#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/terminal.h"

// A session's recording as it is played, one writer for the terminal and the browser: a key
// script that the replay reads back, the seed line, then every key read, one token a line. To a
// file each key is written and flushed as it is read, so a crash or a kill loses nothing read
// before it; in memory (the page, which downloads it) the text is kept.
class SessionRecording {
 public:
  // Kept in memory.
  SessionRecording() = default;
  // To a file, which is created; an existing one is overwritten only when overwrite is set. When
  // the file cannot be created, problem says why.
  static std::unique_ptr<SessionRecording> Create(const std::string& path, bool overwrite,
                                                  std::string& problem);
  ~SessionRecording();
  SessionRecording(const SessionRecording&) = delete;
  SessionRecording& operator=(const SessionRecording&) = delete;

  // The title pages take keys before the clock is read: those are written at once too, and the
  // seed line is put in front of them when the seed comes.
  void Seed(std::int32_t seed);
  void Key(const KeyPress& key);

  // The seed of the first line, once it has come.
  std::optional<std::int32_t> seed() const { return seed_; }
  // What a recording in memory holds so far: the keys read, behind the seed line once it came.
  const std::string& text() const { return text_; }
  // Empty while every write went through; otherwise the first failure, after which nothing more
  // is written (a script with a gap would replay another session).
  const std::string& problem() const { return problem_; }
  // The session never started: closes the file and removes it, or leaves a file that was there
  // before (with overwrite) as it was.
  void Discard();

 private:
  SessionRecording(std::FILE* file, std::string path, bool existed)
      : toFile_(true), file_(file), path_(std::move(path)), existed_(existed) {}
  void Write(const std::string& text);
  void Rewind();

  bool toFile_ = false;
  std::FILE* file_ = nullptr;
  std::string path_;
  bool existed_ = false;
  bool emptied_ = false;
  std::optional<std::int32_t> seed_;
  std::string beforeSeed_;
  std::string text_;
  std::string problem_;
};

// Passes everything through to the terminal it wraps and records each key it reads.
class RecordingTerminal : public Terminal {
 public:
  RecordingTerminal(Terminal& inner, SessionRecording& recording)
      : inner_(inner), recording_(recording) {}

  void Present(const ScreenFrame& frame) override { inner_.Present(frame); }
  KeyPress ReadKey() override;
  TimeOfDay Now() override { return inner_.Now(); }
  void Restore() override { inner_.Restore(); }

 private:
  Terminal& inner_;
  SessionRecording& recording_;
};
