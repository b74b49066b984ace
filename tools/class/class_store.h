#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/class/stored_key.h"

// What the class server keeps: lessons, their trainees, every key each trainee played and the
// status of the server's last replay of it. Two stores answer to this, a SQLite file and a
// PostgreSQL database shared by several servers, with one schema.

// A store call's answer: its value, or why the database failed (the server answers 500 with
// it). A failed call has changed nothing.
struct StoreFailure {
  std::string message;
};

template <typename T>
struct StoreResult {
  StoreResult(T done) : value(std::move(done)) {}
  StoreResult(StoreFailure failure) : error(std::move(failure.message)) {}

  bool ok() const { return value.has_value(); }
  const T& operator*() const { return *value; }
  T& operator*() { return *value; }
  const T* operator->() const { return &*value; }
  T* operator->() { return &*value; }

  std::optional<T> value;
  std::string error;
};

struct Done {};

// What a lesson plays: a seed, or an exercise (a shipped one's name, or none for a file the
// instructor uploaded, and the exercise file's text either way).
struct LessonScenario {
  std::optional<std::int64_t> seed;
  std::optional<std::string> exerciseName;
  std::optional<std::string> exerciseText;
  bool operator==(const LessonScenario&) const = default;
};

struct NewLesson {
  std::string title;
  std::string server;  // the server that creates it, and takes its trainees' keys
  LessonScenario scenario;
  std::optional<std::int64_t> closesAt;  // unix seconds
  std::int64_t createdAt = 0;            // unix seconds
};

struct LessonRow {
  std::int64_t id = 0;
  std::string code;  // the join code, made by the store
  std::string title;
  std::string server;
  LessonScenario scenario;
  std::optional<std::int64_t> closesAt;
  bool closed = false;
  std::int64_t createdAt = 0;
  bool operator==(const LessonRow&) const = default;
};

struct LessonListed {
  LessonRow lesson;
  std::int64_t trainees = 0;
  bool operator==(const LessonListed&) const = default;
};

struct TraineeRow {
  std::int64_t id = 0;
  std::int64_t lessonId = 0;
  std::string name;
  std::string tokenSha256;  // hex
  std::int64_t joinedAt = 0;
  bool operator==(const TraineeRow&) const = default;
};

struct TraineeListed {
  TraineeRow trainee;
  std::int64_t keys = 0;  // the keys held
  bool operator==(const TraineeListed&) const = default;
};

enum class JoinOutcome { added, nameTaken, noLesson };

struct Joined {
  JoinOutcome outcome = JoinOutcome::added;
  TraineeRow trainee;  // when added
};

// ok: the batch is held (keys already held were equal and taken once); gap: the batch starts
// past the keys held; conflict: a key already held differs, or the start is negative;
// noTrainee: no such trainee (its lesson was deleted). Only ok stores anything.
enum class AppendOutcome { ok, gap, conflict, noTrainee };

struct Appended {
  AppendOutcome outcome = AppendOutcome::ok;
  std::int64_t held = 0;  // the keys held after the call
};

struct StatusRow {
  std::int64_t traineeId = 0;
  std::int64_t keys = 0;  // the keys the replay played
  std::string statusJson;
  std::int64_t updatedAt = 0;
  bool operator==(const StatusRow&) const = default;
};

// The learning-record store the lesson's results go on to; empty strings when not set.
struct LrsSettings {
  std::string endpoint;
  std::string key;
  std::string secret;
  bool operator==(const LrsSettings&) const = default;
};

// Every method may be called from many threads at once.
class ClassStore {
 public:
  virtual ~ClassStore() = default;

  // The settings table: a name's value (nothing when not set), several set in one transaction.
  virtual StoreResult<std::optional<std::string>> Setting(const std::string& name) = 0;
  virtual StoreResult<Done> SetSettings(
      const std::vector<std::pair<std::string, std::string>>& values) = 0;

  StoreResult<std::optional<std::string>> InstructorKeyHash();
  StoreResult<Done> SetInstructorKeyHash(const std::string& sha256Hex);
  StoreResult<LrsSettings> Lrs();
  StoreResult<Done> SetLrs(const LrsSettings& settings);

  // A new lesson with a join code no other lesson of the database has.
  virtual StoreResult<LessonRow> CreateLesson(const NewLesson& lesson) = 0;
  // Every server's lessons, oldest first, with their trainee counts.
  virtual StoreResult<std::vector<LessonListed>> Lessons() = 0;
  virtual StoreResult<std::optional<LessonRow>> LessonById(std::int64_t id) = 0;
  virtual StoreResult<std::optional<LessonRow>> LessonByCode(const std::string& code) = 0;
  // The lesson as it is once closed; nothing when there is no such lesson.
  virtual StoreResult<std::optional<LessonRow>> CloseLesson(std::int64_t id) = 0;
  // The lesson with its trainees, their keys and statuses; false when there was none.
  virtual StoreResult<bool> DeleteLesson(std::int64_t id) = 0;

  virtual StoreResult<Joined> AddTrainee(std::int64_t lessonId, const std::string& name,
                                         const std::string& tokenSha256, std::int64_t joinedAt) = 0;
  virtual StoreResult<std::optional<TraineeRow>> TraineeByTokenHash(
      const std::string& tokenSha256) = 0;
  virtual StoreResult<std::optional<TraineeRow>> TraineeById(std::int64_t id) = 0;
  // In the order they joined.
  virtual StoreResult<std::vector<TraineeListed>> TraineesOf(std::int64_t lessonId) = 0;

  // A batch of keys whose first is the game's key number `from` (the first key is 0), in one
  // transaction. An empty batch only asks how many are held.
  virtual StoreResult<Appended> AppendKeys(std::int64_t traineeId, std::int64_t from,
                                           const std::vector<StoredKey>& keys) = 0;
  virtual StoreResult<std::vector<StoredKey>> Keys(std::int64_t traineeId) = 0;

  // A replay's status; one of fewer keys than the status held does not replace it (replays may
  // finish out of order). Nothing is stored for a trainee who is gone.
  virtual StoreResult<Done> SaveStatus(std::int64_t traineeId, std::int64_t keys,
                                       const std::string& statusJson, std::int64_t updatedAt) = 0;
  virtual StoreResult<std::vector<StatusRow>> StatusesOf(std::int64_t lessonId) = 0;

  // The whole database as a new SQLite file at `path` (replacing one there), consistent while
  // servers write.
  virtual StoreResult<Done> Backup(const std::string& path) = 0;
};

// The last step of either store's backup, written first to partial: put in place at path when
// error is empty, removed otherwise.
StoreResult<Done> EndBackup(const std::string& partial, const std::string& path, std::string error);

// Setting names.
inline constexpr const char* kSchemaVersionSetting = "schema_version";
inline constexpr const char* kInstructorKeySetting = "instructor_key_sha256";
inline constexpr const char* kLrsEndpointSetting = "lrs_endpoint";
inline constexpr const char* kLrsKeySetting = "lrs_key";
inline constexpr const char* kLrsSecretSetting = "lrs_secret";
