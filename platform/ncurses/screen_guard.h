#pragma once

#include <functional>
#include <string>

// The emergency way out. A signal handler may only write(2) and tcsetattr, so the bytes that
// give the terminal back are worked out beforehand; the signal is then raised again with its
// default action, and the process ends with the status the signal gives (128 + n).

// Reads the tty modes of fd and catches SIGINT, SIGTERM, SIGHUP, SIGQUIT (unless they were
// ignored when the program started) and the crash signals SIGSEGV, SIGABRT, SIGBUS, SIGFPE.
// Called before newterm, so that ncurses keeps its own handlers only for Ctrl-Z and resizes.
void InstallScreenGuard(int fd);

// From now on a signal writes restoreSequence to the terminal and puts its modes back.
void ArmScreenGuard(const std::string& restoreSequence);

// The terminal has been given back the ordinary way.
void DisarmScreenGuard();

// From now on a signal first appends lineFor(signal) to the file fd (a recording's last line,
// saying how it ended), worked out now for each signal caught. The writer of fd holds the signals
// back while it writes, so the line comes after whole lines.
void NoteSignalsIn(int fd, const std::function<std::string(int)>& lineFor);

// The file's last line is written the ordinary way, or the file is closed.
void StopNotingSignals();

// From now on a signal asked for (SIGINT, SIGTERM, SIGHUP, SIGQUIT; not a crash, after which
// nothing is to be trusted) writes line and a newline to standard error once the terminal is
// given back. Worked out now; a later call replaces it, an empty line says nothing.
void SayOnSignal(const std::string& line);
