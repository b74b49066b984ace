/*
 * Plays a scripted session against a running server and times how long a filed day takes to appear
 * in the instructor's view. Trainee clients join and push script keys in acknowledged batches,
 * while a separate watcher client polls the lesson until the replay has caught up. KeysToFile has
 * to run first: it finds the key count at which a day appears, and MeasureReportDelay takes that
 * count, stops one key short and times the last key. The exported functions report failure as an
 * empty optional, or as a ReportDelay whose ok stays false, with the reason as text.
 */
#include "tools/class/load/report_probe.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/key_script.h"
#include "tools/class/load/api_client.h"

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Player {
  std::unique_ptr<httplib::Client> client;
  std::string token;
  std::int64_t trainee = 0;
  std::size_t sent = 0;  // acknowledged
};

std::optional<Player> JoinAs(const ProbeServer& server, const std::string& name,
                             std::string& error) {
  Player player;
  player.client = MakeClient(server.url, "127.0.0.1", false);
  const ApiReply reply =
      Send(*player.client, "POST", "/api/join", "", json{{"code", server.code}, {"name", name}});
  // A status of 0 carries no HTTP code to print, so the client's own error text takes its place in
  // the message.
  if (reply.status != 200 || !reply.body.is_object()) {
    error = "join: " + (reply.status ? std::to_string(reply.status) : reply.error) +
            (reply.body.is_object() ? " " + reply.body.value("error", "") : "");
    return std::nullopt;
  }
  player.token = reply.body["token"].get<std::string>();
  player.trainee = reply.body["trainee"].get<std::int64_t>();
  return player;
}

// Sends script keys [player.sent, until) in batches, waiting out the flood limit.
bool SendUpTo(Player& player, const ReportScript& script, std::size_t until, std::string& error) {
  // Keys advance by 500 ms, but a call starts at 1000 ms for each key already sent: 25 keys sent
  // in one go get 500 to 12500, and the next call opens with 25500.
  std::int64_t timeMs = 1000 * static_cast<std::int64_t>(player.sent);
  while (player.sent < until) {
    json keys = json::array();
    for (std::size_t k = player.sent; k < until && keys.size() < 200; ++k) {
      keys.push_back(json::array({script.tokens[k], timeMs += 500}));
    }
    const ApiReply reply = Send(*player.client, "POST", "/api/keys", player.token,
                                json{{"from", player.sent}, {"keys", keys}});
    if (reply.status == 429) {
      // Nothing was added to player.sent, so the next pass rebuilds the batch from the same key.
      // The wait is at least a second even if the reply names none.
      std::this_thread::sleep_for(std::chrono::seconds(std::max(1, reply.retryAfter)));
      continue;
    }
    if (reply.status != 200) {
      error = "keys: " + (reply.status ? std::to_string(reply.status) : reply.error);
      return false;
    }
    // The position comes from the server's count rather than the batch size, so a batch taken only
    // in part resumes at the first key the server does not hold.
    player.sent = reply.body["acked"].get<std::size_t>();
  }
  return true;
}

struct Seen {
  std::int64_t version = 0;
  // Stays at -1 when the trainee is not in the list; no count of sent keys can equal that, so
  // Settle keeps polling.
  std::int64_t replayedKeys = -1;
  std::size_t days = 0;
};

// The instructor's view of one trainee, after a long poll for a version past since.
std::optional<Seen> Look(httplib::Client& client, const ProbeServer& server, std::int64_t trainee,
                         std::int64_t since) {
  std::string path = "/api/lessons/" + std::to_string(server.lesson);
  // A negative since leaves the parameter out, which is how Settle asks for its first view.
  if (since >= 0) path += "?since=" + std::to_string(since);
  const ApiReply reply = Send(client, "GET", path, server.instructorKey, std::nullopt);
  if (reply.status != 200 || !reply.body.is_object()) return std::nullopt;
  Seen seen;
  seen.version = reply.body.value("version", std::int64_t{0});
  for (const json& row : reply.body.value("traineeList", json::array())) {
    if (row.value("id", std::int64_t{-1}) != trainee) continue;
    seen.replayedKeys = row.value("replayedKeys", std::int64_t{-1});
    // The conditional yields a temporary in both cases; binding it to a const reference keeps it
    // alive to the end of this iteration.
    const json& status = row.contains("status") ? row["status"] : json();
    if (status.is_object() && status.contains("days") && status["days"].is_array()) {
      seen.days = status["days"].size();
    }
  }
  return seen;
}

// Long polls until the replay holds every key sent; the last view.
std::optional<Seen> Settle(httplib::Client& client, const ProbeServer& server,
                           const Player& player) {
  // The deadline is checked only between polls, so a poll already under way can carry the wait
  // past three minutes.
  const Clock::time_point deadline = Clock::now() + std::chrono::minutes(3);
  std::int64_t since = -1;
  while (Clock::now() < deadline) {
    std::optional<Seen> seen = Look(client, server, player.trainee, since);
    if (!seen) return std::nullopt;
    if (seen->replayedKeys == static_cast<std::int64_t>(player.sent)) return seen;
    // Asking for changes after the version just seen makes the next request wait for news instead
    // of fetching the same view again.
    since = seen->version;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ReportScript> ReadReportScript(const std::string& path,
                                             const std::string& exerciseName, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ScriptStep> steps;
  if (!ParseKeyScript(text.str(), steps, error)) return std::nullopt;
  ReportScript script;
  for (const ScriptStep& step : steps) {
    if (step.kind != ScriptStep::Kind::Key) continue;
    // A step with count 3 becomes three tokens, so an index into tokens is also the number of keys
    // before it, the unit in which from and acked count.
    for (std::uint32_t i = 0; i < step.count; ++i)
      script.tokens.push_back(KeyScriptToken(step.key));
  }
  script.seed = RecordedSeed(text.str());
  if (!script.seed) {
    script.exercise = exerciseName;
    if (script.exercise.empty()) {
      const std::size_t slash = path.rfind('/');
      const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
      // With no exercise name given, "dir/night.shift.keys" yields "night"; a name without a dot
      // is kept whole.
      script.exercise = file.substr(0, file.find('.'));
    }
  }
  return script;
}

std::optional<std::size_t> KeysToFile(const ProbeServer& server, const ReportScript& script,
                                      const std::string& namePrefix, std::string& error) {
  constexpr std::size_t kChunk = 25;
  auto watcher = MakeClient(server.url, "127.0.0.1", true);
  std::optional<Player> first = JoinAs(server, namePrefix + " 1", error);
  if (!first) return std::nullopt;
  std::size_t filedBy = 0;
  // Settling after each chunk ties any day seen to the keys sent so far. The last chunk may be
  // shorter than kChunk, since the target is capped at the script's length.
  while (first->sent < script.tokens.size()) {
    if (!SendUpTo(*first, script, std::min(script.tokens.size(), first->sent + kChunk), error)) {
      return std::nullopt;
    }
    const std::optional<Seen> seen = Settle(*watcher, server, *first);
    if (!seen) {
      error = "the replay did not catch up with " + std::to_string(first->sent) + " keys";
      return std::nullopt;
    }
    if (seen->days > 0) {
      filedBy = first->sent;
      break;
    }
  }
  if (filedBy == 0) {
    error = "the script files no day";
    return std::nullopt;
  }
  std::optional<Player> second = JoinAs(server, namePrefix + " 2", error);
  if (!second) return std::nullopt;
  // The first trainee had no day 25 keys earlier, so those keys can go in one go. If the day
  // showed at 75, this sends 50 and the loop below goes on with key 51; at 25 or fewer it sends
  // nothing.
  if (!SendUpTo(*second, script, filedBy > kChunk ? filedBy - kChunk : 0, error)) {
    return std::nullopt;
  }
  // One key at a time, each settled before the next, so the first view with a day names the exact
  // key that filed it.
  while (second->sent < filedBy) {
    if (!SendUpTo(*second, script, second->sent + 1, error)) return std::nullopt;
    const std::optional<Seen> seen = Settle(*watcher, server, *second);
    if (!seen) {
      error = "the replay did not catch up";
      return std::nullopt;
    }
    if (seen->days > 0) return second->sent;
  }
  return filedBy;
}

ReportDelay MeasureReportDelay(const ProbeServer& server, const ReportScript& script,
                               std::size_t keysToFile, const std::string& name) {
  ReportDelay delay;
  auto watcher = MakeClient(server.url, "127.0.0.1", true);
  std::optional<Player> player = JoinAs(server, name, delay.error);
  if (!player) return delay;
  // keysToFile must be at least 1, because the subtraction is unsigned. Stopping one short leaves
  // a single key between this state and the report.
  if (!SendUpTo(*player, script, keysToFile - 1, delay.error)) return delay;
  std::optional<Seen> seen = Settle(*watcher, server, *player);
  if (!seen) {
    delay.error = "the replay did not catch up before the report";
    return delay;
  }
  // The instructor's page waits on its long poll while the report is filed.
  const Clock::time_point sent = Clock::now();
  if (!SendUpTo(*player, script, keysToFile, delay.error)) return delay;
  const Clock::time_point acked = Clock::now();
  const Clock::time_point deadline = acked + std::chrono::minutes(3);
  // The baseline is the version settled before the filing key, so the first poll asks for anything
  // newer, even a change that came before the acknowledgement.
  std::int64_t since = seen->version;
  while (Clock::now() < deadline) {
    seen = Look(*watcher, server, player->trainee, since);
    // Counted before the view is checked, so a poll that failed is included.
    ++delay.polls;
    if (!seen) {
      delay.error = "the lesson's page failed";
      return delay;
    }
    if (seen->days > 0) {
      const Clock::time_point now = Clock::now();
      delay.ok = true;
      // Both figures end at the same instant: with the acknowledgement 40 ms after sending and the
      // page 300 ms later, they are 300 and 340.
      delay.ackToPageMs = Ms(now - acked);
      delay.sendToPageMs = Ms(now - sent);
      return delay;
    }
    since = seen->version;
  }
  delay.error = "the day never showed";
  return delay;
}
