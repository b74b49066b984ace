/*
 * Runs a child program over three pipes, within a time, an output size and an optional cancel
 * descriptor. One poll loop feeds the input and collects output and errors side by side, since
 * writing all the input first could leave both processes blocked on full pipes. When both output
 * pipes have ended, the child is awaited until the deadline; when a limit is hit, its process
 * group is killed and the child reaped. Fd objects own the pipe ends, so an early return closes
 * them too.
 */
#include "tools/class/worker_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

constexpr std::size_t kKeptErrors = 4096;

// Owns one descriptor, with -1 for none. It cannot be copied, because two owners would close the
// same number twice, and by the second time it might be another thread's file.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Close() { Reset(-1); }
  void Reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

bool MakePipe(Fd& read, Fd& write) {
  int fds[2];
  // Close-on-exec is set as the pipe is made, which leaves no moment in which another thread's
  // child could inherit an end and hold the pipe open.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  read.Reset(fds[0]);
  write.Reset(fds[1]);
  return true;
}

void SetNonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// A write to a pipe whose reader has gone raises SIGPIPE at the thread that writes: the thread
// holds it back for the run and takes any that came, so the server never dies of a worker's end.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE that was pending before the run is not this run's to take, so it is remembered and
    // left alone at the end.
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe, &before_);
  }
  ~PipeSignalHeld() {
    if (raised_ && !wasPending_) {
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      const timespec none{0, 0};
      // The signal is taken while it is still blocked; restoring the mask first would deliver it.
      // The zero timeout makes this return at once when nothing is pending.
      while (sigtimedwait(&pipe, nullptr, &none) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
  void Raised() { raised_ = true; }

 private:
  sigset_t before_{};
  bool wasPending_ = false;
  bool raised_ = false;
};

// The monotonic clock keeps a change of the system time from shortening or stretching a worker's
// deadline.
std::int64_t NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

pid_t Spawn(const std::vector<std::string>& command, int in, int out, int err,
            std::string& problem) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The pipe ends themselves are close-on-exec, but the copies dup2 makes are not, so the child
  // keeps these three.
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  // Whatever another thread opened without O_CLOEXEC stays here too.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // Blocked and ignored signals would pass to the child through exec. It gets an empty mask and
  // the default action for these four instead.
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGHUP);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Group 0 means a new group whose id is the child's own pid, which is what lets RunWorker kill
  // the group through -pid.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns the error number rather than setting errno, hence the strerror of its
  // result below.
  const int failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    problem = "cannot start '" + command[0] + "': " + std::strerror(failed);
    return -1;
  }
  return pid;
}

// Reads what is there; false at the end of the file (or an error other than a wait).
bool Drain(int fd, std::string& into, std::size_t keep, bool tail) {
  // The descriptor must be non-blocking, since the loop ends on EAGAIN once the pipe is empty.
  // With tail set, only the last keep bytes stay: of 5000 bytes with keep at 4096 the first 904
  // go. Without it, reading stops as soon as the text passes keep, and the caller recognises that
  // by the size.
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      if (tail && into.size() > keep) into.erase(0, into.size() - keep);
      if (!tail && into.size() > keep) return true;
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

}  // namespace

WorkerRun RunWorker(const std::vector<std::string>& command, std::string_view input,
                    const WorkerLimits& limits, int cancelFd) {
  WorkerRun run;
  if (command.empty()) {
    run.problem = "no program to run";
    return run;
  }
  Fd inRead, inWrite, outRead, outWrite, errRead, errWrite;
  if (!MakePipe(inRead, inWrite) || !MakePipe(outRead, outWrite) || !MakePipe(errRead, errWrite)) {
    run.problem = std::string("cannot make a pipe: ") + std::strerror(errno);
    return run;
  }
  const pid_t pid = Spawn(command, inRead.get(), outWrite.get(), errWrite.get(), run.problem);
  // The child's ends must be closed here. While this process held a writing end of the output or
  // error pipe, no end of file would ever arrive on the reading end.
  inRead.Close();
  outWrite.Close();
  errWrite.Close();
  if (pid < 0) return run;

  PipeSignalHeld held;
  SetNonBlocking(inWrite.get());
  SetNonBlocking(outRead.get());
  SetNonBlocking(errRead.get());
  std::size_t written = 0;
  // With nothing to send, closing at once gives the child its end of file.
  if (input.empty()) inWrite.Close();
  const std::int64_t deadline = NowMs() + limits.time.count();
  bool outOpen = true;
  bool errOpen = true;
  // Here kExited means that nothing has called for a kill; both loops below go on only while it
  // holds.
  WorkerRun::Ending killedFor = WorkerRun::Ending::kExited;
  while (outOpen || errOpen) {
    pollfd fds[4];
    nfds_t count = 0;
    const auto watch = [&](int fd, short events) {
      // The set is rebuilt on each pass, so closed pipes, and a cancelFd of -1, drop out of it.
      if (fd >= 0) fds[count++] = {fd, events, 0};
    };
    watch(outOpen ? outRead.get() : -1, POLLIN);
    watch(errOpen ? errRead.get() : -1, POLLIN);
    watch(inWrite.get(), POLLOUT);
    watch(cancelFd, POLLIN);
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) {
      killedFor = WorkerRun::Ending::kTimedOut;
      break;
    }
    // Waits a second at most, which also keeps a long time limit within the range of int. An
    // interrupted or empty wait goes round again and works out the time left anew.
    const int ready = poll(fds, count, static_cast<int>(left > 1000 ? 1000 : left));
    if (ready < 0 && errno != EINTR) {
      run.problem = std::string("waiting for the worker failed: ") + std::strerror(errno);
      killedFor = WorkerRun::Ending::kNotStarted;
      break;
    }
    if (ready <= 0) continue;
    for (nfds_t i = 0; i < count; ++i) {
      // Any event counts, not only those asked for: poll reports a hang-up or an error unasked,
      // and the read or write that follows then finds the end.
      if (fds[i].revents == 0) continue;
      const int fd = fds[i].fd;
      if (fd == cancelFd) {
        killedFor = WorkerRun::Ending::kCancelled;
      } else if (fd == inWrite.get()) {
        const ssize_t n = write(fd, input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        if (n < 0 && errno == EPIPE) held.Raised();
        // A worker that stops reading early has its reasons; its output tells.
        if ((n < 0 && errno != EINTR && errno != EAGAIN) || written == input.size())
          inWrite.Close();
      } else if (fd == outRead.get()) {
        outOpen = Drain(fd, run.output, limits.output, false);
        if (run.output.size() > limits.output) killedFor = WorkerRun::Ending::kTooMuch;
      } else if (fd == errRead.get()) {
        errOpen = Drain(fd, run.errors, kKeptErrors, true);
      }
    }
    if (killedFor != WorkerRun::Ending::kExited) break;
  }
  // A child that is still reading its input gets end of file here, before the wait for its exit.
  inWrite.Close();
  outRead.Close();
  errRead.Close();
  int status = 0;
  // A worker that closed its output may still run: it has what is left of its time.
  while (killedFor == WorkerRun::Ending::kExited) {
    // Asked without blocking, every 5 ms, so that the deadline still applies to a child that has
    // closed its output but not ended.
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid || (ended < 0 && errno != EINTR)) break;
    if (NowMs() >= deadline) {
      killedFor = WorkerRun::Ending::kTimedOut;
      break;
    }
    const timespec pause{0, 5'000'000};
    nanosleep(&pause, nullptr);
  }
  if (killedFor != WorkerRun::Ending::kExited) {
    // The child has not been reaped on this path, so its pid cannot have been reused. The blocking
    // wait afterwards collects it and leaves no zombie.
    kill(-pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (killedFor != WorkerRun::Ending::kExited) {
    run.ending = killedFor;
    // The last read may have gone past the limit, so the surplus is cut off.
    if (killedFor == WorkerRun::Ending::kTooMuch) run.output.resize(limits.output);
    return run;
  }
  if (WIFEXITED(status)) {
    run.ending = WorkerRun::Ending::kExited;
    run.status = WEXITSTATUS(status);
  } else {
    run.ending = WorkerRun::Ending::kSignalled;
    run.status = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return run;
}

std::string WorkerFailure(const WorkerRun& run) {
  std::string said = run.errors;
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  // Only the last line is kept: "loading\nno data\n" becomes "no data".
  if (const std::size_t line = said.rfind('\n'); line != std::string::npos) said.erase(0, line + 1);
  const std::string because = said.empty() ? "" : ": " + said;
  switch (run.ending) {
    case WorkerRun::Ending::kExited:
      if (run.status == 0) return {};
      return "the worker exited with status " + std::to_string(run.status) + because;
    case WorkerRun::Ending::kSignalled:
      return "the worker was killed by signal " + std::to_string(run.status) + because;
    case WorkerRun::Ending::kTimedOut:
      return "the worker ran past its time limit and was stopped";
    case WorkerRun::Ending::kTooMuch:
      return "the worker's output passed its limit and it was stopped";
    case WorkerRun::Ending::kCancelled:
      return "the worker was stopped: the server is shutting down";
    case WorkerRun::Ending::kNotStarted:
      break;
  }
  return run.problem.empty() ? "the worker did not start" : run.problem;
}
