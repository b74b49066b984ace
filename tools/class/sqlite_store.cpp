/*
 * Keeps lessons, trainees, their keys and their statuses in one SQLite database, over one
 * connection shared by all callers. Apart from Backup, the store's operations take the mutex, get
 * a cached statement from Prepare, bind it, step it and turn the rows into structs. Changes run
 * inside InTransaction, so each is kept whole or not at all. The private helpers take no lock
 * themselves and count on the caller holding it. An absent row or a refused request is an ordinary
 * result; StoreFailure is kept for errors.
 */
#include "tools/class/sqlite_store.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "tools/class/join_code.h"
#include "tools/class/store_schema.h"

namespace {

// How long a connection waits for another connection's lock before it reports the database as
// busy.
constexpr int kBusyTimeoutMs = 10000;
constexpr int kCodeAttempts = 20;

// SQLite keeps only the latest error of a connection, so this must be called before anything else
// is run on it.
std::string Failed(sqlite3* db) {
  return std::string("база данных: ") + sqlite3_errmsg(db);
}

// One run of a cached statement: bound, stepped, then reset for the next run.
class Query {
 public:
  // A statement that could not be prepared starts as failed. Bind and Step then do nothing, so
  // callers can chain them and check once at the end.
  Query(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {
    if (statement_ == nullptr) failed_ = true;
  }
  // The reset ends the run and lets go of its locks. A Query made in a transaction's body is
  // destroyed when the body returns, and so before COMMIT.
  ~Query() {
    if (statement_ != nullptr) {
      sqlite3_reset(statement_);
      sqlite3_clear_bindings(statement_);
    }
  }
  // A copy would reset the shared statement while the other was still reading it. Prepare can
  // still return a Query by value, since it is built in place.
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& Bind(std::int64_t value) {
    // SQLite numbers parameters from 1, hence the increment before use. The calls to Bind must
    // follow the order of the placeholders in the text.
    if (!failed_ && sqlite3_bind_int64(statement_, ++bound_, value) != SQLITE_OK) failed_ = true;
    return *this;
  }
  Query& Bind(const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, as the value may be a temporary that is
    // gone before the statement is stepped.
    if (!failed_ &&
        sqlite3_bind_text(statement_, ++bound_, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
      failed_ = true;
    return *this;
  }
  Query& Bind(const char* value) { return Bind(std::string(value)); }
  template <typename T>
  Query& Bind(const std::optional<T>& value) {
    if (value) return Bind(*value);
    // An absent value still takes up a position, so the values bound after it keep their places.
    if (!failed_ && sqlite3_bind_null(statement_, ++bound_) != SQLITE_OK) failed_ = true;
    return *this;
  }

  // A row to read; false at the end or on a failure (failed() tells).
  bool Step() {
    if (failed_) return false;
    const int status = sqlite3_step(statement_);
    if (status == SQLITE_ROW) return true;
    // A failure stays set, so a loop over Step ends the same way on an error as on the last row.
    // Callers must look at failed() before they trust what they gathered.
    if (status != SQLITE_DONE) failed_ = true;
    return false;
  }
  // Runs a statement that returns no rows to read.
  bool Run() {
    while (Step()) {
    }
    return !failed_;
  }
  bool failed() const { return failed_; }
  std::string error() const { return Failed(db_); }

  std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
  std::optional<std::int64_t> OptionalInt(int column) const {
    // SQLite reads NULL as the integer 0, so the type is asked first to keep an absent value apart
    // from a real 0.
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return Int(column);
  }
  std::string Text(int column) const {
    // The text is fetched before its length, since fetching may convert the value and change its
    // size. It is copied at once because the pointer lasts only until the next step or reset.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text == nullptr
               ? std::string()
               : std::string(text,
                             static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }
  std::optional<std::string> OptionalText(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return Text(column);
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_;
  int bound_ = 0;
  bool failed_ = false;
};

// LessonFrom and TraineeFrom read by position, so a change of order here, or in the lists written
// out in Lessons and TraineesOf, must be made there too.
constexpr const char* kLessonColumns =
    "id, code, title, server, seed, exercise_name, exercise_text, closes_at, closed, created_at";
constexpr const char* kTraineeColumns = "id, lesson_id, name, token_sha256, joined_at";

LessonRow LessonFrom(const Query& q, int first = 0) {
  LessonRow row;
  row.id = q.Int(first);
  row.code = q.Text(first + 1);
  row.title = q.Text(first + 2);
  row.server = q.Text(first + 3);
  row.scenario.seed = q.OptionalInt(first + 4);
  row.scenario.exerciseName = q.OptionalText(first + 5);
  row.scenario.exerciseText = q.OptionalText(first + 6);
  row.closesAt = q.OptionalInt(first + 7);
  row.closed = q.Int(first + 8) != 0;
  row.createdAt = q.Int(first + 9);
  return row;
}

TraineeRow TraineeFrom(const Query& q, int first = 0) {
  return {q.Int(first), q.Int(first + 1), q.Text(first + 2), q.Text(first + 3), q.Int(first + 4)};
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  error = Failed(db);
  return false;
}

// Owns the connection and its prepared statements. One mutex covers both, because a statement's
// bindings and position, the open transaction and the last error belong to the connection and not
// to the calling thread.
class SqliteStore final : public ClassStore {
 public:
  SqliteStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  ~SqliteStore() override {
    // Statements go first: sqlite3_close refuses to close a connection that still has any.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  StoreResult<std::optional<std::string>> Setting(const std::string& name) override {
    std::lock_guard lock(mutex_);
    Query q = Prepare("SELECT value FROM settings WHERE name = ?");
    q.Bind(name);
    std::optional<std::string> value;
    // No row leaves the value empty, which tells the caller that the setting is not there; an
    // error is reported separately below.
    if (q.Step()) value = q.Text(0);
    if (q.failed()) return StoreFailure{q.error()};
    return value;
  }

  StoreResult<Done> SetSettings(
      const std::vector<std::pair<std::string, std::string>>& values) override {
    std::lock_guard lock(mutex_);
    // One transaction for the whole list: when one setting fails, those written before it are
    // undone.
    return InTransaction([&]() -> StoreResult<Done> {
      for (const auto& [name, value] : values) {
        Query q = Prepare(
            "INSERT INTO settings (name, value) VALUES (?, ?) "
            "ON CONFLICT (name) DO UPDATE SET value = excluded.value");
        if (!q.Bind(name).Bind(value).Run()) return StoreFailure{q.error()};
      }
      return Done{};
    });
  }

  StoreResult<LessonRow> CreateLesson(const NewLesson& lesson) override {
    std::lock_guard lock(mutex_);
    return InTransaction([&]() -> StoreResult<LessonRow> {
      // The code is drawn at random or otherwise by NewJoinCode, and the table decides whether it
      // is free. A clash inserts nothing and returns no row, so Step is false without a failure
      // and another code is tried, up to kCodeAttempts times.
      for (int attempt = 0; attempt < kCodeAttempts; ++attempt) {
        const std::string code = NewJoinCode();
        Query q = Prepare(
            "INSERT INTO lessons (code, title, server, seed, exercise_name, exercise_text, "
            "closes_at, closed, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?) "
            "ON CONFLICT (code) DO NOTHING RETURNING id");
        q.Bind(code).Bind(lesson.title).Bind(lesson.server).Bind(lesson.scenario.seed);
        q.Bind(lesson.scenario.exerciseName).Bind(lesson.scenario.exerciseText);
        q.Bind(lesson.closesAt).Bind(lesson.createdAt);
        if (!q.Step()) {
          if (q.failed()) return StoreFailure{q.error()};
          continue;  // the code is taken
        }
        // The first Step has already done the insert, so only the new id is read back; the other
        // fields are the values just bound.
        return LessonRow{q.Int(0),        code,  lesson.title,    lesson.server, lesson.scenario,
                         lesson.closesAt, false, lesson.createdAt};
      }
      return StoreFailure{"база данных: не удалось подобрать свободный код урока"};
    });
  }

  StoreResult<std::vector<LessonListed>> Lessons() override {
    std::lock_guard lock(mutex_);
    // The ten lesson columns fill positions 0 to 9, as LessonFrom expects, and the count follows
    // at 10. The subquery gives 0 for a lesson without trainees, so such a lesson is still listed.
    Query q = Prepare(
        "SELECT l.id, l.code, l.title, l.server, l.seed, l.exercise_name, l.exercise_text, "
        "l.closes_at, l.closed, l.created_at, "
        "(SELECT COUNT(*) FROM trainees t WHERE t.lesson_id = l.id) "
        "FROM lessons l ORDER BY l.id");
    std::vector<LessonListed> lessons;
    while (q.Step()) lessons.push_back({LessonFrom(q), q.Int(10)});
    if (q.failed()) return StoreFailure{q.error()};
    return lessons;
  }

  StoreResult<std::optional<LessonRow>> LessonById(std::int64_t id) override {
    std::lock_guard lock(mutex_);
    return LessonWhere("id = ?", id);
  }

  StoreResult<std::optional<LessonRow>> LessonByCode(const std::string& code) override {
    std::lock_guard lock(mutex_);
    return LessonWhere("code = ?", code);
  }

  StoreResult<std::optional<LessonRow>> CloseLesson(std::int64_t id) override {
    std::lock_guard lock(mutex_);
    return InTransaction([&]() -> StoreResult<std::optional<LessonRow>> {
      // An unknown id changes no row and is no error; the read below then finds nothing and
      // returns an empty result. Closing a closed lesson again succeeds too.
      Query q = Prepare("UPDATE lessons SET closed = 1 WHERE id = ?");
      if (!q.Bind(id).Run()) return StoreFailure{q.error()};
      return LessonWhere("id = ?", id);
    });
  }

  StoreResult<bool> DeleteLesson(std::int64_t id) override {
    std::lock_guard lock(mutex_);
    return InTransaction([&]() -> StoreResult<bool> {
      Query q = Prepare("DELETE FROM lessons WHERE id = ?");
      if (!q.Bind(id).Run()) return StoreFailure{q.error()};
      return sqlite3_changes(db_) > 0;
    });
  }

  StoreResult<Joined> AddTrainee(std::int64_t lessonId, const std::string& name,
                                 const std::string& tokenSha256, std::int64_t joinedAt) override {
    std::lock_guard lock(mutex_);
    return InTransaction([&]() -> StoreResult<Joined> {
      // Looked up inside the write transaction, so no other connection can delete the lesson
      // between this check and the insert.
      StoreResult<std::optional<LessonRow>> lesson = LessonWhere("id = ?", lessonId);
      if (!lesson.ok()) return StoreFailure{lesson.error};
      if (!*lesson) return Joined{JoinOutcome::noLesson, {}};
      Query q = Prepare(
          "INSERT INTO trainees (lesson_id, name, token_sha256, joined_at) VALUES (?, ?, ?, ?) "
          "ON CONFLICT (lesson_id, name) DO NOTHING RETURNING id");
      q.Bind(lessonId).Bind(name).Bind(tokenSha256).Bind(joinedAt);
      // Only a clash of lesson and name is passed over without a row. A breach of another
      // constraint makes Step fail and is returned as a failure.
      if (!q.Step()) {
        if (q.failed()) return StoreFailure{q.error()};
        return Joined{JoinOutcome::nameTaken, {}};
      }
      return Joined{JoinOutcome::added, {q.Int(0), lessonId, name, tokenSha256, joinedAt}};
    });
  }

  StoreResult<std::optional<TraineeRow>> TraineeByTokenHash(
      const std::string& tokenSha256) override {
    std::lock_guard lock(mutex_);
    return TraineeWhere("token_sha256 = ?", tokenSha256);
  }

  StoreResult<std::optional<TraineeRow>> TraineeById(std::int64_t id) override {
    std::lock_guard lock(mutex_);
    return TraineeWhere("id = ?", id);
  }

  StoreResult<std::vector<TraineeListed>> TraineesOf(std::int64_t lessonId) override {
    std::lock_guard lock(mutex_);
    Query q = Prepare(
        "SELECT t.id, t.lesson_id, t.name, t.token_sha256, t.joined_at, "
        "(SELECT COUNT(*) FROM game_keys k WHERE k.trainee_id = t.id) "
        "FROM trainees t WHERE t.lesson_id = ? ORDER BY t.id");
    q.Bind(lessonId);
    std::vector<TraineeListed> trainees;
    while (q.Step()) trainees.push_back({TraineeFrom(q), q.Int(5)});
    if (q.failed()) return StoreFailure{q.error()};
    return trainees;
  }

  StoreResult<Appended> AppendKeys(std::int64_t traineeId, std::int64_t from,
                                   const std::vector<StoredKey>& keys) override {
    std::lock_guard lock(mutex_);
    // Makes resending harmless: keys already held are compared, and only the rest are added. With
    // 10 held and 5 keys sent from 8, the overlap is 2, so keys[0] and keys[1] are checked against
    // 8 and 9, the other three become 10 to 12, and the result is 13. Refusals return the number
    // held, from which the sender can go on.
    return InTransaction([&]() -> StoreResult<Appended> {
      Query exists = Prepare("SELECT 1 FROM trainees WHERE id = ?");
      const bool known = exists.Bind(traineeId).Step();
      if (exists.failed()) return StoreFailure{exists.error()};
      if (!known) return Appended{AppendOutcome::noTrainee, 0};
      Query count = Prepare("SELECT COALESCE(MAX(seq) + 1, 0) FROM game_keys WHERE trainee_id = ?");
      // An aggregate without grouping yields one row even for no keys, where COALESCE gives 0, so
      // a missing row can only be a failure.
      if (!count.Bind(traineeId).Step()) return StoreFailure{count.error()};
      const std::int64_t held = count.Int(0);
      if (from < 0) return Appended{AppendOutcome::conflict, held};
      // Refusing gaps keeps the numbers running from 0 without holes, which is what lets the
      // highest number plus one stand for the count.
      if (from > held) return Appended{AppendOutcome::gap, held};
      const std::int64_t overlap = std::min<std::int64_t>(held - from, std::ssize(keys));
      if (overlap > 0) {
        Query q = Prepare(
            "SELECT token, time_ms FROM game_keys WHERE trainee_id = ? AND seq >= ? AND seq < ? "
            "ORDER BY seq");
        q.Bind(traineeId).Bind(from).Bind(from + overlap);
        // The rows come in order from `from`, so row i belongs to keys[i]. One difference in token
        // or time refuses the whole batch before anything is written.
        for (std::size_t i = 0; q.Step(); ++i)
          if (q.Text(0) != keys[i].token || q.Int(1) != keys[i].timeMs)
            return Appended{AppendOutcome::conflict, held};
        if (q.failed()) return StoreFailure{q.error()};
      }
      for (std::int64_t i = overlap; i < std::ssize(keys); ++i) {
        Query q =
            Prepare("INSERT INTO game_keys (trainee_id, seq, token, time_ms) VALUES (?, ?, ?, ?)");
        const StoredKey& key = keys[static_cast<std::size_t>(i)];
        if (!q.Bind(traineeId).Bind(from + i).Bind(key.token).Bind(key.timeMs).Run())
          return StoreFailure{q.error()};
      }
      // A batch that lies wholly within what is held must not lower the count: with 10 held, 4
      // keys from 3 end at 7, and the result is still 10.
      return Appended{AppendOutcome::ok, std::max(held, from + std::ssize(keys))};
    });
  }

  StoreResult<std::vector<StoredKey>> Keys(std::int64_t traineeId) override {
    std::lock_guard lock(mutex_);
    Query q = Prepare("SELECT token, time_ms FROM game_keys WHERE trainee_id = ? ORDER BY seq");
    q.Bind(traineeId);
    std::vector<StoredKey> keys;
    while (q.Step()) keys.push_back({q.Text(0), q.Int(1)});
    if (q.failed()) return StoreFailure{q.error()};
    return keys;
  }

  StoreResult<Done> SaveStatus(std::int64_t traineeId, std::int64_t keys,
                               const std::string& statusJson, std::int64_t updatedAt) override {
    std::lock_guard lock(mutex_);
    return InTransaction([&]() -> StoreResult<Done> {
      // A trainee deleted in the meantime gets no row, and a status made from fewer keys does not
      // replace a later one: with 40 stored, one for 35 changes nothing, while another for 40 does
      // replace it. Both cases still return Done. The numbered ?1 is used twice but bound once.
      Query q = Prepare(
          "INSERT INTO statuses (trainee_id, keys, status_json, updated_at) "
          "SELECT ?1, ?2, ?3, ?4 WHERE EXISTS (SELECT 1 FROM trainees WHERE id = ?1) "
          "ON CONFLICT (trainee_id) DO UPDATE SET keys = excluded.keys, "
          "status_json = excluded.status_json, updated_at = excluded.updated_at "
          "WHERE statuses.keys <= excluded.keys");
      if (!q.Bind(traineeId).Bind(keys).Bind(statusJson).Bind(updatedAt).Run())
        return StoreFailure{q.error()};
      return Done{};
    });
  }

  StoreResult<std::vector<StatusRow>> StatusesOf(std::int64_t lessonId) override {
    std::lock_guard lock(mutex_);
    Query q = Prepare(
        "SELECT s.trainee_id, s.keys, s.status_json, s.updated_at FROM statuses s "
        "JOIN trainees t ON t.id = s.trainee_id WHERE t.lesson_id = ? ORDER BY s.trainee_id");
    q.Bind(lessonId);
    std::vector<StatusRow> statuses;
    while (q.Step()) statuses.push_back({q.Int(0), q.Int(1), q.Text(2), q.Int(3)});
    if (q.failed()) return StoreFailure{q.error()};
    return statuses;
  }

  // From a connection of its own: in WAL its read transaction sees one moment of the file
  // while this store and other processes go on writing.
  StoreResult<Done> Backup(const std::string& path) override {
    // Neither db_ nor the mutex is used here, so a long copy does not hold up the other calls.
    sqlite3* source = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      const std::string error = Failed(source);
      // A failed open can still leave a handle, which has to be closed, and its message is read
      // before that.
      sqlite3_close(source);
      return StoreFailure{error};
    }
    sqlite3_busy_timeout(source, kBusyTimeoutMs);
    const std::string partial = path + ".part";
    // sqlite3_open would open a leftover partial file rather than begin a new one.
    std::remove(partial.c_str());
    sqlite3* copy = nullptr;
    std::string error;
    if (sqlite3_open(partial.c_str(), &copy) != SQLITE_OK) {
      error = Failed(copy);
    } else if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
               backup == nullptr) {
      error = Failed(copy);
    } else {
      // -1 copies all the pages in one call. The backup is finished whatever the outcome, since
      // both connections must be free of it before they are closed.
      const int status = sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
      if (status != SQLITE_DONE) error = Failed(copy);
    }
    // One file on its own, not a WAL database wanting its -wal beside it.
    if (error.empty()) Exec(copy, "PRAGMA journal_mode = DELETE", error);
    // Both connections are closed before EndBackup gets the file's name, so nothing here still
    // holds the file open.
    sqlite3_close(copy);
    sqlite3_close(source);
    return EndBackup(partial, path, error);
  }

 private:
  // Each text is prepared once and kept for the connection's life.
  Query Prepare(const std::string& sql) {
    // Two live Query objects with the same text would share one statement and disturb each other's
    // bindings and position, so one must be gone before the next is made. A text that fails to
    // prepare is not stored, and the next call tries it again.
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                             nullptr) != SQLITE_OK)
        return Query(db_, nullptr);
      found = statements_.emplace(sql, statement).first;
    }
    return Query(db_, found->second);
  }

  template <typename T>
  StoreResult<std::optional<LessonRow>> LessonWhere(const char* condition, const T& value) {
    // The condition becomes part of the statement's text and of its key in the cache, so it must
    // be a fixed literal with one placeholder; the changing part goes in through Bind.
    const std::string sql =
        std::string("SELECT ") + kLessonColumns + " FROM lessons WHERE " + condition;
    Query q = Prepare(sql);
    q.Bind(value);
    std::optional<LessonRow> row;
    if (q.Step()) row = LessonFrom(q);
    if (q.failed()) return StoreFailure{q.error()};
    return row;
  }

  template <typename T>
  StoreResult<std::optional<TraineeRow>> TraineeWhere(const char* condition, const T& value) {
    const std::string sql =
        std::string("SELECT ") + kTraineeColumns + " FROM trainees WHERE " + condition;
    Query q = Prepare(sql);
    q.Bind(value);
    std::optional<TraineeRow> row;
    if (q.Step()) row = TraineeFrom(q);
    if (q.failed()) return StoreFailure{q.error()};
    return row;
  }

  // Runs `body` in a write transaction, committed when it succeeds, rolled back otherwise.
  template <typename Body>
  auto InTransaction(Body body) -> decltype(body()) {
    std::string error;
    // IMMEDIATE takes the write lock at the start, so any waiting for other writers happens before
    // the body has read anything. SQLite has no nested BEGIN, so a body must not call
    // InTransaction itself.
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return StoreFailure{error};
    auto result = body();
    // A refusal such as nameTaken or gap counts as success here and is committed, with nothing
    // written.
    if (result.ok() && Exec(db_, "COMMIT", error)) return result;
    if (result.ok()) result = StoreFailure{error};
    // The result already holds the first error; whatever the rollback reports is dropped.
    Exec(db_, "ROLLBACK", error);
    return result;
  }

  sqlite3* db_;
  // Kept so that Backup can open the same file again.
  std::string path_;
  std::mutex mutex_;
  // Keyed by the full SQL text. The statements belong to this map until the destructor finalizes
  // them.
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

// Opens or creates the file, sets up the connection and the schema, and hands the connection to
// the store. On failure it returns null with the reason and the path in error, and closes the
// connection itself.
std::unique_ptr<ClassStore> OpenSqliteStore(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    error = Failed(db) + " (" + path + ")";
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  const std::string version = std::to_string(kSchemaVersion);
  // A version that is already stored is left as it is, so this writes one only where there is
  // none.
  const std::string setVersion = "INSERT INTO settings (name, value) VALUES ('" +
                                 std::string(kSchemaVersionSetting) + "', '" + version +
                                 "') ON CONFLICT (name) DO NOTHING";
  if (!Exec(db, "PRAGMA journal_mode = WAL", error) ||
      !Exec(db, "PRAGMA synchronous = NORMAL", error) ||
      !Exec(db, "PRAGMA foreign_keys = ON", error) || !Exec(db, "BEGIN IMMEDIATE", error) ||
      !Exec(db, kSqliteSchema, error) || !Exec(db, setVersion.c_str(), error) ||
      !Exec(db, "COMMIT", error)) {
    error += " (" + path + ")";
    sqlite3_close(db);
    return nullptr;
  }
  return std::make_unique<SqliteStore>(db, path);
}
