/*
 * Runs numbered jobs in forked processes and gathers their text through one pipe each. The parent
 * loop starts workers until the limit is reached, waits in poll for output, and appends what
 * arrives to that worker's entry. End of file on a pipe marks the worker's end: it is then reaped,
 * its exit status becomes the failure line, and done is called in the parent. The freed slot is
 * filled on the next pass.
 */
#include "tools/debrief/class_workers.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// A worker not yet reaped: fd is the parent's read end of its pipe, and result grows as text
// arrives.
struct Running {
  pid_t pid = -1;
  int fd = -1;
  std::size_t job = 0;
  JobResult result;
};

// A write may take only part of the text or be interrupted by a signal, so it goes on from done
// until all is written.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The worker's whole life: the job, its text into the pipe, and out without running this
// process's exit handlers or flushing its buffers a second time.
[[noreturn]] void Work(int fd, std::size_t job,
                       const std::function<std::string(std::size_t)>& run) {
  int status = 0;
  try {
    // Status 1 means the pipe did not take the whole text, 70 that the job threw; Ending turns
    // either into the failure line.
    status = WriteAll(fd, run(job)) ? 0 : 1;
  } catch (...) {
    status = 70;
  }
  close(fd);
  _exit(status);
}

std::string Ending(int status) {
  if (WIFSIGNALED(status))
    return "its worker was stopped by signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return "its worker ended with status " + std::to_string(WEXITSTATUS(status));
  return "";
}

}  // namespace

void RunInWorkers(std::size_t count, int workers,
                  const std::function<std::string(std::size_t)>& job,
                  const std::function<void(std::size_t, JobResult&&)>& done) {
  std::vector<Running> running;
  std::size_t next = 0;
  // A limit below 1 counts as 1, otherwise no worker would start and the loop would never end.
  const std::size_t most = workers < 1 ? 1 : static_cast<std::size_t>(workers);
  while (next < count || !running.empty()) {
    while (running.size() < most && next < count) {
      const std::size_t j = next++;
      int fds[2];
      if (pipe(fds) != 0) {
        // A job that cannot start is still reported through done, with empty text, and the next
        // one is tried.
        done(j, {"", std::string("cannot start its worker: ") + std::strerror(errno)});
        continue;
      }
      // What this process has buffered must not be written again by the worker.
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        // The fork copies the read ends of the other workers' pipes too; they belong to the
        // parent's loop.
        for (const Running& r : running) close(r.fd);
        Work(fds[1], j, job);
      }
      // The parent must drop its copy of the write end, or read would never report end of file and
      // the worker's end would go unseen.
      close(fds[1]);
      if (pid < 0) {
        done(j, {"", std::string("cannot start its worker: ") + std::strerror(errno)});
        close(fds[0]);
        continue;
      }
      running.push_back({pid, fds[0], j, {}});
    }
    // When no start succeeded there is nothing to poll, and poll without descriptors or a timeout
    // would block for good.
    if (running.empty()) continue;
    std::vector<pollfd> polled;
    for (const Running& r : running) polled.push_back({r.fd, POLLIN, 0});
    if (poll(polled.data(), polled.size(), -1) < 0 && errno != EINTR) break;
    // Going backwards keeps polled[i] and running[i] in step: erasing entry i shifts only later
    // entries, which are already handled.
    for (std::size_t i = polled.size(); i-- > 0;) {
      if (polled[i].revents == 0) continue;
      Running& r = running[i];
      char buffer[65536];
      // One read for each ready pipe per pass, so a result of 150000 bytes takes at least three.
      // Zero bytes or an error other than an interruption falls through to the reaping below.
      const ssize_t n = read(r.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        r.result.text.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      close(r.fd);
      int status = 0;
      while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
      }
      r.result.failure = Ending(status);
      // r refers into running, so the job number and result are taken out before the erase.
      const std::size_t finished = r.job;
      JobResult result = std::move(r.result);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      done(finished, std::move(result));
    }
  }
}

int AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int cores = CPU_COUNT(&set);
  return cores < 1 ? 1 : cores;
}
