#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The krenot-class server as the load tool starts it (or finds it), and what the kernel says of
// its memory and its processor time.

// The key from the server's line "krenot-class: instructor key: KEY (remark)"; nothing for
// another line.
std::optional<std::string> InstructorKeyLine(std::string_view line);
// The URL from "krenot-class: listening on http://HOST:PORT/" without its last slash.
std::optional<std::string> ListeningLine(std::string_view line);

struct ServerStart {
  std::string program;                 // krenot-class
  std::string db;                      // a file or postgresql://...
  std::string cpus;                    // taskset -c CPUS when not empty
  std::vector<std::string> extraArgs;  // after "serve --db DB --listen 127.0.0.1:0"
  std::string logFile;                 // the server's standard error goes there
};

class ServerProcess {
 public:
  ServerProcess() = default;
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess();
  // Starts the server and reads its stdout up to the listening line; false with why in error.
  bool Start(const ServerStart& start, std::string& error);
  // SIGTERM, then SIGKILL after a few seconds; waits for it.
  void Stop();
  pid_t pid() const { return pid_; }
  const std::string& url() const { return url_; }
  const std::string& key() const { return key_; }  // empty when the database had one already

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string url_;
  std::string key_;
  std::thread drain_;
};

// Resident memory (VmRSS) in kB of a process, and of all its descendants; the processor time
// (user + system) in seconds of each.
struct TreeUsage {
  long selfRssKb = 0;
  long childrenRssKb = 0;
  int children = 0;
  double selfCpuSeconds = 0;
  double childrenCpuSeconds = 0;  // of those alive now and those ended and waited for
};
TreeUsage UsageOf(pid_t pid);
