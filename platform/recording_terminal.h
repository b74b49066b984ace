#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/system_clock.h"
#include "platform/terminal.h"

// Milliseconds on a clock that never goes back, from any start: what a recording times its keys
// by. Tests give one of fixed times.
using KeyClock = std::function<std::int64_t()>;

// A session's recording as it is played, one writer for the terminal and the browser: a key
// script that the replay reads back, the seed line, then every key read, one token a line with
// its time. To a file each key is written as it is read, one write(2) a line, so a crash or a
// kill loses nothing read before it; in memory (the page, which downloads it) the text is kept.
// A key's time counts from the moment the recording is made, which is when the session begins:
// before the first screen, so that the first key's time is how long the trainee looked at it.
class SessionRecording {
 public:
  // Kept in memory.
  explicit SessionRecording(KeyClock clock = MonotonicMilliseconds)
      : clock_(std::move(clock)), start_(clock_()) {}
  // To a file, which is created; an existing one is overwritten only when overwrite is set. A
  // recording is an ordinary file: a folder, a FIFO, a device or a socket is refused without
  // being opened for long (a FIFO nobody reads would block). When the file cannot be had,
  // problem says why in one line that names it.
  static std::unique_ptr<SessionRecording> Create(const std::string& path, bool overwrite,
                                                  std::string& problem,
                                                  KeyClock clock = MonotonicMilliseconds);
  // To the end of the recording at path, which goes on: its seed line and header stay as they
  // are, the keys follow whatever it holds and their times go on from lastTime (ContinueFrom).
  // Nothing is written before the first key or the last line; a file that does not end with a
  // line break gets one first. A path that is no ordinary file is refused as by Create.
  static std::unique_ptr<SessionRecording> Append(const std::string& path, std::int32_t seed,
                                                  std::int64_t lastTime, std::string& problem,
                                                  KeyClock clock = MonotonicMilliseconds);
  ~SessionRecording();
  SessionRecording(const SessionRecording&) = delete;
  SessionRecording& operator=(const SessionRecording&) = delete;

  // The title pages take keys before the clock is read: those are written at once too, and the
  // seed line is put in front of them, their times as they were, when the seed comes.
  void Seed(std::int32_t seed);
  // Field lines that follow the seed line (the exercise a session plays); given before the seed.
  void SetHeader(std::string lines) { header_ = std::move(lines); }
  void Key(const KeyPress& key);
  // A session goes on from a recorded one whose last key came at lastTime: a key read this many
  // milliseconds after the recording was made is timed lastTime + those.
  void ContinueFrom(std::int64_t lastTime);
  // A key of the recorded session, played again: written as Key writes one, with the time it
  // had (none when it had none).
  void Replayed(const KeyPress& key, std::optional<std::int64_t> time);
  // The last line, saying how the session ended ("end", "window", "signal 15").
  void End(std::string_view how);
  static std::string EndingLine(std::string_view how);

  // The seed of the first line, once it has come.
  std::optional<std::int32_t> seed() const { return seed_; }
  // What a recording in memory holds so far: the keys read, behind the seed line once it came.
  const std::string& text() const { return text_; }
  // Empty while every write went through; otherwise the first failure, after which nothing more
  // is written (a script with a gap would replay another session). The file is cut back to the
  // whole lines written before it.
  const std::string& problem() const { return problem_; }
  // The file's descriptor, where a signal handler appends the last line itself; -1 in memory.
  // Its offset is always at the end of whole lines while the signals that end a program can
  // come.
  int fd() const { return fd_; }
  // The session never started: closes the file and removes it, or leaves a file that was there
  // before (with overwrite) as it was.
  void Discard();

 private:
  SessionRecording(int fd, std::string path, bool existed, KeyClock clock)
      : clock_(std::move(clock)),
        start_(clock_()),
        toFile_(true),
        fd_(fd),
        path_(std::move(path)),
        existed_(existed) {}
  // Appends text, or writes it over everything from the start.
  void Write(const std::string& text, bool fromStart = false);
  void KeyLine(const std::string& line);

  KeyClock clock_;
  std::int64_t start_ = 0;
  // Added to the clock's time of a key: the last time of the session gone on from.
  std::int64_t continued_ = 0;
  // The time of the last key: a clock that stepped back gives the next key the same one.
  std::int64_t lastTime_ = 0;
  bool toFile_ = false;
  int fd_ = -1;
  std::string path_;
  bool existed_ = false;
  bool emptied_ = false;
  // Bytes of whole lines in the file.
  std::int64_t written_ = 0;
  std::optional<std::int32_t> seed_;
  std::string header_;
  std::string beforeSeed_;
  // Goes in front of the first text written: the line break an appended file lacks.
  std::string lead_;
  std::string text_;
  std::string problem_;
};

// Passes everything through to the terminal it wraps and records each key it reads. When the
// recording fails the session stops at once on the fatal path (status 2): a trainee is not to
// play on unrecorded.
class RecordingTerminal : public Terminal {
 public:
  RecordingTerminal(Terminal& inner, SessionRecording& recording)
      : inner_(inner), recording_(recording) {}

  void Present(const ScreenFrame& frame) override { inner_.Present(frame); }
  KeyPress ReadKey() override;
  TimeOfDay Now() override { return inner_.Now(); }
  void Restore() override { inner_.Restore(); }

  // Whether the session was stopped for the recording's problem, which the fatal path has said.
  bool stopped() const { return stopped_; }

 private:
  void StopIfFailed();

  Terminal& inner_;
  SessionRecording& recording_;
  bool stopped_ = false;
};
