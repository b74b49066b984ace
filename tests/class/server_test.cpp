// The class server as a trainee's page and the instructor's see it: a real server on a free port
// with a fresh database, over HTTP.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/key_script.h"
#include "tests/class/class_keys.h"
#include "tests/class/running_server.h"
#include "tests/support/postgres_cluster.h"
#include "tests/support/temp_folder.h"
#include "tools/class/lesson_recording.h"
#include "tools/class/status_replay.h"

using nlohmann::json;

namespace {

struct Reply {
  int status = 0;
  json body;
  std::string text;
};

Reply Ask(httplib::Client& client, const std::string& method, const std::string& path,
          const std::string& bearer = "", const std::string& body = "") {
  httplib::Headers headers;
  if (!bearer.empty()) headers.emplace("Authorization", "Bearer " + bearer);
  httplib::Result result = method == "GET"      ? client.Get(path, headers)
                           : method == "DELETE" ? client.Delete(path, headers)
                           : method == "PUT" ? client.Put(path, headers, body, "application/json")
                                             : client.Post(path, headers, body, "application/json");
  Reply reply;
  if (!result) return reply;
  reply.status = result->status;
  reply.text = result->body;
  reply.body = json::parse(result->body, nullptr, false);
  return reply;
}

// Keys [token, ms] for a batch whose first is key number from: a key's time is its number's,
// so that a resend is the same keys.
json Keys(const std::vector<std::string>& tokens, std::int64_t from = 0) {
  json keys = json::array();
  for (const std::string& token : tokens) keys.push_back({token, 250 * from++});
  return keys;
}

std::string Batch(std::int64_t from, const json& keys) {
  return json{{"from", from}, {"keys", keys}}.dump();
}

// The same tests over a SQLite file and over a PostgreSQL database of a throwaway cluster.
class ClassServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.File("site"));
    folder_.Write("site/index.html", "<!doctype html><title>game</title>");
    folder_.Write("site/instructor.html", "<!doctype html><title>instructor</title>");
    folder_.Write("secret.txt", "outside the site");
    std::filesystem::create_symlink(folder_.File("secret.txt"), folder_.File("site/link.txt"));
    if (GetParam() == "postgresql") {
      const PostgresCluster& cluster = SharedPostgresCluster();
      if (!cluster.skipReason.empty()) GTEST_SKIP() << cluster.skipReason;
      ASSERT_TRUE(cluster.error.empty()) << cluster.error;
      std::string error;
      db_ = FreshPostgresDatabase(cluster, error);
      ASSERT_FALSE(db_.empty()) << error;
    } else {
      db_ = folder_.File("class.sqlite");
    }
    Start();
    key_ = server_->key();
    ASSERT_EQ(key_.size(), 32u) << server_->lines();
  }

  void Start() {
    server_ = std::make_unique<RunningServer>(db_, folder_.File("site"),
                                              std::vector<std::string>{"--workers", "2"});
    ASSERT_GT(server_->port(), 0) << server_->lines();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    client_->set_read_timeout(30);
  }

  json Lesson(const json& scenario) {
    const Reply made = Ask(*client_, "POST", "/api/lessons", key_, scenario.dump());
    EXPECT_EQ(made.status, 201) << made.text;
    return made.body;
  }

  // A trainee of the lesson: its token.
  std::string Join(const json& lesson, const std::string& name) {
    const Reply joined = Ask(*client_, "POST", "/api/join", "",
                             json{{"code", lesson["code"]}, {"name", name}}.dump());
    EXPECT_EQ(joined.status, 200) << joined.text;
    return joined.body.value("token", "");
  }

  std::vector<std::string> HeldKeys(const std::string& token) {
    const Reply game = Ask(*client_, "GET", "/api/game", token);
    std::vector<std::string> keys;
    for (const json& key : game.body["keys"]) keys.push_back(key[0]);
    return keys;
  }

  TempFolder folder_;
  std::string db_;
  std::unique_ptr<RunningServer> server_;
  std::unique_ptr<httplib::Client> client_;
  std::string key_;
};

TEST_P(ClassServerTest, TakesEachKeyOnceInOrderAndSaysWhatItHolds) {
  const json lesson = Lesson({{"title", "Группа 1"}, {"seed", 17}});
  const std::string token = Join(lesson, "Анна");
  EXPECT_EQ(
      Ask(*client_, "POST", "/api/keys", token, Batch(0, Keys({"Space", "Space"}))).body["acked"],
      2);
  // A resend that overlaps what is held: the held keys once, the new ones after them.
  EXPECT_EQ(Ask(*client_, "POST", "/api/keys", token, Batch(1, Keys({"Space", "Space", "Esc"}, 1)))
                .body["acked"],
            4);
  // A gap, and a resend that differs from what is held: refused, nothing stored.
  const Reply gap = Ask(*client_, "POST", "/api/keys", token, Batch(9, Keys({"Enter"})));
  EXPECT_EQ(gap.status, 409);
  EXPECT_EQ(gap.body["acked"], 4);
  EXPECT_EQ(Ask(*client_, "POST", "/api/keys", token, Batch(3, Keys({"Enter"}, 3))).status, 409);
  EXPECT_EQ(HeldKeys(token), (std::vector<std::string>{"Space", "Space", "Space", "Esc"}));
  // A heartbeat stores nothing and answers the same.
  EXPECT_EQ(Ask(*client_, "POST", "/api/keys", token, Batch(4, json::array())).body["acked"], 4);
}

TEST_P(ClassServerTest, RefusesWhatItMustAndStoresNothingOfIt) {
  const json lesson = Lesson({{"title", "Группа 2"}, {"seed", 3}});
  const std::string anna = Join(lesson, "Анна");
  const std::string boris = Join(lesson, "<img src=x onerror=alert(1)>");
  ASSERT_FALSE(boris.empty());
  Ask(*client_, "POST", "/api/keys", anna, Batch(0, Keys({"Space"})));
  const std::string big(70 * 1024, ' ');
  struct Case {
    const char* what;
    std::string method, path, bearer, body;
    int status;
  };
  const std::vector<Case> cases = {
      {"no token", "POST", "/api/keys", "", Batch(1, Keys({"Space"})), 401},
      {"a made-up token", "POST", "/api/keys", std::string(32, 'a'), Batch(1, Keys({"Space"})),
       401},
      {"a trainee's token for the instructor", "GET", "/api/lessons", anna, "", 401},
      {"a trainee's token for a debrief", "GET",
       "/lessons/" + std::to_string(lesson["id"].get<int>()) + "/trainees/1/debrief", anna, "",
       401},
      {"an oversized body", "POST", "/api/keys", anna,
       R"({"from":1,"keys":[["Space",1]],"pad":")" + big + "\"}", 413},
      {"not a key", "POST", "/api/keys", anna, Batch(1, Keys({"snap"})), 400},
      {"a repeat", "POST", "/api/keys", anna, Batch(1, Keys({"Right*8"})), 400},
      {"markup for a key", "POST", "/api/keys", anna, Batch(1, Keys({"<b>"})), 400},
      {"a negative sequence number", "POST", "/api/keys", anna, Batch(-1, Keys({"Space"})), 400},
      {"not JSON", "POST", "/api/keys", anna, "from=1", 400},
      {"a name of control characters", "POST", "/api/join", "",
       json{{"code", lesson["code"]}, {"name", "a\nb"}}.dump(), 400},
      {"a name too long", "POST", "/api/join", "",
       json{{"code", lesson["code"]}, {"name", std::string(61, 'x')}}.dump(), 400},
      {"a name taken", "POST", "/api/join", "",
       json{{"code", lesson["code"]}, {"name", "Анна"}}.dump(), 409},
      {"a wrong code", "POST", "/api/join", "", json{{"code", "NOPE"}, {"name", "Вера"}}.dump(),
       404},
      {"a path out of the site", "GET", "/../secret.txt", "", "", 404},
      {"an escaped path out of the site", "GET", "/%2e%2e/secret.txt", "", "", 404},
      {"a link out of the site", "GET", "/link.txt", "", "", 404},
      {"a hidden file", "GET", "/.git/config", "", "", 404},
  };
  for (const Case& c : cases) {
    const Reply reply = Ask(*client_, c.method, c.path, c.bearer, c.body);
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.text;
    if (reply.status >= 400 && reply.body.is_object()) {
      EXPECT_TRUE(reply.body.contains("error")) << c.what << ": " << reply.text;
    }
  }
  EXPECT_EQ(HeldKeys(anna), std::vector<std::string>{"Space"});
  EXPECT_TRUE(HeldKeys(boris).empty());
  // The name with markup is kept as it was typed: the pages show it as text.
  const Reply view =
      Ask(*client_, "GET", "/api/lessons/" + std::to_string(lesson["id"].get<int>()), key_);
  EXPECT_EQ(view.body["traineeList"][1]["name"], "<img src=x onerror=alert(1)>");
  EXPECT_EQ(Ask(*client_, "GET", "/", "").text, "<!doctype html><title>game</title>");
}

TEST_P(ClassServerTest, AFloodIsCutWhileABacklogInBatchesIsTaken) {
  const json lesson = Lesson({{"title", "Группа 3"}, {"seed", 5}});
  const std::string token = Join(lesson, "Анна");
  std::vector<std::string> many(500, "Space");
  EXPECT_EQ(Ask(*client_, "POST", "/api/keys", token, Batch(0, Keys(many))).body["acked"], 500);
  // The allowance right after joining is passed: refused with what is held and when to retry.
  const Reply flood = Ask(*client_, "POST", "/api/keys", token, Batch(500, Keys(many)));
  EXPECT_EQ(flood.status, 429);
  EXPECT_EQ(flood.body["acked"], 500);
  EXPECT_EQ(HeldKeys(token).size(), 500u);
  // A batch of more than 500 is refused whatever the allowance.
  EXPECT_EQ(Ask(*client_, "POST", "/api/keys", token,
                Batch(500, Keys(std::vector<std::string>(501, "Space"))))
                .status,
            413);
}

TEST_P(ClassServerTest, AClosedLessonTakesNoKeysAndADeletedOneForgetsItsTrainees) {
  const json lesson = Lesson({{"title", "Группа 4"}, {"exercise", "hidden-accident"}});
  EXPECT_TRUE(lesson["seed"].is_null());
  EXPECT_FALSE(lesson["exercise"].get<std::string>().empty());
  const std::string token = Join(lesson, "Анна");
  const std::string id = std::to_string(lesson["id"].get<int>());
  EXPECT_EQ(Ask(*client_, "POST", "/api/lessons/" + id + "/close", key_).status, 200);
  const Reply closed = Ask(*client_, "POST", "/api/keys", token, Batch(0, Keys({"Space"})));
  EXPECT_EQ(closed.status, 410);
  EXPECT_EQ(closed.body["acked"], 0);
  EXPECT_EQ(Ask(*client_, "POST", "/api/join", "",
                json{{"code", lesson["code"]}, {"name", "Вера"}}.dump())
                .status,
            410);
  EXPECT_EQ(Ask(*client_, "DELETE", "/api/lessons/" + id, key_).status, 204);
  EXPECT_EQ(Ask(*client_, "GET", "/api/game", token).status, 401);
  EXPECT_EQ(Ask(*client_, "GET", "/api/lessons/" + id, key_).status, 404);
}

TEST_P(ClassServerTest, RefusesABadExerciseWithTheCheckersWords) {
  const Reply bad = Ask(*client_, "POST", "/api/lessons", key_,
                        json{{"title", "x"}, {"exerciseText", "seed = \"seventeen\"\n"}}.dump());
  EXPECT_EQ(bad.status, 400);
  EXPECT_NE(bad.body.value("error", "").find("упражнение не принято"), std::string::npos)
      << bad.text;
  EXPECT_EQ(
      Ask(*client_, "POST", "/api/lessons", "", json{{"title", "x"}, {"seed", 1}}.dump()).status,
      401);
  EXPECT_EQ(Ask(*client_, "POST", "/api/lessons", key_,
                json{{"title", "x"}, {"seed", 1}, {"exercise", "hidden-accident"}}.dump())
                .status,
            400);
}

// Killed in the middle of a lesson and started again on its database: every key acknowledged
// is there once, and the replays catch up.
TEST_P(ClassServerTest, SurvivesBeingKilled) {
  const json lesson = Lesson({{"title", "Группа 5"}, {"seed", 17}});
  const std::string token = Join(lesson, "Анна");
  const std::vector<std::string> keys = {"Space", "Space", "Space", "Esc",  "Right",
                                         "Right", "Enter", "Enter", "Space"};
  for (std::size_t k = 0; k < keys.size(); ++k)
    ASSERT_EQ(
        Ask(*client_, "POST", "/api/keys", token,
            Batch(static_cast<std::int64_t>(k), Keys({keys[k]}, static_cast<std::int64_t>(k))))
            .body["acked"],
        k + 1);
  EXPECT_EQ(server_->Stop(SIGKILL), -SIGKILL);
  Start();
  EXPECT_TRUE(server_->key().empty()) << "the key is printed on the first start only";
  EXPECT_EQ(HeldKeys(token), keys);
  const std::string path = "/api/lessons/" + std::to_string(lesson["id"].get<int>());
  json trainee;
  for (int attempt = 0; attempt < 100; ++attempt) {
    trainee = Ask(*client_, "GET", path, key_).body["traineeList"][0];
    if (trainee["replayedKeys"] == keys.size()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(trainee["replayedKeys"], keys.size());
  EXPECT_EQ(trainee["status"]["day"], 1);
  // Space*3 Esc past the title pages, then a weather report: a quarter of an hour.
  EXPECT_EQ(trainee["status"]["time"], "07:15");
  EXPECT_EQ(trainee["status"]["lastAction"], "Метео");
}

TEST_P(ClassServerTest, BacksUpTheRunningDatabase) {
  const json lesson = Lesson({{"title", "Группа 6"}, {"seed", 2}});
  const std::string token = Join(lesson, "Анна");
  Ask(*client_, "POST", "/api/keys", token, Batch(0, Keys({"Space", "Space"})));
  const ProcessRun backup = RunProcess(std::string(KRENOT_CLASS_PROGRAM) + " backup --db " +
                                       ShellQuoted(db_) + " " + ShellQuoted(folder_.File("b")));
  ASSERT_EQ(backup.status, 0) << backup.errors;
  sqlite3* copy = nullptr;
  ASSERT_EQ(sqlite3_open_v2(folder_.File("b").c_str(), &copy, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(copy, "SELECT count(*) FROM game_keys", -1, &count, nullptr);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), 2);
  sqlite3_finalize(count);
  sqlite3_close(copy);
  // A backup never overwrites.
  EXPECT_EQ(RunProcess(std::string(KRENOT_CLASS_PROGRAM) + " backup --db " + ShellQuoted(db_) +
                       " " + ShellQuoted(folder_.File("b")))
                .status,
            1);
  const httplib::Result download =
      client_->Get("/api/backup", {{"Authorization", "Bearer " + key_}});
  ASSERT_TRUE(download);
  EXPECT_EQ(download->status, 200);
  EXPECT_EQ(download->body.substr(0, 15), "SQLite format 3");
}

// Two servers on one PostgreSQL database: each sees the other's lessons, a lesson's trainees play
// on the server that made it, and the instructor's key is the database's.
TEST_P(ClassServerTest, ServersSharingADatabaseKeepTheirOwnLessons) {
  if (GetParam() != "postgresql") GTEST_SKIP() << "one server to a SQLite file";
  const json mine = Lesson({{"title", "Класс 1"}, {"seed", 1}});
  RunningServer other(db_, folder_.File("site"), {"--server-name", "класс-2"});
  ASSERT_GT(other.port(), 0) << other.lines();
  EXPECT_TRUE(other.key().empty());
  httplib::Client second("127.0.0.1", other.port());
  const Reply listed = Ask(second, "GET", "/api/lessons", key_);
  ASSERT_EQ(listed.status, 200) << listed.text;
  ASSERT_EQ(listed.body.size(), 1u);
  EXPECT_EQ(listed.body[0]["code"], mine["code"]);
  EXPECT_EQ(
      Ask(second, "POST", "/api/join", "", json{{"code", mine["code"]}, {"name", "Анна"}}.dump())
          .status,
      421);
  const std::string id = std::to_string(mine["id"].get<int>());
  EXPECT_EQ(Ask(second, "POST", "/api/lessons/" + id + "/close", key_).status, 421);
  const std::string token = Join(mine, "Анна");
  EXPECT_EQ(Ask(second, "POST", "/api/keys", token, Batch(0, Keys({"Space"}))).status, 421);
  EXPECT_EQ(Ask(*client_, "POST", "/api/keys", token, Batch(0, Keys({"Space"}))).status, 200);
}

// A trainee who files reports, as the instructor's outputs show it: the grades of the server's
// own replay, the debrief page with its player, the class page, the CSV and the statements; the
// learning-record store's secret never comes back.
TEST_P(ClassServerTest, TheInstructorsOutputsComeFromTheServersReplay) {
  const json lesson = Lesson({{"title", "Группа 7"}, {"exercise", "calm-rain-accident"}});
  const std::string token = Join(lesson, "Анна <b>");
  const std::vector<StoredKey> played =
      StoredKeysOf(SourceFile("tests/exercise/solutions/calm-rain-accident.good.keys"));
  json keys = json::array();
  for (const StoredKey& key : played) keys.push_back({key.token, key.timeMs});
  for (std::size_t from = 0; from < keys.size(); from += 100) {
    const json batch(keys.begin() + static_cast<std::ptrdiff_t>(from),
                     keys.begin() + static_cast<std::ptrdiff_t>(std::min(from + 100, keys.size())));
    ASSERT_EQ(
        Ask(*client_, "POST", "/api/keys", token, Batch(static_cast<std::int64_t>(from), batch))
            .status,
        200);
  }
  const std::string id = std::to_string(lesson["id"].get<int>());
  json trainee;
  for (int attempt = 0; attempt < 200; ++attempt) {
    trainee = Ask(*client_, "GET", "/api/lessons/" + id, key_).body["traineeList"][0];
    if (trainee["replayedKeys"] == played.size()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(trainee["replayedKeys"], played.size());
  const json& status = trainee["status"];
  ASSERT_GE(status["days"].size(), 1u);
  EXPECT_EQ(status["expectationPoints"], status["expectationPointsPossible"]);
  // The same recording in krenot-debrief: the same grade, to the hundredth.
  const TraineeStatus replayed = ReplayStatus(LessonRecording(
      {std::nullopt, SourceFile("exercises/calm-rain-accident.toml")}, "Анна <b>", played));
  EXPECT_DOUBLE_EQ(status["days"][0]["grade"].get<double>(), replayed.days[0].grade);

  const Reply page = Ask(*client_, "GET", trainee["debrief"], key_);
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.text.find("krenot-debrief"), std::string::npos);
  EXPECT_EQ(page.text.find("Анна <b>"), std::string::npos) << "the name is escaped";
  EXPECT_NE(page.text.find("Анна &lt;b&gt;"), std::string::npos);
  EXPECT_EQ(Ask(*client_, "GET", trainee["debrief"]).status, 401);
  const Reply index = Ask(*client_, "GET", "/lessons/" + id + "/class/index.html", key_);
  EXPECT_EQ(index.status, 200) << index.text;
  EXPECT_EQ(Ask(*client_, "GET", "/lessons/" + id + "/class/../../secret.txt", key_).status, 404);
  const Reply csv = Ask(*client_, "GET", "/api/lessons/" + id + "/results.csv", key_);
  EXPECT_NE(csv.text.find("Анна <b>"), std::string::npos);
  const Reply statements = Ask(*client_, "GET", "/api/lessons/" + id + "/xapi", key_);
  ASSERT_TRUE(statements.body.is_array());
  EXPECT_GT(statements.body.size(), status["days"].size());

  EXPECT_EQ(
      Ask(*client_, "PUT", "/api/lrs", key_,
          json{{"endpoint", "http://lrs.example/"}, {"key", "k"}, {"secret", "s3cret"}}.dump())
          .status,
      400);
  EXPECT_EQ(Ask(*client_, "PUT", "/api/lrs", key_,
                json{{"endpoint", "https://lrs.example/xapi/"}, {"key", "k"}, {"secret", "s3cret"}}
                    .dump())
                .status,
            200);
  const Reply lrs = Ask(*client_, "GET", "/api/lrs", key_);
  EXPECT_EQ(lrs.body, json({{"endpoint", "https://lrs.example/xapi/"}, {"configured", true}}));
  EXPECT_EQ(lrs.text.find("s3cret"), std::string::npos);
}

// With a certificate the server speaks HTTPS only, and the instructor's cookie is kept to it.
TEST(ClassServerTls, ServesHttpsWithASecureCookie) {
  TempFolder folder;
  std::filesystem::create_directories(folder.File("site"));
  folder.Write("site/index.html", "game");
  const ProcessRun made = RunProcess(
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
      "-subj /CN=localhost -addext subjectAltName=IP:127.0.0.1 -keyout " +
      ShellQuoted(folder.File("key.pem")) + " -out " + ShellQuoted(folder.File("cert.pem")));
  ASSERT_EQ(made.status, 0) << made.errors;
  RunningServer server(
      folder.File("db.sqlite"), folder.File("site"),
      {"--tls-cert", folder.File("cert.pem"), "--tls-key", folder.File("key.pem")});
  ASSERT_GT(server.port(), 0) << server.lines();
  EXPECT_NE(server.lines().find("listening on https://"), std::string::npos);
  httplib::SSLClient client("127.0.0.1", server.port());
  client.set_ca_cert_path(folder.File("cert.pem").c_str());
  client.enable_server_certificate_verification(true);
  const httplib::Result login =
      client.Post("/api/login", json{{"key", server.key()}}.dump(), "application/json");
  ASSERT_TRUE(login) << httplib::to_string(login.error());
  EXPECT_EQ(login->status, 204);
  EXPECT_NE(login->get_header_value("Set-Cookie").find("; Secure"), std::string::npos);
  httplib::Client plain("127.0.0.1", server.port());
  plain.set_read_timeout(2);
  const httplib::Result refused = plain.Get("/");
  EXPECT_TRUE(!refused || refused->status != 200);
}

INSTANTIATE_TEST_SUITE_P(Stores, ClassServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& param) { return param.param; });

}  // namespace
