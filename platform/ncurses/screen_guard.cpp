/*
 * Keeps in static storage what a signal handler needs to give the terminal back and say how the
 * program ended. Ordinary code fills the buffers first and sets a flag or index last; OnSignal
 * only reads them, clears flags and writes. It appends the note to the file, restores the
 * terminal, then speaks on standard error and raises the signal again. InstallScreenGuard has to
 * run before ArmScreenGuard, since it supplies the descriptor the restoring bytes go to.
 */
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

// Those asked for (unless ignored at the start) and those of a crash.
constexpr int kAsked[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashes[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
constexpr int kMaxSignal = 32;
constexpr std::size_t kMaxNote = 64;
struct Note {
  char text[kMaxNote];
  std::size_t length = 0;
};
Note notes[kMaxSignal];
int noteFd = -1;
volatile std::sig_atomic_t noting = 0;

// Two lines to say, so that one is rewritten while a signal may read the other.
constexpr std::size_t kMaxSaying = 8192;
struct Saying {
  char text[kMaxSaying];
  std::size_t length = 0;
};
Saying sayings[2];
volatile std::sig_atomic_t saying = 0;
// Said once, though a second signal comes while the first is handled.
volatile std::sig_atomic_t said = 0;

bool Asked(int signal) {
  for (const int asked : kAsked)
    if (signal == asked) return true;
  return false;
}

void WriteAll(int fd, const char* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = write(fd, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

void WriteNote(int signal) {
  if (!noting) return;
  // Cleared before the write, so a second signal that interrupts this one does not append another
  // note.
  noting = 0;
  if (signal > 0 && signal < kMaxSignal) WriteAll(noteFd, notes[signal].text, notes[signal].length);
}

void EmergencyRestore() {
  if (!armed) return;
  armed = 0;
  WriteAll(terminalFd, sequence, sequenceLength);
  // TCSADRAIN lets the restoring bytes go out before the modes change.
  if (haveShellModes) tcsetattr(terminalFd, TCSADRAIN, &shellModes);
}

void OnSignal(int signal) {
  const int savedErrno = errno;
  WriteNote(signal);
  EmergencyRestore();
  if (Asked(signal) && !said) {
    said = 1;
    WriteAll(STDERR_FILENO, sayings[saying].text, sayings[saying].length);
  }
  // SA_RESETHAND has put the default action back; the raised signal waits until we return.
  raise(signal);
  errno = savedErrno;
}

void Catch(int signal, bool unlessIgnored) {
  struct sigaction action {};
  // A signal ignored at the start stays ignored, as SIGHUP is under nohup.
  if (unlessIgnored && sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
    return;
  action = {};
  action.sa_handler = OnSignal;
  // With an empty mask a different signal can interrupt the handler, which is why each flag is
  // cleared before its work begins.
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallScreenGuard(int fd) {
  terminalFd = fd;
  haveShellModes = tcgetattr(fd, &shellModes) == 0;
  for (const int signal : kAsked) Catch(signal, true);
  for (const int signal : kCrashes) Catch(signal, false);
}

void ArmScreenGuard(const std::string& restoreSequence) {
  // Off while the bytes are copied, so a signal in between cannot send a half-written sequence.
  armed = 0;
  sequenceLength = restoreSequence.size() < kMaxSequence ? restoreSequence.size() : kMaxSequence;
  std::memcpy(sequence, restoreSequence.data(), sequenceLength);
  armed = 1;
}

void DisarmScreenGuard() {
  armed = 0;
}

void NoteSignalsIn(int fd, const std::function<std::string(int)>& lineFor) {
  noting = 0;
  const auto workOut = [&](int signal) {
    const std::string line = lineFor(signal);
    Note& note = notes[signal];
    // A line that does not fit is dropped whole, not cut: 63 bytes are kept, 64 give length 0.
    note.length = line.size() < kMaxNote ? line.size() : 0;
    std::memcpy(note.text, line.data(), note.length);
  };
  for (const int signal : kAsked) workOut(signal);
  for (const int signal : kCrashes) workOut(signal);
  noteFd = fd;
  noting = 1;
}

void StopNotingSignals() {
  noting = 0;
}

void SayOnSignal(const std::string& line) {
  // Fills the slot not in use: while saying is 0, slot 1 is written and a signal still reads slot
  // 0, until the last assignment switches them.
  const int next = 1 - saying;
  Saying& to = sayings[next];
  // The newline counts too, so 8191 characters just fit.
  to.length = line.empty() || line.size() + 1 > kMaxSaying ? 0 : line.size() + 1;
  if (to.length > 0) {
    std::memcpy(to.text, line.data(), line.size());
    to.text[line.size()] = '\n';
  }
  saying = next;
}
