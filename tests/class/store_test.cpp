/*
 * Runs one set of tests of the class store against both SQLite and PostgreSQL, then some tests of
 * opening a store, its default path and join codes. The fixture gives each run a fresh database
 * and keeps its address, so a test can open a second store on it. Store calls go through a helper
 * that turns an error into a test failure, and another helper reads a whole store into a
 * comparable value. Keys are computed from their numbers, so concurrent senders produce identical
 * ones and the expected result can be rebuilt at the end.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "tests/support/postgres_cluster.h"
#include "tests/support/temp_folder.h"
#include "tools/class/join_code.h"
#include "tools/class/store_open.h"

namespace {

enum class Backend { sqlite, postgres };

// Unwraps a store's answer. An error is recorded as a failure without stopping the test, which
// then goes on with a default value; callers that index into the result rely on it having
// succeeded.
template <typename T>
T Must(StoreResult<T> result) {
  EXPECT_TRUE(result.ok()) << result.error;
  return result.ok() ? std::move(*result.value) : T{};
}

// A key follows from its number alone: 3 gives token "k3" at 300 ms. Two senders of the same
// number therefore never conflict.
StoredKey KeyNumber(std::int64_t n) {
  return {"k" + std::to_string(n), n * 100};
}

// The end is excluded: from 3 to 5 gives k3 and k4, and equal bounds give no keys.
std::vector<StoredKey> KeyRange(std::int64_t from, std::int64_t to) {
  std::vector<StoredKey> keys;
  for (std::int64_t n = from; n < to; ++n) keys.push_back(KeyNumber(n));
  return keys;
}

// Everything a store holds, as its own calls read it.
struct Snapshot {
  std::optional<std::string> instructorKey;
  LrsSettings lrs;
  std::vector<LessonListed> lessons;
  std::vector<TraineeListed> trainees;
  // Runs parallel to `trainees`: keys[i] are the keys of trainees[i].
  std::vector<std::vector<StoredKey>> keys;
  std::vector<StatusRow> statuses;
  bool operator==(const Snapshot&) const = default;
};

// Made of many separate calls, so it shows one moment only while nobody writes to the store.
// Trainees and statuses come grouped in the order of the lessons.
Snapshot Read(ClassStore& store) {
  Snapshot snapshot;
  snapshot.instructorKey = Must(store.InstructorKeyHash());
  snapshot.lrs = Must(store.Lrs());
  snapshot.lessons = Must(store.Lessons());
  for (const LessonListed& listed : snapshot.lessons) {
    for (const TraineeListed& trainee : Must(store.TraineesOf(listed.lesson.id))) {
      snapshot.trainees.push_back(trainee);
      snapshot.keys.push_back(Must(store.Keys(trainee.trainee.id)));
    }
    for (const StatusRow& status : Must(store.StatusesOf(listed.lesson.id)))
      snapshot.statuses.push_back(status);
  }
  return snapshot;
}

// Whether the database takes one statement, from a connection of the test's own.
bool RawStatementSucceeds(const std::string& spec, const std::string& sql) {
  if (spec.starts_with("postgresql://")) {
    PGconn* connection = PQconnectdb(spec.c_str());
    PGresult* result = PQexec(connection, sql.c_str());
    // PGRES_COMMAND_OK means a statement that returns no rows, so a SELECT would count as failed
    // here, as would a lost connection.
    const bool done = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    PQfinish(connection);
    return done;
  }
  sqlite3* db = nullptr;
  sqlite3_open(spec.c_str(), &db);
  // Waits up to ten seconds for a lock held by the store's own connection instead of failing at
  // once as busy.
  sqlite3_busy_timeout(db, 10000);
  const bool done = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}

class StoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // Skipping or a failed ASSERT in SetUp keeps the test body from running, so the tests can use
    // store_ without checking it.
    if (GetParam() == Backend::postgres) {
      const PostgresCluster& cluster = SharedPostgresCluster();
      if (!cluster.skipReason.empty()) GTEST_SKIP() << cluster.skipReason;
      ASSERT_EQ(cluster.error, "");
      std::string error;
      spec_ = FreshPostgresDatabase(cluster, error);
      ASSERT_NE(spec_, "") << error;
    } else {
      // The data folder is not made here, so opening the store has to make it.
      spec_ = folder_.File("data/class.sqlite");
    }
    store_ = Open();
    ASSERT_NE(store_, nullptr);
  }

  // Each call opens one more store on the same database, as a second process would. A failure
  // yields null, which callers assert against.
  std::unique_ptr<ClassStore> Open() {
    std::string error;
    std::unique_ptr<ClassStore> store = OpenStore(spec_, error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }

  // Without a store given, the lesson goes into the fixture's own. It gets seed 17 and no closing
  // time.
  LessonRow Lesson(const std::string& title, ClassStore* store = nullptr) {
    NewLesson lesson{title, "класс 1", {17, std::nullopt, std::nullopt}, std::nullopt, 1000};
    return Must((store ? *store : *store_).CreateLesson(lesson));
  }

  // The token hash follows from the name, so a test can look it up as "hash-" and the name. The
  // same name added twice through this helper would repeat the hash, even in two lessons.
  TraineeRow Trainee(std::int64_t lesson, const std::string& name) {
    const Joined joined = Must(store_->AddTrainee(lesson, name, "hash-" + name, 2000));
    EXPECT_EQ(joined.outcome, JoinOutcome::added);
    return joined.trainee;
  }

  // Two lessons, three trainees with keys and statuses, the settings.
  void Fill() {
    Must(store_->SetInstructorKeyHash("ab12"));
    Must(store_->SetLrs({"https://lrs.example/xapi", "ключ", "секрет"}));
    const LessonRow first = Lesson("Первый");
    const LessonRow second = Must(store_->CreateLesson(
        {"Второй", "класс 2", {std::nullopt, "авария", "[exercise]\nname = 'x'\n"}, 5000, 3000}));
    // Gives the trainees 10, 11 and 12 keys, so no two hold the same number and mixed-up rows
    // show. The first lesson holds 21 of them, the second 12.
    int n = 0;
    for (const auto& [lesson, name] : {std::pair{first.id, "Анна"}, std::pair{first.id, "Борис"},
                                       std::pair{second.id, "Вера <b>"}}) {
      const TraineeRow trainee = Trainee(lesson, name);
      const Appended appended = Must(store_->AppendKeys(trainee.id, 0, KeyRange(0, 10 + n)));
      EXPECT_EQ(appended.held, 10 + n);
      Must(store_->SaveStatus(trainee.id, 10 + n, "{\"day\":" + std::to_string(n) + "}", 4000));
      ++n;
    }
  }

  // Declared before store_, so it is destroyed after it: the store closes while its folder object
  // still exists.
  TempFolder folder_;
  std::string spec_;
  std::unique_ptr<ClassStore> store_;
};

TEST_P(StoreTest, LessonsKeepTheirScenarioAndGetDistinctCodes) {
  const LessonRow seeded = Lesson("Сид 17");
  const LessonRow shipped = Must(store_->CreateLesson(
      {"Учение", "класс 2", {std::nullopt, "авария", "[exercise]\n"}, std::nullopt, 1001}));
  const LessonRow uploaded = Must(store_->CreateLesson(
      {"Свой файл", "класс 1", {std::nullopt, std::nullopt, "[exercise]\n"}, 99999, 1002}));
  // A set drops duplicates, so three entries at the end prove three different codes.
  std::set<std::string> codes;
  for (const LessonRow& lesson : {seeded, shipped, uploaded}) {
    codes.insert(lesson.code);
    ASSERT_EQ(lesson.code.size(), kJoinCodeLength);
    for (const char c : lesson.code) EXPECT_NE(kJoinCodeAlphabet.find(c), std::string::npos);
    EXPECT_EQ(Must(store_->LessonById(lesson.id)), lesson);
    EXPECT_EQ(Must(store_->LessonByCode(lesson.code)), lesson);
    EXPECT_FALSE(lesson.closed);
  }
  EXPECT_EQ(codes.size(), 3u);
  EXPECT_EQ(shipped.scenario.exerciseName, "авария");
  EXPECT_EQ(uploaded.closesAt, 99999);
  // Lessons are listed in the order of their making, with no trainees yet.
  EXPECT_EQ(Must(store_->Lessons()),
            (std::vector<LessonListed>{{seeded, 0}, {shipped, 0}, {uploaded, 0}}));

  const std::optional<LessonRow> closed = Must(store_->CloseLesson(shipped.id));
  ASSERT_TRUE(closed.has_value());
  EXPECT_TRUE(closed->closed);
  EXPECT_TRUE(Must(store_->LessonById(shipped.id))->closed);
  // An unknown id or code is no error: the call succeeds and the answer is empty, so Must passes.
  EXPECT_FALSE(Must(store_->CloseLesson(12345)).has_value());
  EXPECT_FALSE(Must(store_->LessonById(12345)).has_value());
  EXPECT_FALSE(Must(store_->LessonByCode("NOSUCHCD")).has_value());
}

TEST_P(StoreTest, SettingsHoldTheInstructorKeyAndTheLrs) {
  EXPECT_EQ(Must(store_->Setting(kSchemaVersionSetting)), "1");
  // A key never set reads as no value, while unset LRS settings read as a default struct.
  EXPECT_FALSE(Must(store_->InstructorKeyHash()).has_value());
  EXPECT_EQ(Must(store_->Lrs()), LrsSettings{});
  Must(store_->SetInstructorKeyHash("first"));
  // Setting it again replaces the value, as the read below shows.
  Must(store_->SetInstructorKeyHash("second"));
  Must(store_->SetLrs({"https://lrs", "key", "secret"}));
  EXPECT_EQ(Must(store_->InstructorKeyHash()), "second");
  EXPECT_EQ(Must(store_->Lrs()), (LrsSettings{"https://lrs", "key", "secret"}));
}

TEST_P(StoreTest, ANameIsTakenOncePerLesson) {
  const LessonRow a = Lesson("А");
  const LessonRow b = Lesson("Б");
  const TraineeRow ivanov = Trainee(a.id, "Иванов");
  // The name decides, not the token: another hash does not get the same name in a second time, and
  // the refused hash is not stored, as the lookup below confirms.
  EXPECT_EQ(Must(store_->AddTrainee(a.id, "Иванов", "other-hash", 2001)).outcome,
            JoinOutcome::nameTaken);
  // Names are unique within a lesson only, so the same one is free in the other.
  EXPECT_EQ(Must(store_->AddTrainee(b.id, "Иванов", "third-hash", 2002)).outcome,
            JoinOutcome::added);
  EXPECT_EQ(Must(store_->AddTrainee(12345, "Петров", "fourth-hash", 2003)).outcome,
            JoinOutcome::noLesson);

  EXPECT_EQ(Must(store_->TraineeByTokenHash("hash-Иванов")), ivanov);
  EXPECT_EQ(Must(store_->TraineeById(ivanov.id)), ivanov);
  EXPECT_FALSE(Must(store_->TraineeByTokenHash("other-hash")).has_value());
  EXPECT_EQ(Must(store_->TraineesOf(a.id)), (std::vector<TraineeListed>{{ivanov, 0}}));
  // Index 1 is the second lesson, which holds just its own trainee of that name.
  EXPECT_EQ(Must(store_->Lessons())[1].trainees, 1);
}

TEST_P(StoreTest, AppendKeysTakesEachKeyOnceInOrder) {
  const TraineeRow trainee = Trainee(Lesson("Урок").id, "Анна");
  // Numbers 4 and 5, both held by the time this batch is sent; only the token of number 4 differs.
  std::vector<StoredKey> otherToken = KeyRange(4, 6);
  otherToken[0].token = "Enter";
  std::vector<StoredKey> otherTime = KeyRange(1, 2);
  // One millisecond is enough to make a held key a different key.
  otherTime[0].timeMs += 1;
  struct Step {
    const char* what;
    std::int64_t from;
    std::vector<StoredKey> keys;
    AppendOutcome outcome;
    std::int64_t held;
  };
  // The steps share one trainee, so each depends on those before it, and `held` is the count after
  // the step, refused or not. A start beyond the count is a gap: 5 with 3 held. An overlap is
  // compared key by key: sending 2 to 5 with 5 held matches 2, 3 and 4 and adds only 5, giving 6.
  // An empty batch adds nothing, yet its start is still checked.
  const std::vector<Step> steps = {
      {"a heartbeat before any key", 0, {}, AppendOutcome::ok, 0},
      {"the first batch", 0, KeyRange(0, 3), AppendOutcome::ok, 3},
      {"a batch past the keys held", 5, KeyRange(5, 6), AppendOutcome::gap, 3},
      {"the next batch", 3, KeyRange(3, 5), AppendOutcome::ok, 5},
      {"a resend overlapping the keys held", 2, KeyRange(2, 6), AppendOutcome::ok, 6},
      {"a resend of keys all held", 0, KeyRange(0, 2), AppendOutcome::ok, 6},
      {"a held key with another token", 4, otherToken, AppendOutcome::conflict, 6},
      {"a held key at another time", 1, otherTime, AppendOutcome::conflict, 6},
      {"a negative start", -1, KeyRange(0, 1), AppendOutcome::conflict, 6},
      {"a heartbeat past the keys held", 9, {}, AppendOutcome::gap, 6},
      {"a heartbeat", 6, {}, AppendOutcome::ok, 6},
      {"one more key", 6, KeyRange(6, 7), AppendOutcome::ok, 7},
  };
  for (const Step& step : steps) {
    const Appended appended = Must(store_->AppendKeys(trainee.id, step.from, step.keys));
    EXPECT_EQ(appended.outcome, step.outcome) << step.what;
    EXPECT_EQ(appended.held, step.held) << step.what;
  }
  // The refused batches have left no trace: the seven keys are exactly those accepted.
  EXPECT_EQ(Must(store_->Keys(trainee.id)), KeyRange(0, 7));
  EXPECT_EQ(Must(store_->TraineesOf(trainee.lessonId))[0].keys, 7);
  EXPECT_EQ(Must(store_->AppendKeys(12345, 0, KeyRange(0, 1))).outcome, AppendOutcome::noTrainee);
}

// Several senders of one game, each resending a little of what it last saw acknowledged, as
// pages after a break do.
void SendAll(ClassStore& store, std::int64_t trainee, std::int64_t total, int stride) {
  // The count this sender last heard of. Other senders may have moved the store further, so it can
  // jump by more than the keys sent.
  std::int64_t acked = 0;
  for (int round = 0; acked < total; ++round) {
    // Steps back by 0, 1 or 2 keys in turn, never below zero. The start is thus never past the
    // keys held, so a gap cannot arise.
    const std::int64_t from = std::max<std::int64_t>(0, acked - round % 3);
    // Ends at least one key past the acknowledged count, so each round makes progress. With stride
    // 0 and no other sender the rounds send 0 to 1, 0 to 3 and 1 to 6, ends excluded. The stride
    // shifts the batch sizes, so that senders do not march in step.
    const std::int64_t to = std::min<std::int64_t>(total, acked + 1 + (round + stride) % 6);
    const Appended appended = Must(store.AppendKeys(trainee, from, KeyRange(from, to)));
    // Leaving here also prevents an endless loop, as a refused batch might never bring the count
    // to the total.
    ASSERT_EQ(appended.outcome, AppendOutcome::ok);
    acked = appended.held;
  }
}

TEST_P(StoreTest, ConcurrentAppendsLoseAndDoubleNoKey) {
  const LessonRow lesson = Lesson("Урок");
  const std::vector<TraineeRow> trainees = {Trainee(lesson.id, "Анна"),
                                            Trainee(lesson.id, "Борис")};
  std::vector<std::thread> senders;
  // Four senders for each of two trainees make eight threads on one store object. The stride and
  // the id are captured by value, since the loop variables are gone or changed by the time a
  // thread runs.
  for (int stride = 0; stride < 4; ++stride)
    for (const TraineeRow& trainee : trainees)
      senders.emplace_back([&, stride, id = trainee.id] { SendAll(*store_, id, 300, stride); });
  for (std::thread& sender : senders) sender.join();
  // Comparing with the whole range catches a lost key, a doubled one and a wrong order at once.
  for (const TraineeRow& trainee : trainees)
    EXPECT_EQ(Must(store_->Keys(trainee.id)), KeyRange(0, 300));
}

TEST_P(StoreTest, TwoStoresOnOneDatabaseShareLessonsAndKeys) {
  std::unique_ptr<ClassStore> other = Open();
  ASSERT_NE(other, nullptr);
  const LessonRow mine = Lesson("Мой");
  const LessonRow theirs = Lesson("Их", other.get());
  EXPECT_EQ(Must(other->LessonByCode(mine.code)), mine);
  EXPECT_EQ(Must(store_->Lessons()), Must(other->Lessons()));
  EXPECT_EQ(Must(store_->Lessons()).size(), 2u);

  // Added through one store to a lesson made through the other.
  const TraineeRow trainee = Trainee(theirs.id, "Анна");
  EXPECT_EQ(Must(other->TraineeByTokenHash(trainee.tokenSha256)), trainee);
  // Different strides give the two stores different batches that overlap in the middle of each
  // other's.
  std::thread first([&] { SendAll(*store_, trainee.id, 200, 0); });
  std::thread second([&] { SendAll(*other, trainee.id, 200, 3); });
  first.join();
  second.join();
  EXPECT_EQ(Must(other->Keys(trainee.id)), KeyRange(0, 200));

  // The database itself refuses a second key of one number.
  const std::string id = std::to_string(trainee.id);
  // Numbers count from 0, so 5 is taken and 200 is the first free one. The second insert differs
  // only in the number and must succeed, which shows that the first was refused for its number and
  // not for a faulty statement or connection.
  EXPECT_FALSE(RawStatementSucceeds(
      spec_,
      "INSERT INTO game_keys (trainee_id, seq, token, time_ms) VALUES (" + id + ", 5, 'x', 1)"));
  EXPECT_TRUE(RawStatementSucceeds(
      spec_,
      "INSERT INTO game_keys (trainee_id, seq, token, time_ms) VALUES (" + id + ", 200, 'x', 1)"));
}

TEST_P(StoreTest, SaveStatusKeepsTheReplayOfMostKeys) {
  const TraineeRow trainee = Trainee(Lesson("Урок").id, "Анна");
  Must(store_->SaveStatus(trainee.id, 5, "five", 10));
  // A replay of 3 keys arriving after one of 5 is dropped without an error, though it is saved
  // later; replays may finish out of order. The 7 below then replaces the 5.
  Must(store_->SaveStatus(trainee.id, 3, "three", 11));
  EXPECT_EQ(Must(store_->StatusesOf(trainee.lessonId)),
            (std::vector<StatusRow>{{trainee.id, 5, "five", 10}}));
  Must(store_->SaveStatus(trainee.id, 7, "seven", 12));
  EXPECT_EQ(Must(store_->StatusesOf(trainee.lessonId)),
            (std::vector<StatusRow>{{trainee.id, 7, "seven", 12}}));
}

TEST_P(StoreTest, DeletingALessonTakesItsTraineesKeysAndStatuses) {
  Fill();
  const Snapshot before = Read(*store_);
  const LessonRow first = before.lessons[0].lesson;
  const TraineeRow anna = before.trainees[0].trainee;
  EXPECT_TRUE(Must(store_->DeleteLesson(first.id)));
  // Deleting again succeeds as a call but answers false, since nothing was there to delete.
  EXPECT_FALSE(Must(store_->DeleteLesson(first.id)));

  EXPECT_FALSE(Must(store_->TraineeByTokenHash(anna.tokenSha256)).has_value());
  EXPECT_EQ(Must(store_->Keys(anna.id)), std::vector<StoredKey>{});
  EXPECT_EQ(Must(store_->StatusesOf(first.id)), std::vector<StatusRow>{});
  EXPECT_EQ(Must(store_->AppendKeys(anna.id, 10, KeyRange(10, 11))).outcome,
            AppendOutcome::noTrainee);
  // A status may arrive for a trainee already deleted. The call reports no error and leaves no
  // row, as the comparison and the counts below confirm.
  Must(store_->SaveStatus(anna.id, 20, "{}", 5000));

  Snapshot expected = before;
  expected.lessons.erase(expected.lessons.begin());
  // The first lesson's two trainees come first in the snapshot, so their rows lead in the keys and
  // statuses as well.
  expected.trainees.erase(expected.trainees.begin(), expected.trainees.begin() + 2);
  expected.keys.erase(expected.keys.begin(), expected.keys.begin() + 2);
  expected.statuses.erase(expected.statuses.begin(), expected.statuses.begin() + 2);
  EXPECT_EQ(Read(*store_), expected);

  // Not a row of them is left in any table.
  const std::string backup = folder_.File("backup.sqlite");
  // The backup is an SQLite file for either backend, so one set of queries can count the rows.
  // Counting tables also finds rows without a parent, which the store's own calls would not reach.
  Must(store_->Backup(backup));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(backup.c_str(), &db), SQLITE_OK);
  // The 12 keys are those of the second lesson's trainee, 10 + 2; the 21 of the other two are
  // gone.
  for (const auto& [table, rows] : {std::pair{"lessons", 1}, std::pair{"trainees", 1},
                                    std::pair{"game_keys", 12}, std::pair{"statuses", 1}}) {
    sqlite3_stmt* count = nullptr;
    // A table name cannot be bound as a parameter, so it is joined into the text.
    sqlite3_prepare_v2(db, (std::string("SELECT COUNT(*) FROM ") + table).c_str(), -1, &count,
                       nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), rows) << table;
    // An unfinalized statement would make sqlite3_close refuse to close the connection.
    sqlite3_finalize(count);
  }
  sqlite3_close(db);
}

TEST_P(StoreTest, BackupIsASqliteFileWithEveryRow) {
  Fill();
  const std::string backup = folder_.File("copies/backup.sqlite");
  // The folder has to exist beforehand: a backup does not make it, as the last case of this test
  // shows.
  std::filesystem::create_directories(folder_.File("copies"));
  Must(store_->Backup(backup));
  // The first trainee holds 10 keys, so these two go on from number 10. They make the second copy
  // differ from the first, so a stale file would fail the comparison below.
  Must(store_->AppendKeys(Read(*store_).trainees[0].trainee.id, 10, KeyRange(10, 12)));
  Must(store_->Backup(backup));  // replaces the first
  // No side file may remain: the backup has to be complete as a single file.
  EXPECT_FALSE(std::filesystem::exists(backup + "-wal"));
  EXPECT_FALSE(std::filesystem::exists(backup + ".part"));

  std::string error;
  // The copy opens as a store in its own right, an SQLite one even when the source is PostgreSQL.
  std::unique_ptr<ClassStore> copy = OpenStore(backup, error);
  ASSERT_NE(copy, nullptr) << error;
  EXPECT_EQ(Read(*copy), Read(*store_));
  // Its ids go on past the copied ones.
  EXPECT_GT(Lesson("Новый", copy.get()).id, Read(*store_).lessons.back().lesson.id);

  // A target that cannot be written is reported as an error with a reason.
  const StoreResult<Done> nowhere = store_->Backup(folder_.File("no/such/folder/backup.sqlite"));
  EXPECT_FALSE(nowhere.ok());
  EXPECT_NE(nowhere.error, "");
}

// A writer goes round three games, a key each in turn, a status after each key; every copy
// taken meanwhile holds one moment: the games at most one key apart, no status past its keys.
TEST_P(StoreTest, BackupWhileAWriterRunsHoldsOneMoment) {
  const LessonRow lesson = Lesson("Урок");
  const std::vector<TraineeRow> trainees = {Trainee(lesson.id, "Анна"), Trainee(lesson.id, "Борис"),
                                            Trainee(lesson.id, "Вера")};
  std::atomic<bool> stop = false;
  std::atomic<int> rounds = 0;
  std::thread writer([&] {
    // Runs until told to stop, and for at least 20 rounds; a round is counted only after all three
    // trainees had their turn.
    for (std::int64_t seq = 0; !stop || rounds < 20; ++seq, ++rounds)
      for (const TraineeRow& trainee : trainees) {
        // The key goes in before the status that counts it: after key number 6 the status says 7.
        // Swapping the two calls would let a correct copy hold a status ahead of its keys.
        Must(store_->AppendKeys(trainee.id, seq, {KeyNumber(seq)}));
        Must(store_->SaveStatus(trainee.id, seq + 1, "{}", seq));
      }
  });
  std::unique_ptr<ClassStore> other = Open();  // as `krenot-class backup` beside a server
  ASSERT_NE(other, nullptr);
  // Copy number k waits for 5k rounds, so the copies start no earlier than rounds 0, 5, 10, 15 and
  // 20 and catch the writer at different points.
  for (int copy = 0; copy < 5; ++copy) {
    while (rounds < 5 * copy) std::this_thread::yield();
    const std::string path = folder_.File("copy" + std::to_string(copy) + ".sqlite");
    Must(other->Backup(path));
    std::string error;
    std::unique_ptr<ClassStore> copied = OpenStore(path, error);
    ASSERT_NE(copied, nullptr) << error;
    const Snapshot snapshot = Read(*copied);
    ASSERT_EQ(snapshot.trainees.size(), 3u);
    // The first trainee gets its key first in a round, so the others have as many or one fewer:
    // with 7 here they may hold 7 or 6. A copy that read its rows at different moments could break
    // this.
    const std::int64_t first = snapshot.trainees[0].keys;
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_LE(snapshot.trainees[i].keys, first);
      EXPECT_GE(snapshot.trainees[i].keys, first - 1);
      EXPECT_EQ(snapshot.keys[i], KeyRange(0, snapshot.trainees[i].keys));
    }
    for (const StatusRow& status : snapshot.statuses) {
      const auto trainee =
          std::find_if(snapshot.trainees.begin(), snapshot.trainees.end(),
                       [&](const TraineeListed& t) { return t.trainee.id == status.traineeId; });
      // Equal when the copy falls after the status, lower when it falls between a key and its
      // status.
      EXPECT_LE(status.keys, trainee->keys);
    }
  }
  stop = true;
  writer.join();
}

// Runs every StoreTest once for each backend; the name function ends the test names in Sqlite or
// Postgres instead of an index.
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values(Backend::sqlite, Backend::postgres),
                         [](const ::testing::TestParamInfo<Backend>& param) {
                           return param.param == Backend::sqlite ? "Sqlite" : "Postgres";
                         });

TEST(SqliteStore, AReopenedFileKeepsEverything) {
  TempFolder folder;
  const std::string path = folder.File("class.sqlite");
  std::string error;
  std::unique_ptr<ClassStore> store = OpenStore(path, error);
  ASSERT_NE(store, nullptr) << error;
  Must(store->SetInstructorKeyHash("ab12"));
  const LessonRow kept = Must(store->CreateLesson({"Урок", "s", {3, {}, {}}, {}, 1}));
  // Made last, so it has the higher id. Once it is deleted, numbering from the highest id left
  // would give the same id out again, which the end of this test rules out.
  const LessonRow gone = Must(store->CreateLesson({"Удалённый", "s", {4, {}, {}}, {}, 2}));
  const Joined joined = Must(store->AddTrainee(kept.id, "Анна", "h", 3));
  Must(store->AppendKeys(joined.trainee.id, 0, KeyRange(0, 50)));
  Must(store->SaveStatus(joined.trainee.id, 50, "{\"keys\":50}", 4));
  Must(store->DeleteLesson(gone.id));
  const Snapshot before = Read(*store);
  // Closes the store first, so what is read next comes from the file and not from the old object.
  store.reset();

  store = OpenStore(path, error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(Read(*store), before);
  // A deleted lesson's id is not given again: an old link never opens another lesson.
  EXPECT_GT(Must(store->CreateLesson({"Ещё", "s", {5, {}, {}}, {}, 5})).id, gone.id);
}

TEST(OpenStore, SaysWhyItCannotOpen) {
  TempFolder folder;
  folder.Write("file", "not a folder");
  // Three ways to fail: a path that leads through a plain file, a file that is no database, and a
  // PostgreSQL server that cannot be reached.
  for (const std::string& spec : {folder.File("file/class.sqlite"), folder.File("file"),
                                  std::string("postgresql://krenot@127.0.0.1:1/krenot")}) {
    std::string error;
    EXPECT_EQ(OpenStore(spec, error), nullptr) << spec;
    EXPECT_NE(error, "") << spec;
  }
  std::string error;
  // Missing parent folders are no reason to fail; they are made on opening.
  EXPECT_NE(OpenStore(folder.File("made/on/the/way/class.sqlite"), error), nullptr) << error;
}

TEST(OpenStore, DefaultPathFollowsTheDataHome) {
  // These changes last for the rest of the process, beyond this test. The final 1 overwrites a
  // value already set.
  setenv("HOME", "/home/anna", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(DefaultDatabasePath(), "/data/krenot/class.sqlite");
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(DefaultDatabasePath(), "/home/anna/.local/share/krenot/class.sqlite");
  // With the variable gone, the path falls back to .local/share under HOME.
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDatabasePath(), "/home/anna/.local/share/krenot/class.sqlite");
}

TEST(JoinCode, TypedCodesMeetTheStoredForm) {
  // Spaces and hyphens drop out and letters become capitals, so a code typed in groups matches the
  // stored one.
  EXPECT_EQ(NormalizedJoinCode(" abcd-ef23 "), "ABCDEF23");
  std::set<std::string> codes;
  // A repeated code would leave the set smaller than 200.
  for (int i = 0; i < 200; ++i) codes.insert(NewJoinCode());
  EXPECT_EQ(codes.size(), 200u);
}

}  // namespace
