// krenot-class-load: simulated trainees against a krenot-class server, and the figures they
// give (acknowledgement latency, memory per trainee, a report's way to the instructor's page).

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/class/load/api_client.h"
#include "tools/class/load/report_probe.h"
#include "tools/class/load/server_process.h"
#include "tools/class/load/trainee_load.h"

using nlohmann::json;

namespace {

constexpr char kUsage[] =
    "usage: krenot-class-load [--trainees N] [--seconds S] [--ramp S] [--find-max] [--keep-alive]\n"
    "         [--rate KEYS_PER_S] [--client-threads N]\n"
    "         [--server PATH] [--db FILE|postgresql://...|--postgres] [--threads N]\n"
    "         [--server-cpus LIST] [--server-arg ARG]...\n"
    "         [--url URL --key KEY [--server-pid PID]]\n"
    "         [--report-keys FILE [--report-exercise NAME]] [--no-report]\n";

// Filled once by ParseOptions and constant afterwards. RunStep copies plan and sets the address,
// code and trainee numbers in its copy, so the steps of --find-max do not affect each other.
struct Options {
  LoadPlan plan;
  bool findMax = false;
  double threshold = 50;  // ms, of the 99th percentile, for --find-max
  std::string server;     // krenot-class
  // Empty means a new SQLite file in the run's temporary folder; --postgres puts its own cluster's
  // URL in place of either.
  std::string db;
  bool postgres = false;
  std::string postgresScript = KRENOT_SOURCE_DIR "/tests/support/postgres-cluster.sh";
  // Kept as text because it is handed on to the server as typed; empty leaves --threads out of its
  // command line.
  std::string serverThreads;
  std::string serverCpus;
  std::vector<std::string> serverArgs;
  std::string url;
  std::string key;
  // Used with --url alone; a server started here reports its own process.
  pid_t serverPid = -1;
  std::string reportKeys =
      KRENOT_SOURCE_DIR "/tests/exercise/solutions/calm-rain-accident.good.keys";
  std::string reportExercise;
  bool report = true;
};

// Follows the link to the running executable, so the sibling program is found from any working
// directory. If the link cannot be read, the bare name is returned.
std::string ProgramBeside(const std::string& name) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? name : (self.parent_path() / name).string();
}

// Each branch tests the option's name before it calls number() or value(), so an argument is
// consumed only by the option it belongs to. A bad value matches no later branch and ends in the
// error at the bottom, which names the option rather than the value.
bool ParseOptions(int argc, char** argv, Options& options) {
  // Set before the loop, so that --server can replace it.
  options.server = ProgramBeside("krenot-class");
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i past the value, so the loop does not take it for an option; gives nothing when the
    // option is the last argument.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    auto number = [&](double& out) {
      const std::optional<std::string> text = value();
      if (!text) return false;
      char* end = nullptr;
      out = std::strtod(text->c_str(), &end);
      // The whole text must be a number: "50" passes, while "50ms", an empty text, a negative
      // number and NaN do not.
      return end != text->c_str() && *end == '\0' && out >= 0;
    };
    double n = 0;
    std::optional<std::string> text;
    if (arg == "--trainees" && number(n) && n >= 1) {
      // The fraction is dropped, 2.9 giving 2; the check for at least 1 keeps the result from
      // being 0.
      options.plan.trainees = static_cast<std::size_t>(n);
    } else if (arg == "--seconds" && number(n) && n > 0) {
      options.plan.seconds = n;
    } else if (arg == "--ramp" && number(n)) {
      options.plan.ramp = n;
    } else if (arg == "--rate" && number(n) && n > 0) {
      options.plan.keysPerSecond = n;
    } else if (arg == "--client-threads" && number(n) && n >= 1) {
      options.plan.clientThreads = static_cast<std::size_t>(n);
    } else if (arg == "--threshold" && number(n) && n > 0) {
      options.threshold = n;
    } else if (arg == "--server-pid" && number(n) && n >= 1) {
      options.serverPid = static_cast<pid_t>(n);
    } else if (arg == "--find-max") {
      options.findMax = true;
    } else if (arg == "--keep-alive") {
      options.plan.keepAlive = true;
    } else if (arg == "--postgres") {
      options.postgres = true;
    } else if (arg == "--no-report") {
      options.report = false;
    } else if ((text = (arg == "--server" || arg == "--db" || arg == "--threads" ||
                        arg == "--server-cpus" || arg == "--server-arg" || arg == "--url" ||
                        arg == "--key" || arg == "--report-keys" || arg == "--report-exercise" ||
                        arg == "--postgres-script")
                           ? value()
                           : std::nullopt)) {
      // One of these matches, since text is set for these names alone. A repeated option replaces
      // its earlier value, except --server-arg, which collects its values in order.
      if (arg == "--server") options.server = *text;
      if (arg == "--db") options.db = *text;
      if (arg == "--threads") options.serverThreads = *text;
      if (arg == "--server-cpus") options.serverCpus = *text;
      if (arg == "--server-arg") options.serverArgs.push_back(*text);
      if (arg == "--url") options.url = *text;
      if (arg == "--key") options.key = *text;
      if (arg == "--report-keys") options.reportKeys = *text;
      if (arg == "--report-exercise") options.reportExercise = *text;
      if (arg == "--postgres-script") options.postgresScript = *text;
    } else {
      std::fprintf(stderr, "krenot-class-load: bad option %s\n%s", arg.c_str(), kUsage);
      return false;
    }
  }
  // A running server does not tell its key, whereas one started here may print it, so the key is
  // demanded only with --url.
  if (!options.url.empty() && options.key.empty()) {
    std::fprintf(stderr, "krenot-class-load: --url needs --key\n");
    return false;
  }
  return true;
}

// Runs a shell command, its standard output's last line; nothing when it fails.
std::optional<std::string> LastLineOf(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string last, line;
  char buffer[4096];
  while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) {
    // A line longer than the buffer arrives in pieces, gathered here until its newline comes.
    line += buffer;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      // Blank lines do not count: the output "a", then an empty line, still gives "a".
      if (!line.empty()) last = line;
      line.clear();
    }
  }
  // The last line may end without a newline.
  if (!line.empty()) last = line;
  // The pipe is closed before the result is chosen, because the command's exit status comes from
  // pclose; a status other than 0 discards the output.
  return pclose(pipe) == 0 ? std::optional<std::string>(last) : std::nullopt;
}

// A server with a fresh database for one run, or the one --url names.
struct Target {
  std::filesystem::path folder;  // temporary; removed at the end
  std::unique_ptr<ServerProcess> process;
  std::string url;
  std::string key;
  pid_t pid = -1;
  // Set only for a cluster made by this run; StopTarget takes a non-empty path as the order to
  // stop it.
  std::string postgresFolder;
  std::string describe;
};

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// Fills target step by step and does not undo anything on failure. The caller must call StopTarget
// after a refusal as well as after a success, and it clears whatever had been set up by then.
bool StartTarget(const Options& options, Target& target, std::string& error) {
  // Folder, process and postgresFolder stay empty here, so StopTarget leaves a server it did not
  // start running.
  if (!options.url.empty()) {
    target.url = options.url;
    target.key = options.key;
    target.pid = options.serverPid;
    target.describe = "the server at " + options.url;
    return true;
  }
  char folder[] = "/tmp/krenot-class-load.XXXXXX";
  // mkdtemp writes the chosen name over the X's, which is why folder is a local array and not a
  // string literal.
  if (mkdtemp(folder) == nullptr) {
    error = "cannot make a temporary folder";
    return false;
  }
  target.folder = folder;
  std::string db = options.db.empty() ? (target.folder / "class.sqlite").string() : options.db;
  if (options.postgres) {
    // Run as root, the cluster's owner is another user, who must pass through this folder.
    chmod(folder, 0711);
    // Recorded before the script runs, so that a cluster whose start failed halfway is still told
    // to stop.
    target.postgresFolder = (target.folder / "pg").string();
    // On the server's cores, so that "two cores" holds the database too.
    const std::string pin =
        options.serverCpus.empty() ? "" : "taskset -c " + Quoted(options.serverCpus) + " ";
    const std::optional<std::string> url = LastLineOf(
        pin + "bash " + Quoted(options.postgresScript) + " start " + Quoted(target.postgresFolder));
    // rfind with position 0 tests the beginning of the text, so any other last line of the script
    // counts as a failure.
    if (!url || url->rfind("postgres", 0) != 0) {
      error = "no PostgreSQL cluster from " + options.postgresScript;
      return false;
    }
    db = *url;
  }
  ServerStart start;
  start.program = options.server;
  start.db = db;
  start.cpus = options.serverCpus;
  if (!options.serverThreads.empty()) {
    // Assigned first and the --server-arg values appended after it, so those come later on the
    // server's command line.
    start.extraArgs = {"--threads", options.serverThreads};
  }
  start.extraArgs.insert(start.extraArgs.end(), options.serverArgs.begin(),
                         options.serverArgs.end());
  // The trainees here are no browsers: a page of nothing stands for the browser build.
  bool site = false;
  // A --site given through --server-arg wins; the empty page is then not made.
  for (const std::string& arg : options.serverArgs) site = site || arg == "--site";
  if (!site) {
    std::filesystem::create_directories(target.folder / "site");
    std::ofstream(target.folder / "site" / "index.html") << "<!doctype html><title>load</title>\n";
    start.extraArgs.insert(start.extraArgs.end(), {"--site", (target.folder / "site").string()});
  }
  start.logFile = (target.folder / "server.log").string();
  target.process = std::make_unique<ServerProcess>();
  if (!target.process->Start(start, error)) return false;
  target.url = target.process->url();
  // A key printed by the new server goes before --key, which serves for a database that already
  // had an instructor.
  target.key = target.process->key().empty() ? options.key : target.process->key();
  target.pid = target.process->pid();
  target.describe =
      (options.serverCpus.empty() ? "" : "taskset -c " + options.serverCpus + " ") +
      "krenot-class serve --db " +
      (options.postgres ? std::string("postgresql://... (a throwaway cluster") +
                              (options.serverCpus.empty() ? ")" : " on the same cores)")
                        : db) +
      (options.serverThreads.empty() ? "" : " --threads " + options.serverThreads);
  for (const std::string& arg : options.serverArgs) target.describe += " " + arg;
  if (target.key.empty()) {
    error = "the server printed no instructor key (a database that had one: give --key)";
    return false;
  }
  return true;
}

// The order matters: the server goes before the database it uses, and the folder last, since it
// holds the files of both. Each part is skipped when it was never set, so this works on a
// half-started target.
void StopTarget(const Options& options, Target& target) {
  if (target.process) target.process->Stop();
  if (!target.postgresFolder.empty()) {
    LastLineOf("bash " + Quoted(options.postgresScript) + " stop " + Quoted(target.postgresFolder) +
               " >/dev/null 2>&1");
  }
  if (!target.folder.empty()) {
    // With an error code remove_all reports a file it cannot delete there instead of throwing, and
    // the run's figures are not lost over it.
    std::error_code ignored;
    std::filesystem::remove_all(target.folder, ignored);
  }
}

// Counts of 3 for "429" and 1 for "timeout" read "429: 3, timeout: 1", in the map's key order.
std::string ErrorsText(const std::map<std::string, std::size_t>& errors) {
  if (errors.empty()) return "none";
  std::string text;
  for (const auto& [what, n] : errors) {
    text += (text.empty() ? "" : ", ") + what + ": " + std::to_string(n);
  }
  return text;
}

// Sums the occurrences, not the kinds of error, so that --find-max can compare the sum with the
// number of requests.
std::size_t ErrorCount(const std::map<std::string, std::size_t>& errors) {
  std::size_t n = 0;
  for (const auto& [what, count] : errors) n += count;
  return n;
}

// Filled by three threads during a run, each writing its own fields: the main one load and after,
// the sampler peak, the reporter report. They need no lock as long as nothing reads across before
// the joins in RunStep.
struct StepFigures {
  LoadResult load;
  TreeUsage before;
  TreeUsage after;
  TreeUsage peak;  // the largest of each figure while the trainees played
  ReportDelay report;
  std::size_t keysToFile = 0;
  // Stays false on every early return of RunStep; the other figures mean something only when it is
  // true.
  bool ok = false;
};

// One run: a fresh server, a lesson, the trainees for the planned time, the report's delay.
StepFigures RunStep(const Options& options, std::size_t trainees, std::size_t firstIndex,
                    std::optional<std::size_t>& keysToFile, const ReportScript* script,
                    std::string& describe) {
  // Target has no destructor that stops or deletes anything, so each return below has to call
  // StopTarget first.
  StepFigures figures;
  Target target;
  std::string error;
  if (!StartTarget(options, target, error)) {
    std::fprintf(stderr, "krenot-class-load: %s\n", error.c_str());
    // The folder goes with the run: what the server said goes out first.
    std::ifstream log(target.folder / "server.log");
    std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(log), {}).c_str());
    StopTarget(options, target);
    return figures;
  }
  describe = target.describe;
  auto client = MakeClient(target.url, "127.0.0.1", false);
  json lesson = {{"title", "Нагрузка: " + std::to_string(trainees) + " стажёров"}};
  // The lesson must play the script's own scenario, its seed or its exercise, for the script's
  // keys to fit it. Without a script, seed 1 is used.
  if (script != nullptr && script->seed) {
    lesson["seed"] = *script->seed;
  } else if (script != nullptr) {
    lesson["exercise"] = script->exercise;
  } else {
    lesson["seed"] = 1;
  }
  const ApiReply created = Send(*client, "POST", "/api/lessons", target.key, lesson);
  // A request that got no reply lands here too, with status 0 and the client's error in the
  // message.
  if (created.status != 201 || !created.body.is_object()) {
    std::fprintf(stderr, "krenot-class-load: the lesson was refused: %d %s %s\n", created.status,
                 created.error.c_str(), created.body.dump().c_str());
    StopTarget(options, target);
    return figures;
  }
  ProbeServer probe{target.url, target.key, created.body["id"].get<std::int64_t>(),
                    created.body["code"].get<std::string>()};
  if (script != nullptr && !keysToFile) {
    // The caller's variable is filled by the first run and reused by later steps of --find-max,
    // which skip the calibration. A failure leaves it empty: this run goes on without a report and
    // the next step tries again.
    keysToFile = KeysToFile(probe, *script, "Калибровка " + std::to_string(firstIndex), error);
    if (!keysToFile) std::fprintf(stderr, "krenot-class-load: no report: %s\n", error.c_str());
  }
  figures.keysToFile = keysToFile.value_or(0);

  LoadPlan plan = options.plan;
  plan.url = target.url;
  plan.code = probe.code;
  plan.trainees = trainees;
  plan.firstIndex = firstIndex;
  // Read after the lesson and the calibration but before the trainees join, so that the growth
  // measured later is theirs.
  figures.before = UsageOf(target.pid);
  std::thread reporter;
  if (script != nullptr && keysToFile) {
    // A third of the way into the measured time, with every trainee playing.
    reporter = std::thread([&, wait = plan.ramp + plan.seconds / 3 + (plan.ramp > 0 ? 0 : 2)] {
      // A ramp of 10 s and 30 s of measuring give 10 + 10 = 20 s; with no ramp it is 10 + 2 = 12
      // s. The wait is copied into the thread, but the rest is captured by reference, so the
      // thread must be joined before RunStep returns.
      std::this_thread::sleep_for(std::chrono::duration<double>(wait));
      figures.report =
          MeasureReportDelay(probe, *script, *keysToFile, "Отчёт " + std::to_string(firstIndex));
    });
  }
  // The replay workers come and go: their memory is sampled through the run, its peak kept.
  std::atomic<bool> running{true};
  std::thread sampler([&] {
    while (running) {
      const TreeUsage now = UsageOf(target.pid);
      // Each maximum is taken on its own, so the figures of peak may come from different moments.
      // Its CPU times are not filled; PrintFull takes those from before and after.
      figures.peak.selfRssKb = std::max(figures.peak.selfRssKb, now.selfRssKb);
      figures.peak.childrenRssKb = std::max(figures.peak.childrenRssKb, now.childrenRssKb);
      figures.peak.children = std::max(figures.peak.children, now.children);
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  });
  // Runs on this thread and returns when the load is over, while the sampler and the reporter work
  // beside it.
  figures.load = RunLoad(plan);
  // Must be read while the server still runs, hence ahead of StopTarget.
  figures.after = UsageOf(target.pid);
  running = false;
  sampler.join();
  // The report may take longer than the load. Its thread still talks to the server, so it is
  // awaited before the server is stopped.
  if (reporter.joinable()) reporter.join();
  StopTarget(options, target);
  figures.ok = true;
  return figures;
}

// Growth from 50000 to 90000 kB over 200 trainees gives 200 kB each. The floor of 1 avoids a
// division by zero when nobody joined, and the result is negative if the memory shrank.
double PerTrainee(long beforeKb, long afterKb, std::size_t trainees) {
  return static_cast<double>(afterKb - beforeKb) /
         static_cast<double>(std::max<std::size_t>(1, trainees));
}

void PrintFull(const Options& options, const StepFigures& f, std::size_t trainees,
               const std::string& describe) {
  const LoadResult& load = f.load;
  std::printf("server: %s\n", describe.c_str());
  std::printf("machine: %ld cores online; the tool on its own affinity\n",
              sysconf(_SC_NPROCESSORS_ONLN));
  std::printf(
      "trainees: %zu joined of %zu (join refusals: %s), %.1f keys/s each, %s, "
      "%zu client threads\n",
      load.joined, trainees, ErrorsText(load.joinErrors).c_str(), options.plan.keysPerSecond,
      options.plan.keepAlive ? "keep-alive" : "a connection per request", load.clientThreads);
  std::printf("measured: %.0f s after a ramp of %.0f s\n", load.measuredSeconds, options.plan.ramp);
  std::printf("requests: %zu, errors: %s\n", load.requests, ErrorsText(load.errors).c_str());
  // The planned rate counts those who joined, not those asked for: 50 joined at 2 keys/s make 100
  // keys/s.
  std::printf("keys acknowledged: %zu, %.1f keys/s (planned %.1f)\n", load.keysAcked,
              static_cast<double>(load.keysAcked) / load.measuredSeconds,
              options.plan.keysPerSecond * static_cast<double>(load.joined));
  std::printf("ack latency ms: p50 %.2f  p90 %.2f  p99 %.2f  max %.2f  (%zu acks)\n", load.ack.p50,
              load.ack.p90, load.ack.p99, load.ack.max, load.ack.count);
  // A large lag means the tool itself fell behind its plan, and the latencies above then say less
  // about the server.
  std::printf("the tool's own lag ms: p50 %.2f  p99 %.2f (a request begun after its key)\n",
              load.lag.p50, load.lag.p99);
  // CPU seconds over elapsed seconds give cores: 30 over 20 s is 1.50.
  std::printf("tool CPU: %.2f cores over %.0f s\n", load.toolCpuSeconds / load.wallSeconds,
              load.wallSeconds);
  // Zero both before and after means that no memory was read, so the server's lines are left out
  // instead of showing zeros.
  if (f.before.selfRssKb > 0 || f.after.selfRssKb > 0) {
    std::printf("server RSS: %.1f MB before, %.1f MB after: %.1f kB per trainee\n",
                f.before.selfRssKb / 1024.0, f.after.selfRssKb / 1024.0,
                PerTrainee(f.before.selfRssKb, f.after.selfRssKb, load.joined));
    std::printf("server RSS at its peak: %.1f MB: %.1f kB per trainee\n", f.peak.selfRssKb / 1024.0,
                PerTrainee(f.before.selfRssKb, f.peak.selfRssKb, load.joined));
    std::printf(
        "replay workers: %d processes %.1f MB before, %d processes %.1f MB after, "
        "at most %d processes %.1f MB at once\n",
        f.before.children, f.before.childrenRssKb / 1024.0, f.after.children,
        f.after.childrenRssKb / 1024.0, f.peak.children, f.peak.childrenRssKb / 1024.0);
    // The CPU counters are running totals, so the difference between the two readings is the run's
    // share.
    std::printf("server CPU: %.2f cores itself, %.2f cores its replay workers\n",
                (f.after.selfCpuSeconds - f.before.selfCpuSeconds) / load.wallSeconds,
                (f.after.childrenCpuSeconds - f.before.childrenCpuSeconds) / load.wallSeconds);
  }
  if (f.report.ok) {
    std::printf(
        "report to the instructor's page: %.0f ms after its key's acknowledgement "
        "(%.0f ms after sending; key %zu of %s; %d long polls)\n",
        f.report.ackToPageMs, f.report.sendToPageMs, f.keysToFile, options.reportKeys.c_str(),
        f.report.polls);
  } else if (options.report) {
    // An empty error here means the reporter never ran because no filing key was found. With
    // --no-report neither line is printed.
    std::printf("report to the instructor's page: not measured (%s)\n",
                f.report.error.empty() ? "no filing key" : f.report.error.c_str());
  }
}

}  // namespace

// Exits with 2 for bad options or an unreadable report script, with 1 when a run could not be set
// up, and with 0 otherwise, high latencies or errors included.
int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  std::optional<ReportScript> script;
  // Read before any server is started, so a bad script ends the tool at once.
  if (options.report) {
    std::string error;
    script = ReadReportScript(options.reportKeys, options.reportExercise, error);
    if (!script) {
      std::fprintf(stderr, "krenot-class-load: %s\n", error.c_str());
      return 2;
    }
  }
  // Lives outside the steps so that the calibration is done once; this holds because every step
  // plays the same scenario.
  std::optional<std::size_t> keysToFile;
  std::string describe;
  if (!options.findMax) {
    const StepFigures figures = RunStep(options, options.plan.trainees, 0, keysToFile,
                                        script ? &*script : nullptr, describe);
    if (!figures.ok) return 1;
    PrintFull(options, figures, options.plan.trainees, describe);
    return 0;
  }
  std::printf("%8s %8s %8s %8s %8s %9s %7s %10s %11s %9s %6s\n", "trainees", "p50 ms", "p90 ms",
              "p99 ms", "max ms", "keys/s", "errors", "kB/trainee", "workers MB", "report ms",
              "tool");
  // Flushed here and after each row, so that a table sent to a pipe or file grows as the steps
  // finish.
  std::fflush(stdout);
  std::size_t firstIndex = 0;
  for (std::size_t step = 0;; ++step) {
    static const std::size_t kSteps[] = {100, 200, 500, 1000};
    // The steps are 100, 200, 500 and 1000, then 500 more each time: step 4 gives 1500 and step 5
    // gives 2000.
    const std::size_t trainees = step < 4 ? kSteps[step] : 1000 + 500 * (step - 3);
    const StepFigures f =
        RunStep(options, trainees, firstIndex, keysToFile, script ? &*script : nullptr, describe);
    if (!f.ok) return 1;
    // Continues the numbering, with steps starting at 0, 100, 300, 800, 1800, so that no index is
    // used twice.
    firstIndex += trainees;
    const std::size_t errors = ErrorCount(f.load.errors);
    // The memory per trainee is taken at the peak, not at the end as in the first figure of
    // PrintFull. The temporary string for the report's time lives until printf returns, so its
    // c_str() is valid there.
    std::printf("%8zu %8.2f %8.2f %8.2f %8.1f %9.1f %7zu %10.1f %11.1f %9s %6.2f\n", f.load.joined,
                f.load.ack.p50, f.load.ack.p90, f.load.ack.p99, f.load.ack.max,
                static_cast<double>(f.load.keysAcked) / f.load.measuredSeconds, errors,
                PerTrainee(f.before.selfRssKb, f.peak.selfRssKb, f.load.joined),
                f.peak.childrenRssKb / 1024.0,
                f.report.ok ? std::to_string(static_cast<long>(f.report.ackToPageMs)).c_str() : "-",
                f.load.toolCpuSeconds / f.load.wallSeconds);
    std::fflush(stdout);
    // Apart from a failed run, this is the loop's only way out: the 99th percentile reaches the
    // threshold, someone could not join, or errors pass 1% of the requests. Of 1000 requests, 10
    // errors go on and 11 stop. The row is already printed by then, so the last row is the step
    // that did not hold and the one above it the largest that did.
    if (f.load.ack.p99 >= options.threshold || f.load.joined < trainees ||
        errors * 100 > f.load.requests) {
      std::printf("server: %s\n", describe.c_str());
      break;
    }
  }
  return 0;
}
