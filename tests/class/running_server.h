#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

// A real krenot-class serve on a free port of 127.0.0.1, its first lines read: the instructor's
// key (printed on the first start of a database only) and the port.
class RunningServer {
 public:
  RunningServer(const std::string& db, const std::string& site,
                const std::vector<std::string>& extra = {}) {
    // Under setpriv the server dies with the test, whatever ends it: an orphan would hold the
    // test runner's output open.
    std::vector<std::string> words = {"/usr/bin/setpriv",
                                      "--pdeathsig",
                                      "KILL",
                                      KRENOT_CLASS_PROGRAM,
                                      "serve",
                                      "--db",
                                      db,
                                      "--listen",
                                      "127.0.0.1:0",
                                      "--site",
                                      site};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    output_ = fdopen(out[0], "r");
    char line[512];
    while (pid_ > 0 && output_ != nullptr && std::fgets(line, sizeof line, output_) != nullptr) {
      const std::string text = line;
      lines_ += text;
      const std::string keyMark = "instructor key: ";
      if (const auto at = text.find(keyMark); at != std::string::npos)
        key_ = text.substr(at + keyMark.size(), 32);
      const std::string portMark = "listening on http";
      if (text.find(portMark) != std::string::npos) {
        port_ = std::stoi(text.substr(text.rfind(':') + 1));
        break;
      }
    }
  }
  ~RunningServer() { Stop(SIGTERM); }
  RunningServer(const RunningServer&) = delete;
  RunningServer& operator=(const RunningServer&) = delete;

  // Ends the server with the signal and waits for it; its exit status, or -signal.
  int Stop(int signal) {
    if (pid_ <= 0) return status_;
    kill(pid_, signal);
    // A server that does not stop in ten seconds is a fault the status shows: killed.
    int raw = 0;
    for (int waited = 0; waitpid(pid_, &raw, WNOHANG) == 0; ++waited) {
      if (waited == 1000) kill(pid_, SIGKILL);
      usleep(10000);
    }
    pid_ = -1;
    if (output_ != nullptr) std::fclose(output_);
    output_ = nullptr;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    return status_;
  }

  int port() const { return port_; }
  // Empty after a start that found a key in the database.
  const std::string& key() const { return key_; }
  const std::string& lines() const { return lines_; }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  int port_ = 0;
  int status_ = 0;
  std::string key_;
  std::string lines_;
};
