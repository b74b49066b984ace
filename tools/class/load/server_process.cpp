/*
 * Starts the server as a child process, learns its address and key from its standard output, stops
 * it again, and reads memory and processor figures from /proc. Start forks, then parses output
 * lines until the listening line, after which a thread discards the rest; Stop ends the process
 * first, since that is what lets the thread finish. UsageOf stands apart from the class and works
 * for any process id, walking the process tree from a snapshot of parent links.
 */
#include "tools/class/load/server_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>

namespace {

constexpr std::string_view kKeyPrefix = "krenot-class: instructor key: ";
constexpr std::string_view kListenPrefix = "krenot-class: listening on ";

// The result is a view into the caller's text and lives no longer than that text.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.remove_suffix(1);
  }
  return text;
}

// One line of the fd, without its newline; nothing at the end of the stream.
std::optional<std::string> ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (true) {
    // Reading single bytes leaves everything after the newline in the pipe for the next reader. A
    // last line without a newline is still returned; the call after it gives nothing.
    const ssize_t n = read(fd, &c, 1);
    if (n <= 0) {
      if (line.empty()) return std::nullopt;
      return line;
    }
    if (c == '\n') return line;
    line += c;
  }
}

// A whole /proc file; empty when the process has gone meanwhile.
std::string ProcFile(pid_t pid, const char* name) {
  const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return text;
  char buffer[4096];
  ssize_t n = 0;
  // Files in /proc do not tell their size beforehand, so it reads until read returns 0.
  while ((n = read(fd, buffer, sizeof(buffer))) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return text;
}

long StatusField(pid_t pid, std::string_view field) {
  std::istringstream in(ProcFile(pid, "status"));
  std::string line;
  while (std::getline(in, line)) {
    // The colon must follow directly, so a field whose name merely begins the same way does not
    // match. From "VmRSS:   5120 kB" atol skips the blanks, stops at the unit and gives 5120; a
    // missing field or a vanished process gives 0.
    if (line.compare(0, field.size(), field) == 0 && line.size() > field.size() &&
        line[field.size()] == ':') {
      return std::atol(line.c_str() + field.size() + 1);
    }
  }
  return 0;
}

// utime + stime of /proc/PID/stat in seconds, and its parent.
std::pair<double, pid_t> StatOf(pid_t pid) {
  const std::string text = ProcFile(pid, "stat");
  // The command name stands in parentheses and may itself hold spaces and parentheses, so fields
  // are counted from the last ')'. In "42 (a b) c) S 1" the state is S and the parent 1.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return {0, 0};
  std::istringstream fields(text.substr(close + 2));
  std::string state;
  long ppid = 0;
  fields >> state >> ppid;
  std::string skip;
  for (int i = 0; i < 9; ++i) fields >> skip;  // pgrp .. cmajflt
  unsigned long long utime = 0, stime = 0;
  fields >> utime >> stime;
  // The kernel counts in clock ticks: 250 + 50 ticks at 100 a second make 3 seconds.
  return {static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK)),
          static_cast<pid_t>(ppid)};
}

// cutime + cstime: of the children that ended and were waited for.
double EndedChildrenCpu(pid_t pid) {
  const std::string text = ProcFile(pid, "stat");
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string skip;
  for (int i = 0; i < 13; ++i) fields >> skip;  // state .. stime
  unsigned long long cutime = 0, cstime = 0;
  fields >> cutime >> cstime;
  return static_cast<double>(cutime + cstime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

std::optional<std::string> InstructorKeyLine(std::string_view line) {
  line = Trimmed(line);
  // substr clamps its length, so a line shorter than the prefix simply compares unequal.
  if (line.substr(0, kKeyPrefix.size()) != kKeyPrefix) return std::nullopt;
  // The key is the first word; a remark may follow it.
  std::string_view key = line.substr(kKeyPrefix.size());
  key = key.substr(0, key.find(' '));
  // Two spaces after the colon make the first word empty, and that counts as no key.
  if (key.empty()) return std::nullopt;
  return std::string(key);
}

std::optional<std::string> ListeningLine(std::string_view line) {
  line = Trimmed(line);
  if (line.substr(0, kListenPrefix.size()) != kListenPrefix) return std::nullopt;
  std::string_view url = line.substr(kListenPrefix.size());
  if (url.substr(0, 7) != "http://" && url.substr(0, 8) != "https://") return std::nullopt;
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  if (url.find('/', url.find("//") + 2) != std::string_view::npos) return std::nullopt;
  return std::string(url);
}

ServerProcess::~ServerProcess() {
  Stop();
}

bool ServerProcess::Start(const ServerStart& start, std::string& error) {
  std::vector<std::string> args;
  // taskset replaces itself with the program it is given, so the forked process id is still the
  // server's own.
  if (!start.cpus.empty()) args = {"taskset", "-c", start.cpus};
  // Port 0 lets the system pick a free port, which is why the URL has to be read back from the
  // output.
  for (const std::string& arg : {start.program, std::string("serve"), std::string("--db"), start.db,
                                 std::string("--listen"), std::string("127.0.0.1:0")}) {
    args.push_back(arg);
  }
  args.insert(args.end(), start.extraArgs.begin(), start.extraArgs.end());

  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    error = "pipe failed";
    return false;
  }
  pid_ = fork();
  if (pid_ < 0) {
    error = "fork failed";
    return false;
  }
  // The death signal survives exec, and Linux ties it to the thread that forked, so Start belongs
  // on a thread that outlives the server.
  if (pid_ == 0) {
    // A load tool that dies takes its server along.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(pipeFds[1], STDOUT_FILENO);
    const int log = open(start.logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log >= 0) dup2(log, STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when exec failed. The message lands in the log file if that could be opened,
    // and _exit leaves the parent's buffers and exit handlers alone.
    std::perror(argv[0]);
    _exit(127);
  }
  // While the parent held its own copy of the write end, ReadLine would never see the end of the
  // stream if the server died.
  close(pipeFds[1]);
  out_ = pipeFds[0];
  while (std::optional<std::string> line = ReadLine(out_)) {
    // The key line counts only if it comes before the listening line, because the loop stops there
    // and later output is thrown away.
    if (std::optional<std::string> key = InstructorKeyLine(*line)) key_ = *key;
    if (std::optional<std::string> url = ListeningLine(*line)) {
      url_ = *url;
      break;
    }
  }
  if (url_.empty()) {
    error = "the server ended before it listened (see " + start.logFile + ")";
    // The drain thread does not exist yet, so Stop only reaps the child and closes the pipe.
    Stop();
    return false;
  }
  // The rest of its stdout is read away so that the server never blocks on a full pipe.
  drain_ = std::thread([fd = out_] {
    char buffer[4096];
    while (read(fd, buffer, sizeof(buffer)) > 0) {
    }
  });
  return true;
}

void ServerProcess::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // With WNOHANG a result of 0 means still running, checked every 20 ms. The wait after SIGKILL
    // blocks, so no zombie is left.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      usleep(20'000);
    }
    // Clearing the id makes a second Stop, such as the destructor's, harmless to a process that
    // has since been given the same number.
    pid_ = -1;
  }
  // The thread's read returns 0 once the last holder of the write end is gone, so joining comes
  // after the kill, and the descriptor is closed only when nobody reads it.
  if (drain_.joinable()) drain_.join();
  if (out_ >= 0) close(out_);
  out_ = -1;
}

TreeUsage UsageOf(pid_t pid) {
  TreeUsage usage;
  if (pid <= 0) return usage;
  usage.selfRssKb = StatusField(pid, "VmRSS");
  usage.selfCpuSeconds = StatOf(pid).first;
  usage.childrenCpuSeconds = EndedChildrenCpu(pid);
  // Every process of the machine with its parent, then the descendants of pid.
  std::multimap<pid_t, pid_t> childrenOf;
  std::map<pid_t, double> cpuOf;
  if (DIR* proc = opendir("/proc")) {
    while (dirent* entry = readdir(proc)) {
      const pid_t other = std::atoi(entry->d_name);
      // Entries that are not process ids turn into 0 and are skipped.
      if (other <= 0) continue;
      const auto [cpu, parent] = StatOf(other);
      childrenOf.emplace(parent, other);
      cpuOf[other] = cpu;
    }
    closedir(proc);
  }
  // Walks down from pid to descendants of any depth. Ended children are counted for pid alone,
  // through EndedChildrenCpu; each living descendant adds only its own time. Resident pages shared
  // between processes count once in each.
  std::vector<pid_t> pending = {pid};
  while (!pending.empty()) {
    const pid_t parent = pending.back();
    pending.pop_back();
    const auto [first, last] = childrenOf.equal_range(parent);
    for (auto it = first; it != last; ++it) {
      ++usage.children;
      usage.childrenRssKb += StatusField(it->second, "VmRSS");
      usage.childrenCpuSeconds += cpuOf[it->second];
      pending.push_back(it->second);
    }
  }
  return usage;
}
