/*
 * Runs a class over HTTP: trainees join a lesson by its code and send the keys they press, and the
 * instructor watches their progress and fetches results and debrief pages. Stored keys mark a
 * trainee as changed, the replay scheduler has a worker replay the recording, and Replayed saves
 * the status and raises the lesson's version, which wakes the instructor's long poll. Handlers run
 * on several threads beside the ticker and the replays, so the shared maps have their own mutexes.
 * Bind has to succeed before Run, and Stop ends Run from another thread.
 */
#include "tools/class/class_server.h"

#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "encoding/cp866.h"
#include "platform/key_script.h"
#include "platform/message_text.h"
#include "tools/class/class_store.h"
#include "tools/class/join_code.h"
#include "tools/class/lesson_csv.h"
#include "tools/class/lesson_json.h"
#include "tools/class/lesson_recording.h"
#include "tools/class/lesson_results.h"
#include "tools/class/lrs_sender.h"
#include "tools/class/replay_scheduler.h"
#include "tools/class/request_guard.h"
#include "tools/class/secret_tokens.h"
#include "tools/class/site_files.h"
#include "tools/class/trainee_status.h"
#include "tools/class/worker_process.h"
#include "tools/class/xapi_statements.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kCookie = "krenot_instructor";
// A waiting long poll occupies one of the server's threads for this long at most.
constexpr int kLongPollSeconds = 10;
constexpr int kPageWorkerSeconds = 120;

// A page of a long session is a few MB; a class's pages are written to files.
WorkerLimits PageLimits() {
  WorkerLimits limits;
  limits.time = std::chrono::seconds(kPageWorkerSeconds);
  // A debrief page comes back as the worker's output and is held in memory whole, so its size is
  // bounded here.
  limits.output = 256 * 1024 * 1024;
  return limits;
}

// A store call that failed ends the request: the exception handler answers 500 with why. Every
// store write is one transaction, so nothing is half done.
struct StoreError {
  std::string message;
};

// Unwraps a store result inside a request, or throws to the exception handler set in Routes. A row
// that is not there is no failure: it arrives as an empty optional inside the value, and the
// caller has to test for it.
template <typename T>
T Must(StoreResult<T> result) {
  if (!result.ok()) throw StoreError{result.error};
  return std::move(*result.value);
}

// Wall clock seconds, for the times that go into the store and are compared with times from it.
std::int64_t Now() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

// Milliseconds of the steady clock, for the join limiter and presence. They measure intervals
// within this process and cannot be compared with Now or with stored times.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Refuse(httplib::Response& res, int status, const std::string& message,
            json extra = json::object()) {
  // The message is added to the extra fields, so a refusal can carry data as well, such as the
  // count of keys held. The extra value has to be an object.
  extra["error"] = message;
  res.status = status;
  // Malformed UTF-8 is replaced in the output. With the default setting dump would throw while an
  // error is being answered.
  res.set_content(extra.dump(-1, ' ', false, json::error_handler_t::replace), kJson);
}

void Answer(httplib::Response& res, const json& body, int status = 200) {
  res.status = status;
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), kJson);
}

// The body as a JSON object, or a refusal already answered.
std::optional<json> BodyObject(const httplib::Request& req, httplib::Response& res,
                               std::size_t limit) {
  // The size is tested before parsing, so an oversized body costs no parse.
  if (req.body.size() > limit) {
    Refuse(res, 413, "слишком большой запрос: не больше " + std::to_string(limit / 1024) + " КБ");
    return std::nullopt;
  }
  // The false argument makes a syntax error come back as a discarded value instead of an
  // exception.
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    Refuse(res, 400, "тело запроса должно быть объектом JSON");
    return std::nullopt;
  }
  return body;
}

// Gives an empty string when the header is missing, uses another scheme or has nothing after the
// scheme. Callers read empty as no key.
std::string BearerOf(const httplib::Request& req) {
  const std::string header = req.get_header_value("Authorization");
  constexpr std::string_view kBearer = "Bearer ";
  if (header.size() > kBearer.size() && header.compare(0, kBearer.size(), kBearer) == 0)
    return header.substr(kBearer.size());
  return "";
}

// Walks the pairs between semicolons and returns the value of the first one with this name. Only
// the first equals sign splits a pair, so a value may contain more of them.
std::string CookieOf(const httplib::Request& req, const std::string& name) {
  const std::string header = req.get_header_value("Cookie");
  std::size_t at = 0;
  while (at < header.size()) {
    while (at < header.size() && header[at] == ' ') ++at;
    // Without a further semicolon find gives npos, and min turns that into the end of the header.
    // The position then moves past the end and the loop stops.
    const std::size_t end = std::min(header.find(';', at), header.size());
    const std::string pair = header.substr(at, end - at);
    const std::size_t equals = pair.find('=');
    if (equals != std::string::npos && pair.substr(0, equals) == name)
      return pair.substr(equals + 1);
    at = end + 1;
  }
  return "";
}

// A name or a title as the pages take it: trimmed, one line without control characters, at most
// limit characters; empty when it is not one.
std::optional<std::string> CleanLine(const std::string& text, std::size_t limit) {
  const std::size_t begin = text.find_first_not_of(' ');
  // Text made of spaces alone gives an empty string, while a control character or too much length
  // gives no value. Callers that need a name have to refuse both.
  if (begin == std::string::npos) return std::string();
  const std::string trimmed = text.substr(begin, text.find_last_not_of(' ') - begin + 1);
  // As a message escapes text: a control character (C0 or C1) is not kept in a line.
  if (Escaped(trimmed) != trimmed) return std::nullopt;
  if (static_cast<std::size_t>(TextLength(trimmed)) > limit) return std::nullopt;
  return trimmed;
}

// A file whole: of the site, a class folder, a backup.
std::string FileBytes(const std::string& path) {
  // A file that cannot be opened reads as an empty string, without an error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A trainee's name as a file name of the class folder, whose pages name trainees by their files:
// letters of any script, digits, - and _ kept, anything else "_".
std::string FileNameOf(const std::string& name) {
  std::string out;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are kept, so the characters of UTF-8 beyond ASCII survive whole. Spaces,
    // dots and slashes become underscores: "a b.c" gives "a_b_c". Different names can thus meet in
    // one file name, which ClassFolder resolves.
    const bool kept = byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      (c >= '0' && c <= '9') || c == '-' || c == '_';
    out.push_back(kept ? c : '_');
  }
  if (out.empty() || out.front() == '.') out.insert(out.begin(), 't');
  return out;
}

// dump throws on malformed UTF-8 under its default setting, and that is the whole test. The text
// it makes is thrown away.
bool ValidUtf8(const std::string& text) {
  try {
    (void)json(text).dump();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

}  // namespace

struct ClassServer::Impl {
  // Borrowed, not owned: the store has to outlive the server, whose replay threads use it until
  // the destructor has stopped them.
  ClassStore& store;
  ServerOptions options;
  // Empty until Bind has chosen between plain HTTP and TLS, so Stop has to test it.
  std::unique_ptr<httplib::Server> http;
  int port = 0;
  JoinLimiter joins;
  Presence presence;
  std::unique_ptr<ReplayScheduler> replays;
  std::string scratch;  // a folder of this server's own, for class pages and backups

  // Each lesson's version, for the instructor's long poll: it grows whenever what the lesson's
  // page shows changes. It starts at the server's start in milliseconds, so that a page that
  // knew an earlier server's version still sees a newer one.
  std::mutex versionMutex;
  std::condition_variable versionChanged;
  std::map<std::int64_t, std::int64_t> versions;
  std::int64_t firstVersion = 0;
  std::atomic<bool> stopping{false};
  std::thread ticker;
  // Guards no data of its own. It ties a change of stopping to the ticker's wait, so that the
  // wake-up is not lost.
  std::mutex tickerMutex;
  std::condition_variable tickerWake;

  // Trainee → lesson, for the replays' callbacks.
  std::mutex lessonOfMutex;
  std::map<std::int64_t, std::int64_t> lessonOf;

  Impl(ClassStore& s, ServerOptions o) : store(s), options(std::move(o)) {
    // The system clock is used because its value carries on across restarts of the process and the
    // machine. The steady clock may start again from a small number.
    firstVersion = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  }

  // A lesson that has not changed since the server started has no entry and reports the starting
  // version.
  std::int64_t Version(std::int64_t lesson) {
    std::lock_guard lock(versionMutex);
    const auto found = versions.find(lesson);
    return found == versions.end() ? firstVersion : found->second;
  }

  void Bump(std::int64_t lesson) {
    {
      std::lock_guard lock(versionMutex);
      // insert leaves an existing entry alone, so the first change gives firstVersion + 1 and
      // later ones count on from there.
      auto [entry, added] = versions.insert({lesson, firstVersion});
      ++entry->second;
    }
    // Polls of all lessons wait on the one condition variable, so all are woken and each checks
    // its own lesson again.
    versionChanged.notify_all();
  }

  // Returns at once when the version is already past since. Otherwise it waits for a change, for
  // Stop or for the timeout, and then returns the current version even if nothing changed, so the
  // caller gets an answer in each case.
  std::int64_t WaitPast(std::int64_t lesson, std::int64_t since) {
    std::unique_lock lock(versionMutex);
    // Repeats the lookup of Version, which cannot be called here: it would lock versionMutex a
    // second time in the same thread.
    const auto current = [&] {
      const auto found = versions.find(lesson);
      return found == versions.end() ? firstVersion : found->second;
    };
    versionChanged.wait_for(lock, std::chrono::seconds(kLongPollSeconds),
                            [&] { return current() > since || stopping.load(); });
    return current();
  }

  // Takes the key from the Authorization header, or else from the cookie set at login. The store
  // holds only a hash, so the key is hashed before the comparison. Without a stored hash nobody is
  // the instructor.
  bool IsInstructor(const httplib::Request& req) {
    std::string key = BearerOf(req);
    if (key.empty()) key = CookieOf(req, kCookie);
    if (key.empty()) return false;
    const std::optional<std::string> hash = Must(store.InstructorKeyHash());
    return hash && SameSecret(Sha256Hex(key), *hash);
  }

  // Joins and logins from one address are counted together.
  bool AttemptAllowed(const httplib::Request& req, httplib::Response& res) {
    std::int64_t retryAfter = 0;
    if (joins.Allow(req.remote_addr, NowMs(), retryAfter)) return true;
    res.set_header("Retry-After", std::to_string(retryAfter));
    Refuse(res, 429, "слишком много попыток входа с этого адреса: подождите минуту");
    return false;
  }

  // The instructor's routes answer 401 to anyone else.
  httplib::Server::Handler Instructor(httplib::Server::Handler handler) {
    // The handler is captured by value, because the wrapper stays registered long after this call
    // returns. The key is checked again for each request.
    return [this, handler](const httplib::Request& req, httplib::Response& res) {
      if (!IsInstructor(req)) {
        Refuse(res, 401, "нужен ключ преподавателя");
        return;
      }
      handler(req, res);
    };
  }

  std::optional<TraineeRow> TraineeOf(const httplib::Request& req, httplib::Response& res) {
    // An empty result means that 401 has already been answered, so the caller just returns. The
    // token is looked up by its hash, and without a token the store is not asked.
    const std::string token = BearerOf(req);
    std::optional<TraineeRow> trainee;
    if (!token.empty()) trainee = Must(store.TraineeByTokenHash(Sha256Hex(token)));
    if (!trainee) Refuse(res, 401, "нет такого участника: войдите в занятие заново");
    return trainee;
  }

  // A lesson whose closing time has passed counts as closed from that second on, without a write
  // to the store. The answer can therefore change between two calls within one request.
  bool Closed(const LessonRow& lesson) const {
    return lesson.closed || (lesson.closesAt && *lesson.closesAt <= Now());
  }

  std::optional<LessonRow> LessonOf(const httplib::Request& req, httplib::Response& res) {
    // The route's pattern accepts digits of any length. Eighteen of them always fit in 64 bits,
    // and a longer number is answered like an unknown lesson.
    const std::optional<std::int64_t> id = ParseDigits(req.matches[1].str(), 18);
    if (!id) {
      Refuse(res, 404, "нет такого занятия");
      return std::nullopt;
    }
    std::optional<LessonRow> lesson = Must(store.LessonById(*id));
    if (!lesson) Refuse(res, 404, "нет такого занятия");
    return lesson;
  }

  // Only the server that made a lesson closes or deletes it; the others see it.
  bool Own(const LessonRow& lesson, httplib::Response& res) {
    if (lesson.server == options.serverName) return true;
    Refuse(res, 421, "занятие ведёт другой сервер: " + lesson.server);
    return false;
  }

  std::map<std::int64_t, StatusRow> StatusesOf(std::int64_t lesson) {
    std::map<std::int64_t, StatusRow> statuses;
    // A trainee who has not been replayed yet has no entry here.
    for (StatusRow& row : Must(store.StatusesOf(lesson))) statuses[row.traineeId] = std::move(row);
    return statuses;
  }

  // Joins the trainee list with the replay results by trainee number. The keys field counts what
  // the store holds and replayedKeys what the last saved replay covered, so the gap between them
  // shows how far the replay is behind.
  json LessonWithTrainees(const LessonRow& lesson) {
    json out = LessonJson(lesson, Closed(lesson));
    const std::vector<TraineeListed> trainees = Must(store.TraineesOf(lesson.id));
    const std::map<std::int64_t, StatusRow> statuses = StatusesOf(lesson.id);
    const std::int64_t now = NowMs();
    json list = json::array();
    for (const TraineeListed& listed : trainees) {
      const TraineeRow& trainee = listed.trainee;
      json entry = {{"id", trainee.id},
                    {"name", trainee.name},
                    {"connected", presence.Connected(trainee.id, now)},
                    {"keys", listed.keys},
                    {"status", nullptr},
                    {"replayedKeys", 0},
                    {"debrief", "/lessons/" + std::to_string(lesson.id) + "/trainees/" +
                                    std::to_string(trainee.id) + "/debrief"}};
      if (const auto found = statuses.find(trainee.id); found != statuses.end()) {
        json status = json::parse(found->second.statusJson, nullptr, false);
        // A stored status that cannot be parsed leaves the field null and does not spoil the list
        // for the other trainees.
        if (!status.is_discarded()) entry["status"] = status;
        entry["replayedKeys"] = found->second.keys;
      }
      list.push_back(entry);
    }
    out["trainees"] = trainees.size();
    out["traineeList"] = list;
    return out;
  }

  LessonResults ResultsOf(const LessonRow& lesson, const httplib::Request& req) {
    LessonResults results;
    results.id = lesson.id;
    results.title = lesson.title;
    results.code = lesson.code;
    results.server = lesson.server;
    // Built from the Host header, so the results carry the address the instructor's browser used
    // to reach this server.
    results.serverAddress =
        (options.tlsCert.empty() ? "http://" : "https://") +
        (req.has_header("Host") ? req.get_header_value("Host") : std::string("localhost")) + "/";
    // A lesson that has an exercise text reports no seed, even if one is stored.
    if (lesson.scenario.seed && !lesson.scenario.exerciseText)
      results.seed = static_cast<std::int32_t>(*lesson.scenario.seed);
    results.exerciseName = lesson.scenario.exerciseName.value_or("");
    results.exerciseTitle = ExerciseTitleOf(lesson);
    const std::map<std::int64_t, StatusRow> statuses = StatusesOf(lesson.id);
    for (const TraineeListed& listed : Must(store.TraineesOf(lesson.id))) {
      const TraineeRow& trainee = listed.trainee;
      TraineeResults one;
      one.id = trainee.id;
      one.name = trainee.name;
      // The time of joining is used, not the time of export, so a repeated export gives the same
      // time.
      one.statementTime = trainee.joinedAt;
      if (const auto found = statuses.find(trainee.id); found != statuses.end()) {
        // Without a readable status the trainee stays in the results but is not marked as
        // replayed.
        if (std::optional<TraineeStatus> status = ParseStatusJson(found->second.statusJson)) {
          one.status = *status;
          one.replayed = true;
        }
      }
      results.trainees.push_back(one);
    }
    return results;
  }

  // Puts the scenario, the name and the keys held at this moment into one recording. Gives nothing
  // when the trainee or the lesson has been deleted, and throws when the store fails.
  std::optional<std::string> RecordingOf(std::int64_t traineeId) {
    const std::optional<TraineeRow> trainee = Must(store.TraineeById(traineeId));
    if (!trainee) return std::nullopt;
    const std::optional<LessonRow> lesson = Must(store.LessonById(trainee->lessonId));
    if (!lesson) return std::nullopt;
    return LessonRecording(ScenarioOf(*lesson), trainee->name, Must(store.Keys(traineeId)));
  }

  // For the replays' threads, where a failing store only leaves the trainee unreplayed.
  std::optional<std::string> RecordingOrNone(std::int64_t traineeId) {
    // The exception handler set in Routes covers requests only, so a store failure on a replay
    // thread has to be caught here.
    try {
      return RecordingOf(traineeId);
    } catch (const StoreError& error) {
      std::fprintf(stderr, "krenot-class: the database failed: %s\n", error.message.c_str());
      return std::nullopt;
    }
  }

  void Replayed(std::int64_t traineeId, const TraineeStatus& status) {
    // The status is saved before the version is raised, so a page woken by the new version finds
    // it. The saved key count is what Bind later compares with the keys held.
    const StoreResult<Done> saved = store.SaveStatus(
        traineeId, static_cast<std::int64_t>(status.keys), StatusJson(status), Now());
    if (!saved.ok()) {
      std::fprintf(stderr, "krenot-class: the database failed: %s\n", saved.error.c_str());
      return;
    }
    // Zero stands for an unknown lesson. The lock covers the map lookup alone and is released
    // before the store is asked or Bump is called.
    std::int64_t lesson = 0;
    {
      std::lock_guard lock(lessonOfMutex);
      const auto found = lessonOf.find(traineeId);
      if (found != lessonOf.end()) lesson = found->second;
    }
    if (lesson == 0) {
      const StoreResult<std::optional<TraineeRow>> trainee = store.TraineeById(traineeId);
      if (trainee.ok() && *trainee) lesson = (*trainee)->lessonId;
    }
    if (lesson != 0) Bump(lesson);
  }

  void Remember(const TraineeRow& trainee) {
    std::lock_guard lock(lessonOfMutex);
    lessonOf[trainee.id] = trainee.lessonId;
  }

  // The class folder of a lesson's recordings as the debrief writes it, made again when the
  // lesson has changed since it was made.
  std::mutex classMutex;
  std::map<std::int64_t, std::int64_t> classVersions;
  // Writes one recording file per trainee, runs a worker over them and returns the folder of pages
  // it made. While the lesson's version stays the same, the pages of the last run are returned
  // again.
  std::optional<std::string> ClassFolder(const LessonRow& lesson, std::string& error) {
    // Held while the worker runs, so class folders are built one at a time across all lessons. A
    // second request for the same lesson waits here and then finds the finished pages.
    std::lock_guard lock(classMutex);
    // Read before the recordings are collected. A key that arrives during the build raises the
    // version past this value, so the next request builds again.
    const std::int64_t version = Version(lesson.id);
    const fs::path base = fs::path(scratch) / ("lesson-" + std::to_string(lesson.id));
    const fs::path pages = base / "pages";
    std::error_code ignored;
    // A lesson that has not been built yet gets 0 here, which no version equals, since versions
    // start at a time in milliseconds. The folder is tested too, because deleting a lesson removes
    // it.
    if (classVersions[lesson.id] == version && fs::is_directory(pages, ignored))
      return pages.string();
    // The old folder goes first, so that recordings left from the previous build are not taken for
    // trainees.
    fs::remove_all(base, ignored);
    fs::create_directories(base / "recordings", ignored);
    std::set<std::string> taken;
    for (const TraineeListed& listed : Must(store.TraineesOf(lesson.id))) {
      const TraineeRow& trainee = listed.trainee;
      std::string name = FileNameOf(trainee.name);
      // When two names give the same file name, the later one gets its number: "a b" and "a_b"
      // become a_b and, for trainee 17, a_b-17.
      if (!taken.insert(name).second) {
        name += "-" + std::to_string(trainee.id);
        taken.insert(name);
      }
      const std::optional<std::string> recording = RecordingOf(trainee.id);
      std::ofstream out(base / "recordings" / (name + ".keys"), std::ios::binary);
      out << recording.value_or("");
      if (!out) {
        error = "no room for the recordings in " + base.string();
        return std::nullopt;
      }
    }
    const WorkerRun made =
        RunWorker({options.program, "worker-class", (base / "recordings").string(), pages.string()},
                  "", PageLimits());
    if (const std::string failure = WorkerFailure(made); !failure.empty()) {
      error = failure;
      return std::nullopt;
    }
    // Noted only after the worker has succeeded, so a failed build is tried again at the next
    // request.
    classVersions[lesson.id] = version;
    return pages.string();
  }

  void Routes();
  void TraineeRoutes();
  void LessonRoutes();
  void ResultRoutes();
  void SiteRoutes();
};

void ClassServer::Impl::TraineeRoutes() {
  http->Post("/api/join", [this](const httplib::Request& req, httplib::Response& res) {
    // Counted before the body is read, so malformed attempts use up the allowance as well.
    if (!AttemptAllowed(req, res)) return;
    const std::optional<json> body = BodyObject(req, res, 4096);
    if (!body) return;
    const std::string code = body->value("code", "");
    const std::optional<std::string> name =
        body->contains("name") && (*body)["name"].is_string()
            ? CleanLine((*body)["name"].get<std::string>(),
                        static_cast<std::size_t>(kMaxNameCharacters))
            : std::nullopt;
    // CleanLine refuses control characters and excess length with no value, and blanks alone come
    // back empty. Both end here.
    if (!name || name->empty()) {
      Refuse(res, 400,
             "имя обязательно: одна строка не длиннее " + std::to_string(kMaxNameCharacters) +
                 " знаков без управляющих символов");
      return;
    }
    std::optional<LessonRow> lesson = Must(store.LessonByCode(NormalizedJoinCode(code)));
    if (!lesson) {
      Refuse(res, 404, "нет занятия с таким кодом");
      return;
    }
    if (Closed(*lesson)) {
      Refuse(res, 410, "занятие закрыто преподавателем");
      return;
    }
    if (lesson->server != options.serverName) {
      Refuse(res, 421, "занятие ведёт другой сервер: " + lesson->server);
      return;
    }
    // The token leaves the server only in this answer. The store receives its hash, so a lost
    // token cannot be read back from there.
    const std::string token = RandomHex(16);
    const Joined added = Must(store.AddTrainee(lesson->id, *name, Sha256Hex(token), Now()));
    if (added.outcome == JoinOutcome::nameTaken) {
      Refuse(res, 409,
             "это имя уже занято в занятии; продолжить свою игру можно в том же браузере");
      return;
    }
    // The lesson was found a moment ago, but it may have been deleted before the trainee was
    // added.
    if (added.outcome == JoinOutcome::noLesson) {
      Refuse(res, 404, "нет занятия с таким кодом");
      return;
    }
    Remember(added.trainee);
    presence.Heard(lesson->id, added.trainee.id, NowMs());
    // The version is raised whatever Heard reported, because the trainee list itself has grown.
    Bump(lesson->id);
    Answer(res, {{"token", token},
                 {"trainee", added.trainee.id},
                 {"name", *name},
                 {"lesson", LessonPublicJson(*lesson, false)}});
  });

  // Gives a page all it needs to take up a game again: the lesson and each key held so far, in the
  // form that /api/keys accepts.
  http->Get("/api/game", [this](const httplib::Request& req, httplib::Response& res) {
    const std::optional<TraineeRow> trainee = TraineeOf(req, res);
    if (!trainee) return;
    const std::optional<LessonRow> lesson = Must(store.LessonById(trainee->lessonId));
    if (!lesson) {
      Refuse(res, 404, "занятие удалено");
      return;
    }
    Remember(*trainee);
    // The version goes up only when Heard reports a change. Raising it at each request would wake
    // the instructor's page without news.
    if (presence.Heard(lesson->id, trainee->id, NowMs())) Bump(lesson->id);
    json keys = json::array();
    for (const StoredKey& key : Must(store.Keys(trainee->id)))
      keys.push_back({key.token, key.timeMs});
    Answer(res, {{"trainee", trainee->id},
                 {"name", trainee->name},
                 {"lesson", LessonPublicJson(*lesson, Closed(*lesson))},
                 {"keys", keys}});
  });

  // Takes a batch of keys that starts at index from and answers with acked, the number of keys now
  // held. A client that missed the answer can send the same batch again, because keys already held
  // are compared and not added twice. Refusals that depend on the count carry acked too, so the
  // client knows where to go on.
  http->Post("/api/keys", [this](const httplib::Request& req, httplib::Response& res) {
    const std::optional<TraineeRow> trainee = TraineeOf(req, res);
    if (!trainee) return;
    const std::optional<json> body = BodyObject(req, res, kMaxKeysBody);
    if (!body) return;
    const json& from = (*body)["from"];
    const json& list = (*body)["keys"];
    if (!from.is_number_integer() || from.get<std::int64_t>() < 0 || !list.is_array()) {
      Refuse(res, 400, "нужны поля from (номер первой клавиши) и keys (список)");
      return;
    }
    if (list.size() > kMaxKeysPerBatch) {
      Refuse(res, 413, "не больше " + std::to_string(kMaxKeysPerBatch) + " клавиш за раз");
      return;
    }
    std::vector<StoredKey> keys;
    for (const json& entry : list) {
      // The order of the tests matters: type and size come before the elements are read, and each
      // element's type before its value is taken.
      if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() ||
          !entry[1].is_number_integer() || entry[1].get<std::int64_t>() < 0 ||
          !IsKeyToken(entry[0].get<std::string>())) {
        Refuse(res, 400, "клавиша записывается как [\"Enter\", миллисекунды]");
        return;
      }
      // The whole batch is checked before the store is touched, so one bad entry refuses all of
      // it.
      keys.push_back({entry[0].get<std::string>(), entry[1].get<std::int64_t>()});
    }
    const std::optional<LessonRow> lesson = Must(store.LessonById(trainee->lessonId));
    if (!lesson) {
      Refuse(res, 404, "занятие удалено");
      return;
    }
    Remember(*trainee);
    if (presence.Heard(lesson->id, trainee->id, NowMs())) Bump(lesson->id);
    const std::int64_t first = from.get<std::int64_t>();
    // One past the last key of the batch. From 10 with 3 keys gives 13: if 12 are held, one key is
    // new, and if 13 are held, the batch is a plain resend.
    const std::int64_t end = first + static_cast<std::int64_t>(keys.size());
    // Keys already held are taken again whatever the lesson's state; new ones only while it is
    // open, on its own server, within the allowance. The common case asks the store once.
    const bool open = !Closed(*lesson) && lesson->server == options.serverName;
    if (!keys.empty() && !(open && end <= KeyAllowance(trainee->joinedAt, Now()))) {
      // An empty batch at 0 adds nothing and serves to ask how many keys are held.
      const std::int64_t held = Must(store.AppendKeys(trainee->id, 0, {})).held;
      // A resend passes on even when the lesson is closed, so the client still gets its
      // acknowledgement or learns of a conflict.
      if (end > held) {
        if (Closed(*lesson)) {
          Refuse(res, 410, "занятие закрыто преподавателем: новые клавиши не принимаются",
                 {{"acked", held}});
        } else if (lesson->server != options.serverName) {
          Refuse(res, 421, "занятие ведёт другой сервер: " + lesson->server, {{"acked", held}});
        } else {
          // The allowance is worked out from the time of joining and the present time, so the same
          // batch can be accepted when it is sent again a little later.
          res.set_header("Retry-After", "2");
          Refuse(res, 429, "слишком много клавиш сразу", {{"acked", held}});
        }
        return;
      }
    }
    const Appended appended = Must(store.AppendKeys(trainee->id, first, keys));
    switch (appended.outcome) {
      case AppendOutcome::ok:
        // A resend of held keys replays nothing new, but costs one coalesced replay at most.
        if (!keys.empty()) {
          // Marked after the keys are stored, because the replay reads them from the store and
          // would miss them otherwise.
          replays->MarkChanged(trainee->id);
          Bump(lesson->id);
        }
        Answer(res, {{"acked", appended.held}, {"closed", Closed(*lesson)}});
        return;
      // The batch starts past the end of what is held. With 5 keys held and from 7, keys 5 and 6
      // are missing, and acked tells the client to go on from 5.
      case AppendOutcome::gap:
        Refuse(res, 409, "пропущены клавиши: сервер ждёт клавишу " + std::to_string(appended.held),
               {{"acked", appended.held}});
        return;
      case AppendOutcome::conflict:
        Refuse(res, 409, "клавиши расходятся с уже принятыми", {{"acked", appended.held}});
        return;
      // The trainee was deleted after the token was checked, and gets the same answer as an
      // unknown token.
      case AppendOutcome::noTrainee:
        break;
    }
    Refuse(res, 401, "нет такого участника: войдите в занятие заново");
  });
}

void ClassServer::Impl::LessonRoutes() {
  http->Post("/api/login", [this](const httplib::Request& req, httplib::Response& res) {
    if (!AttemptAllowed(req, res)) return;
    const std::optional<json> body = BodyObject(req, res, 4096);
    if (!body) return;
    const std::string key = body->value("key", "");
    const std::optional<std::string> hash = Must(store.InstructorKeyHash());
    // The key is copied into the Set-Cookie header below, so characters that end or split a cookie
    // or a header line are refused even before the comparison.
    if (key.empty() || key.find_first_of(";, \r\n") != std::string::npos || !hash ||
        !SameSecret(Sha256Hex(key), *hash)) {
      Refuse(res, 401, "неверный ключ преподавателя");
      return;
    }
    // The cookie carries the key itself, and IsInstructor hashes it again at each request. Without
    // Max-Age or Expires the browser keeps it for the session. Secure is added only under TLS,
    // because browsers do not in general send such a cookie over plain HTTP.
    std::string cookie = std::string(kCookie) + "=" + key + "; Path=/; HttpOnly; SameSite=Strict";
    if (!options.tlsCert.empty()) cookie += "; Secure";
    res.set_header("Set-Cookie", cookie);
    res.status = 204;
  });
  http->Post("/api/logout", [](const httplib::Request&, httplib::Response& res) {
    // Max-Age=0 makes the browser drop the cookie, and the path has to be the one used at login.
    // No key is asked for, since this touches only the caller's own browser.
    res.set_header("Set-Cookie",
                   std::string(kCookie) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict");
    res.status = 204;
  });

  http->Get("/api/lessons", Instructor([this](const httplib::Request&, httplib::Response& res) {
              json list = json::array();
              for (const LessonListed& listed : Must(store.Lessons())) {
                const LessonRow& lesson = listed.lesson;
                json entry = LessonJson(lesson, Closed(lesson));
                entry["trainees"] = listed.trainees;
                list.push_back(entry);
              }
              Answer(res, list);
            }));

  http->Post("/api/lessons",
             Instructor([this](const httplib::Request& req, httplib::Response& res) {
               const std::optional<json> body = BodyObject(req, res, kMaxLessonBody);
               if (!body) return;
               LessonDraft draft;
               // Gives the reason for a refusal, or an empty string when the draft has been filled
               // in.
               std::string refusal = ReadLessonDraft(*body, options.exercises, draft);
               if (!refusal.empty()) {
                 Refuse(res, 400, refusal);
                 return;
               }
               const std::optional<std::string> title = CleanLine(draft.title, kMaxTitleCharacters);
               if (!title || title->empty()) {
                 Refuse(res, 400,
                        "название обязательно: одна строка не длиннее " +
                            std::to_string(kMaxTitleCharacters) + " знаков");
                 return;
               }
               draft.row.title = *title;
               // The server's name and the time of creation are set here, after the body has been
               // read, so whatever the draft held for them is replaced.
               draft.row.server = options.serverName;
               draft.row.createdAt = Now();
               const std::optional<LessonRow> lesson = Must(store.CreateLesson(draft.row));
               json out = LessonJson(*lesson, Closed(*lesson));
               out["trainees"] = 0;
               Answer(res, out, 201);
             }));

  // Without since the lesson is answered at once. With since the request waits until the version
  // is past that value or the poll times out, and the page passes the returned version in its next
  // request.
  http->Get(R"(/api/lessons/(\d+))",
            Instructor([this](const httplib::Request& req, httplib::Response& res) {
              std::optional<LessonRow> lesson = LessonOf(req, res);
              if (!lesson) return;
              std::int64_t version = Version(lesson->id);
              if (req.has_param("since")) {
                const std::optional<std::int64_t> since =
                    ParseDigits(req.get_param_value("since"), 18);
                // A value that cannot be read counts as 0. Every version is greater than that, so
                // the answer comes at once.
                version = WaitPast(lesson->id, since.value_or(0));
                // The lesson may have been closed or deleted during the wait, so the row read
                // before it is out of date.
                lesson = Must(store.LessonById(lesson->id));
                if (!lesson) {
                  Refuse(res, 404, "занятие удалено");
                  return;
                }
              }
              // The trainees are read after the version was taken. A change in between is already
              // in this list, and the next poll, sent with the older version, returns at once, so
              // no change is lost.
              json out = LessonWithTrainees(*lesson);
              out["version"] = version;
              Answer(res, out);
            }));

  http->Post(R"(/api/lessons/(\d+)/close)",
             Instructor([this](const httplib::Request& req, httplib::Response& res) {
               const std::optional<LessonRow> lesson = LessonOf(req, res);
               if (!lesson || !Own(*lesson, res)) return;
               const std::optional<LessonRow> closed = Must(store.CloseLesson(lesson->id));
               Bump(lesson->id);
               // When the lesson was deleted in the meantime, the row read earlier is answered,
               // shown as closed.
               Answer(res, LessonJson(closed ? *closed : *lesson, true));
             }));

  http->Delete(R"(/api/lessons/(\d+))",
               Instructor([this](const httplib::Request& req, httplib::Response& res) {
                 const std::optional<LessonRow> lesson = LessonOf(req, res);
                 if (!lesson || !Own(*lesson, res)) return;
                 Must(store.DeleteLesson(lesson->id));
                 std::error_code ignored;
                 // Removes the class folder with its recordings and pages, so they do not outlast
                 // the lesson. A failure here is ignored, as the lesson itself is already gone.
                 fs::remove_all(fs::path(scratch) / ("lesson-" + std::to_string(lesson->id)),
                                ignored);
                 // Wakes the pages that wait on this lesson. They read it again, find nothing and
                 // answer 404.
                 Bump(lesson->id);
                 res.status = 204;
               }));
}

void ClassServer::Impl::ResultRoutes() {
  http->Get(R"(/api/lessons/(\d+)/results\.csv)",
            Instructor([this](const httplib::Request& req, httplib::Response& res) {
              // Ownership is not asked for here: any server on the database can export a lesson's
              // results, and only closing and deleting go through Own.
              const std::optional<LessonRow> lesson = LessonOf(req, res);
              if (!lesson) return;
              res.set_header("Content-Disposition", "attachment; filename=\"lesson-" +
                                                        std::to_string(lesson->id) + ".csv\"");
              res.set_content(LessonCsv(ResultsOf(*lesson, req)), "text/csv; charset=utf-8");
            }));

  http->Get(R"(/api/lessons/(\d+)/xapi)",
            Instructor([this](const httplib::Request& req, httplib::Response& res) {
              const std::optional<LessonRow> lesson = LessonOf(req, res);
              if (!lesson) return;
              res.set_header(
                  "Content-Disposition",
                  "attachment; filename=\"lesson-" + std::to_string(lesson->id) + "-xapi.json\"");
              Answer(res, XapiStatements(ResultsOf(*lesson, req)));
            }));

  http->Post(R"(/api/lessons/(\d+)/xapi/send)",
             Instructor([this](const httplib::Request& req, httplib::Response& res) {
               const std::optional<LessonRow> lesson = LessonOf(req, res);
               if (!lesson) return;
               // Read for each sending, so changed settings apply without a restart.
               const LrsSettings lrs = Must(store.Lrs());
               if (lrs.endpoint.empty()) {
                 Refuse(res, 409, "хранилище учебных записей (LRS) не задано");
                 return;
               }
               LrsEndpoint target;
               target.url = lrs.endpoint;
               target.key = lrs.key;
               target.secret = lrs.secret;
               target.caFile = options.lrsCaFile;
               target.allowHttp = options.lrsAllowHttp;
               const json statements = XapiStatements(ResultsOf(*lesson, req));
               const LrsSendResult sent = SendStatements(target, statements);
               if (!sent.error.empty()) {
                 // 502 says that the other server failed, not this one. The count of statements
                 // sent up to the failure goes along.
                 Refuse(res, 502, "хранилище учебных записей не приняло записи: " + sent.error,
                        {{"sent", sent.sent}});
                 return;
               }
               Answer(res, {{"sent", sent.sent}});
             }));

  // The instructor's page tells this server's lessons from the others' on the same database.
  http->Get("/api/server", Instructor([this](const httplib::Request&, httplib::Response& res) {
              Answer(res, {{"name", options.serverName}});
            }));

  http->Get("/api/lrs", Instructor([this](const httplib::Request&, httplib::Response& res) {
              const LrsSettings lrs = Must(store.Lrs());
              // The answer holds the address and whether one is set. The key and the secret are
              // left out.
              Answer(res, {{"endpoint", lrs.endpoint.empty() ? json(nullptr) : json(lrs.endpoint)},
                           {"configured", !lrs.endpoint.empty()}});
            }));
  http->Put("/api/lrs", Instructor([this](const httplib::Request& req, httplib::Response& res) {
              const std::optional<json> body = BodyObject(req, res, 4096);
              if (!body) return;
              // A field that is missing from the body becomes empty, and all three go to the store
              // together. Whoever changes the address has to send the key and the secret again.
              LrsSettings lrs{body->value("endpoint", ""), body->value("key", ""),
                              body->value("secret", "")};
              // rfind with position 0 looks at the start of the text only, so this is a prefix
              // test. Plain HTTP passes only when the options allow it.
              if (lrs.endpoint.rfind("https://", 0) != 0 &&
                  !(options.lrsAllowHttp && lrs.endpoint.rfind("http://", 0) == 0)) {
                Refuse(res, 400, "адрес хранилища должен начинаться с https://");
                return;
              }
              if (!ValidUtf8(lrs.key) || !ValidUtf8(lrs.secret) || lrs.key.size() > 1024 ||
                  lrs.secret.size() > 1024) {
                Refuse(res, 400, "ключ и секрет хранилища: текст не длиннее 1024 байт");
                return;
              }
              Must(store.SetLrs(lrs));
              Answer(res, {{"endpoint", lrs.endpoint}, {"configured", true}});
            }));

  http->Get("/api/backup", Instructor([this](const httplib::Request&, httplib::Response& res) {
              // The random part of the name keeps two backups asked for at the same time in
              // separate files.
              const fs::path file = fs::path(scratch) / ("backup-" + RandomHex(8) + ".sqlite");
              // Tested here instead of through Must, so that the answer names the backup as what
              // failed.
              const StoreResult<Done> copied = store.Backup(file.string());
              if (!copied.ok()) {
                Refuse(res, 500, "резервная копия не удалась: " + copied.error);
                return;
              }
              const std::string bytes = FileBytes(file.string());
              std::error_code ignored;
              // The copy is already in memory, so the file can go before the answer is sent.
              fs::remove(file, ignored);
              res.set_header("Content-Disposition", "attachment; filename=\"krenot-class.sqlite\"");
              res.set_content(bytes, "application/vnd.sqlite3");
            }));

  // A trainee's debrief page, made by a worker from the keys held now.
  http->Get(R"(/lessons/(\d+)/trainees/(\d+)/debrief)",
            Instructor([this](const httplib::Request& req, httplib::Response& res) {
              const std::optional<LessonRow> lesson = LessonOf(req, res);
              if (!lesson) return;
              const std::optional<std::int64_t> traineeId = ParseDigits(req.matches[2].str(), 18);
              if (!traineeId) {
                Refuse(res, 404, "нет такого участника");
                return;
              }
              const std::optional<TraineeRow> trainee = Must(store.TraineeById(*traineeId));
              // The trainee has to belong to the lesson in the address. One from another lesson
              // gets the same answer as a number that does not exist.
              if (!trainee || trainee->lessonId != lesson->id) {
                Refuse(res, 404, "нет такого участника");
                return;
              }
              const std::optional<std::string> recording = RecordingOf(*traineeId);
              const WorkerRun page =
                  RunWorker({options.program, "worker-page"}, recording.value_or(""), PageLimits());
              if (const std::string failure = WorkerFailure(page); !failure.empty()) {
                Refuse(res, 500, "страница разбора не построена: " + failure);
                return;
              }
              res.set_content(page.output, "text/html; charset=utf-8");
            }));

  // The class page of a lesson: the debrief's class folder of its recordings, made afresh when
  // the lesson has changed since.
  http->Get(R"(/lessons/(\d+)/class/(.*))",
            Instructor([this](const httplib::Request& req, httplib::Response& res) {
              const std::optional<LessonRow> lesson = LessonOf(req, res);
              if (!lesson) return;
              std::string error;
              const std::optional<std::string> folder = ClassFolder(*lesson, error);
              if (!folder) {
                Refuse(res, 500, "страница занятия не построена: " + error);
                return;
              }
              const std::optional<std::string> file =
                  SiteFile(*folder, "/" + std::string(req.matches[2]));
              if (!file) {
                Refuse(res, 404, "нет такой страницы");
                return;
              }
              // The class page is a set of files, so the part of the address after class/ is
              // looked up in the folder and its type is taken from the file found.
              res.set_content(FileBytes(*file), ContentTypeOf(*file));
            }));
}

void ClassServer::Impl::SiteRoutes() {
  // The lambda is copied into both handlers below, since they outlive this call.
  const auto serve = [this](const std::string& path, httplib::Response& res) {
    const std::optional<std::string> file = SiteFile(options.site, path);
    if (!file) {
      Refuse(res, 404, "нет такой страницы");
      return;
    }
    res.set_content(FileBytes(*file), ContentTypeOf(*file));
  };
  http->Get("/instructor", [serve](const httplib::Request&, httplib::Response& res) {
    serve("/instructor.html", res);
  });
  // Matches every GET path. The library tries handlers in the order they were registered, so this
  // one has to come last, or it would answer for the API and the debrief pages.
  http->Get(R"(/(.*))",
            [serve](const httplib::Request& req, httplib::Response& res) { serve(req.path, res); });
}

void ClassServer::Impl::Routes() {
  // The library refuses larger requests by itself, so a limit in BodyObject above this value would
  // have no effect.
  http->set_payload_max_length(kMaxLessonBody);
  http->set_default_headers({{"X-Content-Type-Options", "nosniff"},
                             {"Referrer-Policy", "no-referrer"},
                             {"X-Frame-Options", "DENY"},
                             {"Cache-Control", "no-store"}});
  http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // A refusal written by a handler already has its body and stays as it is. The texts below
    // serve errors that the library raised on its own.
    if (!res.body.empty()) return;
    if (res.status == 413) {
      Refuse(res, 413, "слишком большой запрос");
    } else if (res.status == 404) {
      Refuse(res, 404, "нет такой страницы");
    } else if (res.status >= 400) {
      Refuse(res, res.status, "запрос не принят");
    }
  });
  http->set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr thrown) {
        try {
          std::rethrow_exception(thrown);
        } catch (const StoreError& error) {
          std::fprintf(stderr, "krenot-class: the database failed: %s\n", error.message.c_str());
          Refuse(res, 500, "база данных не ответила: " + error.message);
        } catch (...) {
          Refuse(res, 500, "внутренняя ошибка сервера");
        }
      });
  TraineeRoutes();
  LessonRoutes();
  ResultRoutes();
  SiteRoutes();
}

// Only keeps the store and the options. The folder, the socket and the scheduler are made in Bind.
ClassServer::ClassServer(ClassStore& store, ServerOptions options)
    : impl_(std::make_unique<Impl>(store, std::move(options))) {}

// Stop may come from a signal's thread while Run returns: the threads are joined here alone.
ClassServer::~ClassServer() {
  Stop();
  if (impl_->ticker.joinable()) impl_->ticker.join();
  // The replays go before the scratch folder and the Impl, because their callbacks hold a
  // reference to it and use its maps and the store.
  if (impl_->replays) impl_->replays->Stop();
  std::error_code ignored;
  if (!impl_->scratch.empty()) fs::remove_all(impl_->scratch, ignored);
}

// Prepares everything short of serving: the HTTP server, its routes, the scratch folder, the
// socket and the scheduler. Gives false and a reason at the first step that fails. What was made
// by then is cleaned up by the destructor.
bool ClassServer::Bind(std::string& error) {
  Impl& s = *impl_;
  // Either option alone selects TLS, so a certificate without its key ends in the error below and
  // does not fall back to plain HTTP.
  if (!s.options.tlsCert.empty() || !s.options.tlsKey.empty()) {
    auto tls =
        std::make_unique<httplib::SSLServer>(s.options.tlsCert.c_str(), s.options.tlsKey.c_str());
    if (!tls->is_valid()) {
      error = "the TLS certificate or key cannot be read or do not match";
      return false;
    }
    s.http = std::move(tls);
  } else {
    s.http = std::make_unique<httplib::Server>();
  }
  const int threads = s.options.threads;
  // The library takes ownership of the pool it gets here.
  s.http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // A kept-alive connection holds a thread between a page's keys: a class of hundreds would
  // need as many threads. One request a connection holds them all with a few.
  s.http->set_keep_alive_max_count(1);
  // cpp-httplib listens with a queue of 5: a class connecting at once would wait out the SYN
  // retries (a second each). The socket is kept to widen its queue once it is bound.
  auto listening = std::make_shared<socket_t>(INVALID_SOCKET);
  // The callback stays with the HTTP server after Bind returns, so the socket's number is shared
  // through a pointer and not through a reference to a local.
  s.http->set_socket_options([listening](socket_t socket) {
    // A callback of one's own replaces the library's default, so the default options have to be
    // applied here.
    httplib::default_socket_options(socket);
    *listening = socket;
  });
  s.Routes();
  // mkdtemp writes the folder's real name over the Xs, so this has to be a writable array and not
  // a literal.
  char folder[] = "/tmp/krenot-class-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    error = "no scratch folder in /tmp";
    return false;
  }
  s.scratch = folder;
  if (s.options.port == 0) {
    // Port 0 lets the system pick a free port, which Port then reports.
    s.port = s.http->bind_to_any_port(s.options.host);
  } else {
    s.port = s.http->bind_to_port(s.options.host, s.options.port) ? s.options.port : -1;
  }
  if (s.port <= 0) {
    error = "cannot listen on " + s.options.host + ":" + std::to_string(s.options.port);
    return false;
  }
  // Calling listen again on a socket that already listens changes the length of its queue and
  // leaves the rest as it is.
  if (*listening != INVALID_SOCKET) ::listen(*listening, SOMAXCONN);
  // The name has to be settled before lessons are compared with it below and before the first
  // request, which can come only once Run is called.
  if (s.options.serverName.empty()) {
    char host[256] = {};
    // One byte is left out, so the text ends in a zero even if a long name is cut off.
    gethostname(host, sizeof host - 1);
    s.options.serverName = host;
  }
  SchedulerOptions replayOptions;
  replayOptions.command = {s.options.program, "worker-status"};
  replayOptions.workers = s.options.workers;
  s.replays = std::make_unique<ReplayScheduler>(
      replayOptions, [&s](std::int64_t trainee) { return s.RecordingOrNone(trainee); },
      [&s](std::int64_t trainee, const TraineeStatus& status) { s.Replayed(trainee, status); });
  // Games whose keys outran their last replay (a server stopped in between) are replayed now.
  try {
    for (const LessonListed& listed : Must(s.store.Lessons())) {
      // A lesson of another server on the same database is left for that server to replay.
      if (listed.lesson.server != s.options.serverName) continue;
      const std::map<std::int64_t, StatusRow> statuses = s.StatusesOf(listed.lesson.id);
      for (const TraineeListed& trainee : Must(s.store.TraineesOf(listed.lesson.id))) {
        s.Remember(trainee.trainee);
        const auto found = statuses.find(trainee.trainee.id);
        // Any difference in the counts asks for a replay: with 40 keys held and a status made from
        // 25, the trainee is marked. One without a status is marked too, even with no keys.
        if (found == statuses.end() || found->second.keys != trainee.keys)
          s.replays->MarkChanged(trainee.trainee.id);
      }
    }
  } catch (const StoreError& failure) {
    error = "the database failed: " + failure.message;
    return false;
  }
  return true;
}

int ClassServer::Port() const {
  return impl_->port;
}

void ClassServer::Run() {
  Impl& s = *impl_;
  // Twice a second the trainees no longer heard from change their lessons' pages.
  s.ticker = std::thread([&s] {
    std::unique_lock lock(s.tickerMutex);
    while (!s.stopping.load()) {
      // There is no condition on this wait. Waking early costs one extra pass, and the loop itself
      // tests stopping.
      s.tickerWake.wait_for(lock, std::chrono::milliseconds(500));
      // Released before Bump, which locks versionMutex. Stop takes versionMutex first and
      // tickerMutex second, so holding this lock here could leave the two threads waiting for each
      // other.
      lock.unlock();
      for (std::int64_t lesson : s.presence.Expire(NowMs())) s.Bump(lesson);
      // Taken again before stopping is tested, so Stop cannot set it and notify between the test
      // and the wait.
      lock.lock();
    }
  });
  // Blocks the calling thread and serves requests until Stop is called.
  s.http->listen_after_bind();
}

// May be called more than once and from any thread. It asks the threads to end but joins none of
// them.
void ClassServer::Stop() {
  Impl& s = *impl_;
  {
    std::lock_guard versionLock(s.versionMutex);
    std::lock_guard tickerLock(s.tickerMutex);
    // Set under both locks, because a long poll or the ticker tests stopping under its own lock
    // before it sleeps. Set without them, the change could fall between test and sleep, and the
    // notification would be missed.
    s.stopping = true;
  }
  // Lets waiting long polls answer now, which frees their threads instead of holding up the
  // shutdown until the poll times out.
  s.versionChanged.notify_all();
  s.tickerWake.notify_all();
  if (s.http) s.http->stop();
}
