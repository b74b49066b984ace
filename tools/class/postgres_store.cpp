/*
 * Implements the class store on PostgreSQL through libpq. A public operation passes a body to
 * WithConnection or InTransaction, which borrows a connection from the shared Pool, runs the body
 * and gives the connection back. Bodies send SQL through Exec, read the answer from a Result that
 * owns it, and turn database errors into StoreFailure, while outcomes such as a missing row or a
 * taken name are ordinary values. OpenPostgresStore runs Prepare before handing the store out,
 * because the other operations need the tables it creates. Backup differs from the rest: it
 * streams the tables from one snapshot into a new SQLite file.
 */
#include "tools/class/postgres_store.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "tools/class/join_code.h"
#include "tools/class/store_schema.h"

namespace {

// The most connections open at once; a ninth simultaneous caller waits in Pool::Take until one is
// returned or dropped.
constexpr std::size_t kPoolSize = 8;
// How many join codes CreateLesson draws before it gives up on finding a free one.
constexpr int kCodeAttempts = 20;
// Rows per FETCH in CopyTable, which also takes a shorter answer as the end of the table.
constexpr int kBackupRowsAtOnce = 5000;
// Taken while one server gives the database its schema, so that two starting at once do not
// both create it.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(460521)";

// libpq ends its messages with a newline, which would otherwise land in the middle of the caller's
// text.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// A parameter as text, or NULL.
using Param = std::optional<std::string>;
// Numbers travel as decimal text; Exec names no parameter types, so the server infers them from
// the statement.
Param P(std::int64_t value) {
  return std::to_string(value);
}
Param P(const std::string& value) {
  return value;
}
// An absent value becomes an empty Param, which Exec sends as NULL rather than as an empty string.
Param P(const std::optional<std::int64_t>& value) {
  return value ? P(*value) : Param();
}
Param P(const std::optional<std::string>& value) {
  return value;
}

// One statement's answer, freed with it.
class Result {
 public:
  // libpq may return no result at all, for instance when memory runs out. PQresultStatus reports
  // that as a fatal error, and the message then has to come from the connection.
  Result(PGconn* connection, PGresult* result) : result_(result) {
    const ExecStatusType status = PQresultStatus(result_);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      // The fixed prefix keeps error_ non-empty even when libpq has no message, and failed()
      // relies on that.
      error_ = "база данных: " + Trimmed(result_ != nullptr ? PQresultErrorMessage(result_)
                                                            : PQerrorMessage(connection));
      if (const char* state = result_ ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr)
        sqlState_ = state;
    }
  }
  ~Result() { PQclear(result_); }
  // A copy would hold the same PGresult and clear it a second time.
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& sqlState() const { return sqlState_; }
  // Zero after a failure, so a loop over the rows does nothing; callers still check failed() to
  // tell an error from an empty answer.
  int rows() const { return failed() ? 0 : PQntuples(result_); }
  bool Null(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
  std::string Text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<std::size_t>(PQgetlength(result_, row, column)));
  }
  // For NULL libpq hands out an empty string, the parse fails and 0 comes back. Columns where NULL
  // differs from 0 need OptionalInt.
  std::int64_t Int(int row, int column) const {
    std::int64_t value = 0;
    const char* text = PQgetvalue(result_, row, column);
    std::from_chars(text, text + PQgetlength(result_, row, column), value);
    return value;
  }
  std::optional<std::int64_t> OptionalInt(int row, int column) const {
    if (Null(row, column)) return std::nullopt;
    return Int(row, column);
  }
  std::optional<std::string> OptionalText(int row, int column) const {
    if (Null(row, column)) return std::nullopt;
    return Text(row, column);
  }

 private:
  PGresult* result_;
  std::string error_;
  std::string sqlState_;
};

// Runs one statement and waits for its answer. The pointers in values refer to strings owned by
// params, which outlive the call, and a null pointer stands for NULL. The final 0 asks for text
// results, the form that Result::Int parses.
Result Exec(PGconn* connection, const std::string& sql, const std::vector<Param>& params = {}) {
  std::vector<const char*> values;
  for (const Param& param : params) values.push_back(param ? param->c_str() : nullptr);
  return Result(connection, PQexecParams(connection, sql.c_str(), static_cast<int>(values.size()),
                                         nullptr, values.data(), nullptr, nullptr, 0));
}

// LessonFrom reads these columns by position, so the two must change together. Lessons() spells
// out the same order with a table alias and puts its count after them, at index 10.
constexpr const char* kLessonColumns =
    "id, code, title, server, seed, exercise_name, exercise_text, closes_at, closed, created_at";
// The same agreement holds with TraineeFrom; TraineesOf() repeats this order and adds its count at
// index 5.
constexpr const char* kTraineeColumns = "id, lesson_id, name, token_sha256, joined_at";

LessonRow LessonFrom(const Result& r, int row) {
  LessonRow lesson;
  lesson.id = r.Int(row, 0);
  lesson.code = r.Text(row, 1);
  lesson.title = r.Text(row, 2);
  lesson.server = r.Text(row, 3);
  lesson.scenario.seed = r.OptionalInt(row, 4);
  lesson.scenario.exerciseName = r.OptionalText(row, 5);
  lesson.scenario.exerciseText = r.OptionalText(row, 6);
  lesson.closesAt = r.OptionalInt(row, 7);
  // The flag is stored as an integer: CreateLesson inserts 0 and CloseLesson sets 1.
  lesson.closed = r.Int(row, 8) != 0;
  lesson.createdAt = r.Int(row, 9);
  return lesson;
}

TraineeRow TraineeFrom(const Result& r, int row) {
  return {r.Int(row, 0), r.Int(row, 1), r.Text(row, 2), r.Text(row, 3), r.Int(row, 4)};
}

// Connections made as they are needed, up to kPoolSize; one that broke is dropped on its
// return and made again later.
class Pool {
 public:
  explicit Pool(std::string url) : url_(std::move(url)) {}
  // Closes just the idle connections, so no operation may still be running when the store is
  // destroyed.
  ~Pool() {
    for (PGconn* connection : idle_) PQfinish(connection);
  }

  // Returns an idle connection or opens a new one, blocking while all the places are lent out. On
  // failure it returns null with the reason in error, and the caller then has nothing to give
  // back.
  PGconn* Take(std::string& error) {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty() || open_ < kPoolSize; });
    if (!idle_.empty()) {
      PGconn* connection = idle_.back();
      idle_.pop_back();
      return connection;
    }
    // The place is reserved before the lock is released. Other threads can then use the pool
    // during a slow connect, and the limit still holds.
    ++open_;
    lock.unlock();
    PGconn* connection = PQconnectdb(url_.c_str());
    if (PQstatus(connection) == CONNECTION_OK) {
      // The server's notices ("already exists, skipping") are not for the terminal.
      PQsetNoticeProcessor(
          connection, [](void*, const char*) {}, nullptr);
      return connection;
    }
    error = "база данных: " + Trimmed(PQerrorMessage(connection));
    // Frees the failed connection object as well as the reserved place, and wakes a waiter who may
    // use it.
    Drop(connection);
    return nullptr;
  }

  // Takes back a connection from Take. One still inside a transaction, say after a ROLLBACK that
  // did not get through, is closed, so that the next borrower does not inherit the open
  // transaction.
  void Give(PGconn* connection) {
    if (PQstatus(connection) != CONNECTION_OK || PQtransactionStatus(connection) != PQTRANS_IDLE) {
      Drop(connection);
      return;
    }
    std::lock_guard lock(mutex_);
    idle_.push_back(connection);
    returned_.notify_one();
  }

 private:
  void Drop(PGconn* connection) {
    // Closed before the lock is taken, so other threads are not held up by it.
    PQfinish(connection);
    std::lock_guard lock(mutex_);
    --open_;
    returned_.notify_one();
  }

  std::string url_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<PGconn*> idle_;
  // Counts the idle connections, the lent ones and those still being opened; guarded by mutex_,
  // like idle_.
  std::size_t open_ = 0;
};

class PostgresStore final : public ClassStore {
 public:
  explicit PostgresStore(std::string url) : pool_(std::move(url)) {}

  // Gives the database the schema; false with why when it cannot.
  bool Prepare(std::string& error) {
    StoreResult<Done> done = InTransaction([&](PGconn* c) -> StoreResult<Done> {
      // The lock comes first and lasts until the transaction ends. A second server starting up
      // waits on it and then runs the schema against what the first one committed.
      for (const char* sql : {kSchemaLock, kPostgresSchema}) {
        // PQexec accepts several statements in one string, which the parameterised call behind
        // Exec does not.
        Result r(c, PQexec(c, sql));
        if (r.failed()) return StoreFailure{r.error()};
      }
      // A version already recorded is kept: on conflict the insert does nothing instead of
      // overwriting it.
      Result r =
          Exec(c, "INSERT INTO settings (name, value) VALUES ($1, $2) ON CONFLICT DO NOTHING",
               {P(std::string(kSchemaVersionSetting)), P(std::to_string(kSchemaVersion))});
      if (r.failed()) return StoreFailure{r.error()};
      return Done{};
    });
    if (!done.ok()) error = done.error;
    return done.ok();
  }

  StoreResult<std::optional<std::string>> Setting(const std::string& name) override {
    return WithConnection([&](PGconn* c) -> StoreResult<std::optional<std::string>> {
      Result r = Exec(c, "SELECT value FROM settings WHERE name = $1", {P(name)});
      if (r.failed()) return StoreFailure{r.error()};
      // An unknown name is a success holding an empty optional, distinct from a failed query.
      if (r.rows() == 0) return std::optional<std::string>();
      return std::optional<std::string>(r.Text(0, 0));
    });
  }

  // Writes the pairs in one transaction, so a failure leaves none of them changed. They run in
  // order, so the last value wins if a name is repeated.
  StoreResult<Done> SetSettings(
      const std::vector<std::pair<std::string, std::string>>& values) override {
    return InTransaction([&](PGconn* c) -> StoreResult<Done> {
      for (const auto& [name, value] : values) {
        Result r = Exec(c,
                        "INSERT INTO settings (name, value) VALUES ($1, $2) "
                        "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
                        {P(name), P(value)});
        if (r.failed()) return StoreFailure{r.error()};
      }
      return Done{};
    });
  }

  StoreResult<LessonRow> CreateLesson(const NewLesson& lesson) override {
    return InTransaction([&](PGconn* c) -> StoreResult<LessonRow> {
      // A taken code makes the insert return no row instead of raising an error. An error would
      // abort the transaction, and the next attempt inside it would fail as well.
      for (int attempt = 0; attempt < kCodeAttempts; ++attempt) {
        const std::string code = NewJoinCode();
        Result r = Exec(c,
                        "INSERT INTO lessons (code, title, server, seed, exercise_name, "
                        "exercise_text, closes_at, closed, created_at) "
                        "VALUES ($1, $2, $3, $4, $5, $6, $7, 0, $8) "
                        "ON CONFLICT (code) DO NOTHING RETURNING id",
                        {P(code), P(lesson.title), P(lesson.server), P(lesson.scenario.seed),
                         P(lesson.scenario.exerciseName), P(lesson.scenario.exerciseText),
                         P(lesson.closesAt), P(lesson.createdAt)});
        if (r.failed()) return StoreFailure{r.error()};
        if (r.rows() == 0) continue;  // the code is taken
        // Built from the values just written; the id is the one part that the database supplies.
        return LessonRow{r.Int(0, 0),     code,  lesson.title,    lesson.server, lesson.scenario,
                         lesson.closesAt, false, lesson.createdAt};
      }
      return StoreFailure{"база данных: не удалось подобрать свободный код урока"};
    });
  }

  // Lists lessons by ascending id, each with its number of trainees; a lesson without trainees is
  // still listed, with 0.
  StoreResult<std::vector<LessonListed>> Lessons() override {
    return WithConnection([&](PGconn* c) -> StoreResult<std::vector<LessonListed>> {
      Result r = Exec(c,
                      "SELECT l.id, l.code, l.title, l.server, l.seed, l.exercise_name, "
                      "l.exercise_text, l.closes_at, l.closed, l.created_at, "
                      "(SELECT COUNT(*) FROM trainees t WHERE t.lesson_id = l.id) "
                      "FROM lessons l ORDER BY l.id");
      if (r.failed()) return StoreFailure{r.error()};
      std::vector<LessonListed> lessons;
      for (int row = 0; row < r.rows(); ++row)
        lessons.push_back({LessonFrom(r, row), r.Int(row, 10)});
      return lessons;
    });
  }

  StoreResult<std::optional<LessonRow>> LessonById(std::int64_t id) override {
    return WithConnection([&](PGconn* c) { return LessonWhere(c, "id = $1", P(id)); });
  }

  StoreResult<std::optional<LessonRow>> LessonByCode(const std::string& code) override {
    return WithConnection([&](PGconn* c) { return LessonWhere(c, "code = $1", P(code)); });
  }

  // Updates and reads back in one transaction. An unknown id updates nothing and gives an empty
  // optional; closing a closed lesson again succeeds with the same row.
  StoreResult<std::optional<LessonRow>> CloseLesson(std::int64_t id) override {
    return InTransaction([&](PGconn* c) -> StoreResult<std::optional<LessonRow>> {
      Result r = Exec(c, "UPDATE lessons SET closed = 1 WHERE id = $1", {P(id)});
      if (r.failed()) return StoreFailure{r.error()};
      return LessonWhere(c, "id = $1", P(id));
    });
  }

  StoreResult<bool> DeleteLesson(std::int64_t id) override {
    return InTransaction([&](PGconn* c) -> StoreResult<bool> {
      // RETURNING yields a row if the lesson existed, so the result is false for an unknown id.
      Result r = Exec(c, "DELETE FROM lessons WHERE id = $1 RETURNING id", {P(id)});
      if (r.failed()) return StoreFailure{r.error()};
      return r.rows() > 0;
    });
  }

  StoreResult<Joined> AddTrainee(std::int64_t lessonId, const std::string& name,
                                 const std::string& tokenSha256, std::int64_t joinedAt) override {
    return InTransaction([&](PGconn* c) -> StoreResult<Joined> {
      // The lesson's row locked: it cannot be deleted before the trainee is in.
      Result lesson = Exec(c, "SELECT 1 FROM lessons WHERE id = $1 FOR SHARE", {P(lessonId)});
      if (lesson.failed()) return StoreFailure{lesson.error()};
      // A lesson that does not exist is an outcome, not a failure; the transaction still commits,
      // with nothing written.
      if (lesson.rows() == 0) return Joined{JoinOutcome::noLesson, {}};
      // The conflict covers the lesson and the name together: a second "Anna" in one lesson
      // returns no row and becomes nameTaken, while another lesson may have its own.
      Result r = Exec(c,
                      "INSERT INTO trainees (lesson_id, name, token_sha256, joined_at) "
                      "VALUES ($1, $2, $3, $4) ON CONFLICT (lesson_id, name) DO NOTHING "
                      "RETURNING id",
                      {P(lessonId), P(name), P(tokenSha256), P(joinedAt)});
      if (r.failed()) return StoreFailure{r.error()};
      if (r.rows() == 0) return Joined{JoinOutcome::nameTaken, {}};
      return Joined{JoinOutcome::added, {r.Int(0, 0), lessonId, name, tokenSha256, joinedAt}};
    });
  }

  StoreResult<std::optional<TraineeRow>> TraineeByTokenHash(
      const std::string& tokenSha256) override {
    return WithConnection(
        [&](PGconn* c) { return TraineeWhere(c, "token_sha256 = $1", P(tokenSha256)); });
  }

  StoreResult<std::optional<TraineeRow>> TraineeById(std::int64_t id) override {
    return WithConnection([&](PGconn* c) { return TraineeWhere(c, "id = $1", P(id)); });
  }

  // Lists a lesson's trainees by ascending id with the number of keys stored for each. An unknown
  // lesson gives an empty list, just as one without trainees does.
  StoreResult<std::vector<TraineeListed>> TraineesOf(std::int64_t lessonId) override {
    return WithConnection([&](PGconn* c) -> StoreResult<std::vector<TraineeListed>> {
      Result r = Exec(c,
                      "SELECT t.id, t.lesson_id, t.name, t.token_sha256, t.joined_at, "
                      "(SELECT COUNT(*) FROM game_keys k WHERE k.trainee_id = t.id) "
                      "FROM trainees t WHERE t.lesson_id = $1 ORDER BY t.id",
                      {P(lessonId)});
      if (r.failed()) return StoreFailure{r.error()};
      std::vector<TraineeListed> trainees;
      for (int row = 0; row < r.rows(); ++row)
        trainees.push_back({TraineeFrom(r, row), r.Int(row, 5)});
      return trainees;
    });
  }

  // The trainee's row locked for the transaction: two servers' batches for one game take
  // turns; the primary key (trainee_id, seq) would refuse a doubled key even so.
  StoreResult<Appended> AppendKeys(std::int64_t traineeId, std::int64_t from,
                                   const std::vector<StoredKey>& keys) override {
    return InTransaction([&](PGconn* c) -> StoreResult<Appended> {
      Result trainee = Exec(c, "SELECT 1 FROM trainees WHERE id = $1 FOR UPDATE", {P(traineeId)});
      if (trainee.failed()) return StoreFailure{trainee.error()};
      if (trainee.rows() == 0) return Appended{AppendOutcome::noTrainee, 0};
      // The next free sequence number: 0 for a trainee without keys, 10 when 0 to 9 are stored.
      // The row lock above keeps it valid against other AppendKeys calls until the transaction
      // ends.
      Result count =
          Exec(c, "SELECT COALESCE(MAX(seq) + 1, 0) FROM game_keys WHERE trainee_id = $1",
               {P(traineeId)});
      if (count.failed()) return StoreFailure{count.error()};
      const std::int64_t held = count.Int(0, 0);
      if (from < 0) return Appended{AppendOutcome::conflict, held};
      // A batch that starts past the stored keys would leave a hole, so it is refused; held tells
      // the caller where the next batch has to begin.
      if (from > held) return Appended{AppendOutcome::gap, held};
      // How many of the keys sent are stored already. With held 10, from 8 and five keys it is 2:
      // the first two are compared with sequence numbers 8 and 9, and the other three are inserted
      // as 10 to 12.
      const std::int64_t overlap = std::min<std::int64_t>(held - from, std::ssize(keys));
      if (overlap > 0) {
        Result r = Exec(c,
                        "SELECT token, time_ms FROM game_keys WHERE trainee_id = $1 "
                        "AND seq >= $2 AND seq < $3 ORDER BY seq",
                        {P(traineeId), P(from), P(from + overlap)});
        if (r.failed()) return StoreFailure{r.error()};
        // The rows come ordered by seq starting at from, so row i belongs to keys[i]. A resent
        // batch has to match in both token and time; one difference refuses the whole batch before
        // anything is written.
        for (int i = 0; i < r.rows(); ++i) {
          const StoredKey& key = keys[static_cast<std::size_t>(i)];
          if (r.Text(i, 0) != key.token || r.Int(i, 1) != key.timeMs)
            return Appended{AppendOutcome::conflict, held};
        }
      }
      if (overlap < std::ssize(keys)) {
        // One statement for the batch: its placeholders are written out, its values are
        // parameters.
        std::string sql = "INSERT INTO game_keys (trainee_id, seq, token, time_ms) VALUES ";
        // The trainee's id is $1 in every tuple, and each key adds three parameters. The first
        // tuple is therefore ($1, $2, $3, $4) and the second ($1, $5, $6, $7). PostgreSQL accepts
        // 65535 parameters per statement, which leaves room for 21844 new keys in one call.
        std::vector<Param> params = {P(traineeId)};
        for (std::int64_t i = overlap; i < std::ssize(keys); ++i) {
          const StoredKey& key = keys[static_cast<std::size_t>(i)];
          const std::size_t n = params.size();
          sql += (i == overlap ? "" : ", ") + std::string("($1, $") + std::to_string(n + 1) +
                 ", $" + std::to_string(n + 2) + ", $" + std::to_string(n + 3) + ")";
          params.push_back(P(from + i));
          params.push_back(P(key.token));
          params.push_back(P(key.timeMs));
        }
        Result r = Exec(c, sql, params);
        if (r.failed()) return StoreFailure{r.error()};
      }
      // The maximum matters when an old batch is sent again: with held 10, from 3 and two matching
      // keys, the answer stays 10 rather than 5.
      return Appended{AppendOutcome::ok, std::max(held, from + std::ssize(keys))};
    });
  }

  // AppendKeys numbers keys from 0 and refuses gaps, so the position in this list is the key's
  // sequence number.
  StoreResult<std::vector<StoredKey>> Keys(std::int64_t traineeId) override {
    return WithConnection([&](PGconn* c) -> StoreResult<std::vector<StoredKey>> {
      Result r = Exec(c, "SELECT token, time_ms FROM game_keys WHERE trainee_id = $1 ORDER BY seq",
                      {P(traineeId)});
      if (r.failed()) return StoreFailure{r.error()};
      std::vector<StoredKey> keys;
      for (int row = 0; row < r.rows(); ++row) keys.push_back({r.Text(row, 0), r.Int(row, 1)});
      return keys;
    });
  }

  StoreResult<Done> SaveStatus(std::int64_t traineeId, std::int64_t keys,
                               const std::string& statusJson, std::int64_t updatedAt) override {
    return InTransaction([&](PGconn* c) -> StoreResult<Done> {
      // A status computed from fewer keys than the stored one is ignored, so results that finish
      // out of order cannot move a trainee back: with 12 stored, 10 changes nothing and 12
      // replaces it. A trainee who no longer exists gets no row. Both cases still return success.
      Result r = Exec(c,
                      "INSERT INTO statuses (trainee_id, keys, status_json, updated_at) "
                      "SELECT $1, $2, $3, $4 WHERE EXISTS (SELECT 1 FROM trainees WHERE id = $1) "
                      "ON CONFLICT (trainee_id) DO UPDATE SET keys = excluded.keys, "
                      "status_json = excluded.status_json, updated_at = excluded.updated_at "
                      "WHERE statuses.keys <= excluded.keys",
                      {P(traineeId), P(keys), P(statusJson), P(updatedAt)});
      if (r.failed()) return StoreFailure{r.error()};
      return Done{};
    });
  }

  StoreResult<std::vector<StatusRow>> StatusesOf(std::int64_t lessonId) override {
    return WithConnection([&](PGconn* c) -> StoreResult<std::vector<StatusRow>> {
      Result r = Exec(c,
                      "SELECT s.trainee_id, s.keys, s.status_json, s.updated_at FROM statuses s "
                      "JOIN trainees t ON t.id = s.trainee_id WHERE t.lesson_id = $1 "
                      "ORDER BY s.trainee_id",
                      {P(lessonId)});
      if (r.failed()) return StoreFailure{r.error()};
      std::vector<StatusRow> statuses;
      for (int row = 0; row < r.rows(); ++row)
        statuses.push_back({r.Int(row, 0), r.Int(row, 1), r.Text(row, 2), r.Int(row, 3)});
      return statuses;
    });
  }

  // Table by table in one read-only snapshot, through cursors so that a large lesson is not
  // held in memory at once, into a new SQLite file with the SQLite schema.
  StoreResult<Done> Backup(const std::string& path) override {
    const std::string partial = path + ".part";
    // Clears away a partial file from an interrupted run, whose tables and rows would otherwise
    // mix with the new copy.
    std::remove(partial.c_str());
    sqlite3* copy = nullptr;
    std::string error;
    auto sqliteExec = [&](const char* sql) {
      if (sqlite3_exec(copy, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
      error = std::string("резервная копия: ") + sqlite3_errmsg(copy);
      return false;
    };
    if (sqlite3_open(partial.c_str(), &copy) != SQLITE_OK) {
      // SQLite normally provides a handle even when opening fails; it carries the message and
      // still has to be closed below.
      error = std::string("резервная копия: ") + sqlite3_errmsg(copy);
    } else if (sqliteExec(kSqliteSchema) && sqliteExec("BEGIN")) {
      StoreResult<Done> copied = WithConnection([&](PGconn* c) -> StoreResult<Done> {
        // Repeatable read makes the queries for all tables see one snapshot, so rows committed
        // meanwhile cannot appear in one table and be absent from another. InTransaction opens
        // with a plain BEGIN, hence the explicit transaction here.
        Result begin = Exec(c, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        if (begin.failed()) return StoreFailure{begin.error()};
        StoreResult<Done> tables = CopyTables(c, copy);
        // Either ending also closes a cursor that an error left open.
        Result end = Exec(c, tables.ok() ? "COMMIT" : "ROLLBACK");
        if (tables.ok() && end.failed()) return StoreFailure{end.error()};
        return tables;
      });
      if (!copied.ok())
        error = copied.error;
      else
        sqliteExec("COMMIT");
    }
    // Closed before the file is finished off; after a failed copy, closing also rolls back the
    // open SQLite transaction.
    sqlite3_close(copy);
    return EndBackup(partial, path, error);
  }

 private:
  // Copies the tables in the order StoreTables gives them. One column list serves both the SELECT
  // and the INSERT, so positions agree on the two sides; columns a and b give "(a, b) VALUES (?,
  // ?)".
  static StoreResult<Done> CopyTables(PGconn* c, sqlite3* copy) {
    for (const StoreTable& table : StoreTables()) {
      std::string columns;
      std::string placeholders;
      for (const StoreColumn& column : table.columns) {
        columns += (columns.empty() ? "" : ", ") + std::string(column.name);
        placeholders += placeholders.empty() ? "?" : ", ?";
      }
      const std::string insert = std::string("INSERT INTO ") + table.name + " (" + columns +
                                 ") VALUES (" + placeholders + ")";
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(copy, insert.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return StoreFailure{std::string("резервная копия: ") + sqlite3_errmsg(copy)};
      StoreResult<Done> done = CopyTable(c, copy, table, columns, statement);
      // Finalized before the result is checked, so the statement is released on failure as well.
      sqlite3_finalize(statement);
      if (!done.ok()) return done;
    }
    return Done{};
  }

  static StoreResult<Done> CopyTable(PGconn* c, sqlite3* copy, const StoreTable& table,
                                     const std::string& columns, sqlite3_stmt* insert) {
    // A cursor like this exists only inside a transaction, which Backup has opened. Its name is
    // reused for every table, so it has to be closed before the next one is declared.
    Result declared = Exec(c, std::string("DECLARE rows NO SCROLL CURSOR FOR SELECT ") + columns +
                                  " FROM " + table.name + " ORDER BY " + table.orderBy);
    if (declared.failed()) return StoreFailure{declared.error()};
    for (;;) {
      Result r = Exec(c, "FETCH " + std::to_string(kBackupRowsAtOnce) + " FROM rows");
      if (r.failed()) return StoreFailure{r.error()};
      for (int row = 0; row < r.rows(); ++row) {
        for (int column = 0; column < std::ssize(table.columns); ++column) {
          // SQLite numbers parameters from 1, libpq numbers columns from 0.
          const int at = column + 1;
          if (r.Null(row, column))
            sqlite3_bind_null(insert, at);
          else if (table.columns[static_cast<std::size_t>(column)].integer)
            sqlite3_bind_int64(insert, at, r.Int(row, column));
          else {
            const std::string text = r.Text(row, column);
            // SQLITE_TRANSIENT makes SQLite take its own copy, since text is gone before the row
            // is stepped.
            sqlite3_bind_text(insert, at, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
          }
        }
        const int status = sqlite3_step(insert);
        // The reset readies the statement for the next row; all its parameters are bound anew
        // there, so no value carries over.
        sqlite3_reset(insert);
        if (status != SQLITE_DONE)
          return StoreFailure{std::string("резервная копия: ") + sqlite3_errmsg(copy)};
      }
      // A table of 12000 rows arrives as 5000, 5000 and 2000, and the short fetch ends the loop.
      // One of exactly 10000 takes a third, empty fetch.
      if (r.rows() < kBackupRowsAtOnce) break;
    }
    Result closed = Exec(c, "CLOSE rows");
    if (closed.failed()) return StoreFailure{closed.error()};
    return Done{};
  }

  // The condition is pasted into the SQL, so it must be a fixed text using $1; whatever comes from
  // outside belongs in value. No match gives an empty optional.
  StoreResult<std::optional<LessonRow>> LessonWhere(PGconn* c, const char* condition, Param value) {
    Result r = Exec(c, std::string("SELECT ") + kLessonColumns + " FROM lessons WHERE " + condition,
                    {std::move(value)});
    if (r.failed()) return StoreFailure{r.error()};
    if (r.rows() == 0) return std::optional<LessonRow>();
    return std::optional<LessonRow>(LessonFrom(r, 0));
  }

  // The counterpart of LessonWhere for trainees, under the same rule for condition.
  StoreResult<std::optional<TraineeRow>> TraineeWhere(PGconn* c, const char* condition,
                                                      Param value) {
    Result r =
        Exec(c, std::string("SELECT ") + kTraineeColumns + " FROM trainees WHERE " + condition,
             {std::move(value)});
    if (r.failed()) return StoreFailure{r.error()};
    if (r.rows() == 0) return std::optional<TraineeRow>();
    return std::optional<TraineeRow>(TraineeFrom(r, 0));
  }

  // Runs `body` on a connection of the pool.
  template <typename Body>
  auto WithConnection(Body body) -> decltype(body(nullptr)) {
    std::string error;
    PGconn* connection = pool_.Take(error);
    if (connection == nullptr) return StoreFailure{error};
    auto result = body(connection);
    pool_.Give(connection);
    return result;
  }

  // Runs `body` in a transaction, committed when it succeeds, rolled back otherwise.
  template <typename Body>
  auto InTransaction(Body body) -> decltype(body(nullptr)) {
    return WithConnection([&](PGconn* c) -> decltype(body(nullptr)) {
      Result begin = Exec(c, "BEGIN");
      if (begin.failed()) return StoreFailure{begin.error()};
      auto result = body(c);
      if (result.ok()) {
        Result commit = Exec(c, "COMMIT");
        if (!commit.failed()) return result;
        // A failed commit replaces the body's success, because its changes cannot be counted as
        // stored.
        result = StoreFailure{commit.error()};
      }
      // The answer is ignored so that the first error is the one reported; if the rollback did not
      // get through, Give drops the connection.
      Exec(c, "ROLLBACK");
      return result;
    });
  }

  Pool pool_;
};

}  // namespace

std::unique_ptr<ClassStore> OpenPostgresStore(const std::string& url, std::string& error) {
  auto store = std::make_unique<PostgresStore>(url);
  // Prepare makes the first connection, so a wrong address or an unreachable server shows up here
  // and not at the first operation.
  if (!store->Prepare(error)) return nullptr;
  return store;
}
