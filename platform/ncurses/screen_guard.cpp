#include "platform/ncurses/screen_guard.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

constexpr std::size_t kMaxSequence = 512;
char sequence[kMaxSequence];
std::size_t sequenceLength = 0;
int terminalFd = -1;
termios shellModes{};
bool haveShellModes = false;
volatile std::sig_atomic_t armed = 0;

void EmergencyRestore() {
  if (!armed) return;
  armed = 0;
  std::size_t done = 0;
  while (done < sequenceLength) {
    const ssize_t n = write(terminalFd, sequence + done, sequenceLength - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (haveShellModes) tcsetattr(terminalFd, TCSADRAIN, &shellModes);
}

void OnSignal(int signal) {
  const int savedErrno = errno;
  EmergencyRestore();
  // SA_RESETHAND has put the default action back; the raised signal waits until we return.
  raise(signal);
  errno = savedErrno;
}

void Catch(int signal, bool unlessIgnored) {
  struct sigaction action {};
  if (unlessIgnored && sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
    return;
  action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallScreenGuard(int fd) {
  terminalFd = fd;
  haveShellModes = tcgetattr(fd, &shellModes) == 0;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) Catch(signal, true);
  for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) Catch(signal, false);
}

void ArmScreenGuard(const std::string& restoreSequence) {
  armed = 0;
  sequenceLength = restoreSequence.size() < kMaxSequence ? restoreSequence.size() : kMaxSequence;
  std::memcpy(sequence, restoreSequence.data(), sequenceLength);
  armed = 1;
}

void DisarmScreenGuard() {
  armed = 0;
}
