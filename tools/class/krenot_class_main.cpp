// krenot-class serve [--db FILE|URL] [--listen HOST:PORT] [--site DIR] [--tls-cert FILE --tls-key
// FILE] ...; krenot-class reset-key [--db ...]; krenot-class backup [--db ...] FILE
// The class server: trainees play the browser build and their keys come here; the instructor
// watches the lesson live and debriefs it.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/key_script.h"
#include "platform/message_text.h"
#include "program/command_line.h"
#include "program/session_setup.h"
#include "tools/class/class_server.h"
#include "tools/class/class_store.h"
#include "tools/class/secret_tokens.h"
#include "tools/class/store_open.h"
#include "tools/class/worker_commands.h"
#include "tools/debrief/class_workers.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgram = "krenot-class";

constexpr const char* kUsage =
    "usage: krenot-class serve [--db FILE|postgresql://...] [--listen HOST:PORT] [--site DIR]\n"
    "                          [--tls-cert FILE --tls-key FILE] [--server-name NAME]\n"
    "                          [--workers N] [--threads N] [--exercises DIR]\n"
    "                          [--lrs-ca-file FILE]\n"
    "       krenot-class reset-key [--db FILE|postgresql://...]\n"
    "       krenot-class backup [--db FILE|postgresql://...] FILE\n"
    "       krenot-class --help | --version\n"
    "serve runs the class server: trainees open its address in a browser, join a lesson with\n"
    "its code and play; the instructor's page is /instructor. Everything is kept in one\n"
    "database: a SQLite file (by default $XDG_DATA_HOME/krenot/class.sqlite, else\n"
    "~/.local/share/krenot/class.sqlite; made on the first start) or a PostgreSQL database\n"
    "that several servers share (--db postgresql://USER@HOST/DB). It listens on\n"
    "127.0.0.1:8080 unless --listen says otherwise (0.0.0.0:PORT for a classroom network;\n"
    "then use --tls-cert and --tls-key, or a proxy with HTTPS, since the keys travel in every\n"
    "request). --site is the browser build's folder (by default the installed one),\n"
    "--exercises the folder of the exercises a lesson may name (by default the installed\n"
    "ones). --server-name names this server's lessons for the others on the same database\n"
    "(the host name unless given). --workers replays that many games at a time (one a core),\n"
    "--threads serves that many connections at a time (64). --lrs-ca-file adds a CA to\n"
    "verify the learning-record store with.\n"
    "The first start prints the instructor's key once; reset-key makes a new one (the old\n"
    "one stops working). backup writes the whole database, also of a running server, to FILE\n"
    "as a SQLite file, which it does not overwrite.\n";

// The link resolves to the running binary whatever the working folder or PATH. Beside looks for
// folders relative to it, and the server starts its replay workers from it; when the link cannot
// be read, the bare name is left to stand for the program.
std::string ProgramPath() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string("krenot-class") : self.string();
}

// The first of the folders beside the program that holds file.
std::string Beside(const std::vector<std::string>& relative, const std::string& file) {
  // Candidates are relative to the program's folder, not the working one: for
  // /usr/bin/krenot-class, "../share/krenot/site" becomes /usr/share/krenot/site.
  const fs::path folder = fs::path(ProgramPath()).parent_path();
  for (const std::string& candidate : relative) {
    const fs::path path = (folder / candidate).lexically_normal();
    std::error_code error;
    // With an empty file the question is whether the folder itself exists, which is how Serve
    // looks for the exercises. The error overload makes a folder that cannot be looked into count
    // as not found instead of throwing.
    if (fs::exists(path / file, error)) return path.string();
  }
  // With no match the first candidate is returned all the same, so that a caller's message can
  // name the place where the folder was expected.
  return (folder / relative.front()).lexically_normal().string();
}

// Opens the database given, or the default one. A null result has already been reported on stderr,
// so callers only return 1. On return shown is text for printing, no longer always an address that
// can be opened, which is why it is rewritten only after OpenStore has used it.
std::unique_ptr<ClassStore> Open(const std::optional<std::string>& db, std::string& shown) {
  shown = db ? *db : DefaultDatabasePath();
  std::string error;
  std::unique_ptr<ClassStore> store = OpenStore(shown, error);
  if (!store) std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
  // A PostgreSQL address may hold a password: it is not repeated.
  if (shown.rfind("postgres", 0) == 0) shown = "PostgreSQL";
  return store;
}

// Makes a key and stores only its SHA-256, so the returned string is the sole copy and the caller
// has to print it. An empty string means that the store failed.
std::string NewKey(ClassStore& store) {
  const std::string key = RandomHex(16);
  if (!store.SetInstructorKeyHash(Sha256Hex(key)).ok()) return "";
  return key;
}

// The words after the command, behind the program's name.
std::vector<const char*> CommandWords(int argc, char** argv) {
  // Drops argv[1], the command, so that the parser sees an ordinary command line: "krenot-class
  // backup --db a.sqlite b" becomes "krenot-class --db a.sqlite b".
  std::vector<const char*> words = {argv[0]};
  for (int k = 2; k < argc; ++k) words.push_back(argv[k]);
  return words;
}

// Splits at the last colon, since an IPv6 host has colons of its own: "[::1]:8080" gives host
// "::1" and port 8080. The options are touched only once the port has passed, so a refused text
// leaves the defaults in place.
bool ReadListen(const std::string& text, ServerOptions& options) {
  const std::size_t colon = text.rfind(':');
  // A missing colon and an empty host (":8080") are both refused; every interface has to be asked
  // for by address, as 0.0.0.0.
  if (colon == std::string::npos || colon == 0) return false;
  const std::optional<std::int64_t> port = ParseDigits(text.substr(colon + 1), 5);
  // Port 0 passes and asks for a free port, which Serve prints after binding.
  if (!port || *port > 65535) return false;
  options.host = text.substr(0, colon);
  // The brackets only keep the address apart from the port; Serve puts them back when it prints
  // the URL.
  if (options.host.size() > 2 && options.host.front() == '[' && options.host.back() == ']')
    options.host = options.host.substr(1, options.host.size() - 2);
  options.port = static_cast<int>(*port);
  return true;
}

// Runs the server until a stop signal. The order matters: the options and the site are checked
// before the database is opened, the key exists before anyone can connect, and the signals are
// blocked before the server is made. Returns 2 when there is no browser build, 1 when the database
// or the binding fails, 0 after a stop.
int Serve(int argc, char** argv) {
  CommandLine line(kProgram, kUsage);
  std::optional<std::string> db, listen, site, cert, key, name, workers, threads, exercises, ca;
  bool allowHttp = false;
  line.Value("--db", db, "--db takes a file or a postgresql:// address");
  line.Value("--listen", listen, "--listen takes HOST:PORT");
  line.Value("--site", site, "--site takes a folder");
  line.Value("--tls-cert", cert, "--tls-cert takes a file");
  line.Value("--tls-key", key, "--tls-key takes a file");
  line.Value("--server-name", name, "--server-name takes a name");
  line.Value("--workers", workers, "--workers takes a number");
  line.Value("--threads", threads, "--threads takes a number");
  line.Value("--exercises", exercises, "--exercises takes a folder");
  line.Value("--lrs-ca-file", ca, "--lrs-ca-file takes a file");
  // For the tests' fake learning-record store only.
  line.Flag("--lrs-allow-http", allowHttp);
  const std::vector<const char*> words = CommandWords(argc, argv);
  // A value from Parse means that the command ends here with that exit code; no value means carry
  // on.
  if (const std::optional<int> status = line.Parse(static_cast<int>(words.size()), words.data()))
    return *status;
  ServerOptions options;
  if (listen && !ReadListen(*listen, options))
    return line.UsageError("--listen takes HOST:PORT, not " + Quoted(*listen));
  // The two differ exactly when one of them was given without the other.
  if (cert.has_value() != key.has_value())
    return line.UsageError("--tls-cert and --tls-key go together");
  // Set before the loop below, which skips an option not given and so leaves this default, or the
  // 64 threads of ServerOptions.
  options.workers = AvailableCores();
  // Each tuple is an option's text, the field it fills and its largest value: "--workers 300" is
  // over 256 and refused, while "--threads 300" is taken.
  for (auto [text, into, most] : {std::tuple{&workers, &options.workers, 256},
                                  std::tuple{&threads, &options.threads, 4096}}) {
    if (!text->has_value()) continue;
    const std::optional<std::int64_t> n = ParseDigits(**text, 4);
    if (!n || *n < 1 || *n > most)
      return line.UsageError("--workers and --threads take a number from 1 to " +
                             std::to_string(most) + ", not " + Quoted(**text));
    *into = static_cast<int>(*n);
  }
  // The installed folder is tried first, then one in a source tree, for a program run from its
  // build folder. index.html is the file looked for, so an empty folder does not hide the second
  // candidate.
  options.site = site ? *site : Beside({"../share/krenot/site", "../build-web/site"}, "index.html");
  options.exercises =
      exercises ? *exercises : Beside({"../share/krenot/exercises", "../exercises"}, "");
  std::error_code error;
  // Checked before Open, so a start without a browser build neither makes a database file nor uses
  // up the one showing of the instructor's key.
  if (!fs::exists(fs::path(options.site) / "index.html", error)) {
    std::fprintf(stderr,
                 "%s: no browser build in %s (scripts/web.sh builds one; --site names it)\n",
                 kProgram, Quoted(options.site).c_str());
    return 2;
  }
  options.tlsCert = cert.value_or("");
  options.tlsKey = key.value_or("");
  options.serverName = name.value_or("");
  options.program = ProgramPath();
  options.lrsCaFile = ca.value_or("");
  options.lrsAllowHttp = allowHttp;

  std::string shown;
  const std::unique_ptr<ClassStore> store = Open(db, shown);
  if (!store) return 1;
  const StoreResult<std::optional<std::string>> stored = store->InstructorKeyHash();
  // A failed read must not pass for "no key yet": the branch below would then replace a key that
  // is in use.
  if (!stored.ok()) {
    std::fprintf(stderr, "%s: the database failed: %s\n", kProgram, stored.error.c_str());
    return 1;
  }
  // An empty optional means that no key was ever stored, as on a database's first start. Servers
  // started later on the same database find the hash and print nothing.
  if (!*stored) {
    const std::string made = NewKey(*store);
    if (made.empty()) {
      std::fprintf(stderr, "%s: cannot store the instructor's key\n", kProgram);
      return 1;
    }
    std::printf("%s: instructor key: %s (shown this once; reset-key makes a new one)\n", kProgram,
                made.c_str());
  }
  // The signals are taken by a thread of their own, so that every other thread runs on.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stopSignals, s);
  // Threads inherit the mask of the thread that makes them, so this has to come before the server
  // and its threads. A thread started earlier would leave these signals unblocked, and one
  // delivered there would end the process without Stop.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the browser has closed raises SIGPIPE, which by default kills the
  // process; ignored, it turns into a write error on that one connection.
  signal(SIGPIPE, SIG_IGN);

  ClassServer server(*store, options);
  std::string problem;
  // Binding comes before the address is printed, because Port knows the real number only then when
  // port 0 was asked for.
  if (!server.Bind(problem)) {
    std::fprintf(stderr, "%s: %s\n", kProgram, problem.c_str());
    return 1;
  }
  std::printf("%s: database %s\n", kProgram, shown.c_str());
  // A host with a colon is an IPv6 address and needs brackets in a URL. The bracketed string is a
  // temporary that lives until printf returns, so its c_str must not be moved out into a variable.
  std::printf("%s: listening on %s://%s:%d/\n", kProgram,
              options.tlsCert.empty() ? "http" : "https",
              options.host.find(':') == std::string::npos ? options.host.c_str()
                                                          : ("[" + options.host + "]").c_str(),
              server.Port());
  // Run blocks from here on, and stdout to a pipe or a log file is buffered: without the flush the
  // key and the address would stay unseen while the server runs.
  std::fflush(stdout);
  // sigwait takes a signal only while it is blocked, which the mask above ensures. Stop is then
  // called from an ordinary thread, not from a signal handler, where few calls are allowed. The
  // signal set is copied; server is a reference to the local in Serve.
  std::thread waiter([&server, stopSignals] {
    int taken = 0;
    sigwait(&stopSignals, &taken);
    server.Stop();
  });
  // Detached because it may still sit in sigwait when Run returns, and destroying a joinable
  // std::thread ends the program.
  waiter.detach();
  server.Run();
  return 0;
}

// Stores a new hash under the same setting name, which is what retires the old key. If storing
// fails nothing has changed, so the old key still works.
int ResetKey(int argc, char** argv) {
  CommandLine line(kProgram, kUsage);
  std::optional<std::string> db;
  line.Value("--db", db, "--db takes a file or a postgresql:// address");
  const std::vector<const char*> words = CommandWords(argc, argv);
  if (const std::optional<int> status = line.Parse(static_cast<int>(words.size()), words.data()))
    return *status;
  std::string shown;
  const std::unique_ptr<ClassStore> store = Open(db, shown);
  if (!store) return 1;
  const std::string made = NewKey(*store);
  if (made.empty()) {
    std::fprintf(stderr, "%s: cannot store the instructor's key\n", kProgram);
    return 1;
  }
  std::printf("%s: instructor key: %s (the old one no longer works)\n", kProgram, made.c_str());
  return 0;
}

// Copies the database through the store, so a SQLite file and a PostgreSQL database are handled
// alike and both give a SQLite file.
int Backup(int argc, char** argv) {
  CommandLine line(kProgram, kUsage);
  std::optional<std::string> db, file;
  line.Value("--db", db, "--db takes a file or a postgresql:// address");
  line.Script(file, false);
  const std::vector<const char*> words = CommandWords(argc, argv);
  if (const std::optional<int> status = line.Parse(static_cast<int>(words.size()), words.data()))
    return *status;
  if (!file) return line.UsageError("backup needs the FILE to write");
  std::error_code error;
  // ClassStore::Backup replaces a file at its path, so the promise not to overwrite is kept here,
  // before the database is even opened.
  if (fs::exists(*file, error)) {
    std::fprintf(stderr, "%s: %s exists: a backup never overwrites a file\n", kProgram,
                 Quoted(*file).c_str());
    return 1;
  }
  std::string shown;
  const std::unique_ptr<ClassStore> store = Open(db, shown);
  if (!store) return 1;
  const StoreResult<Done> copied = store->Backup(*file);
  if (!copied.ok()) {
    std::fprintf(stderr, "%s: backup to %s failed: %s\n", kProgram, Quoted(*file).c_str(),
                 copied.error.c_str());
    return 1;
  }
  std::printf("%s: the database is copied to %s\n", kProgram, file->c_str());
  return 0;
}

}  // namespace

// Picks the command by its first word. The worker commands are absent from the usage text because
// the server, not a person, runs them, using the path in ServerOptions::program.
int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "serve") return Serve(argc, argv);
  if (command == "reset-key") return ResetKey(argc, argv);
  if (command == "backup") return Backup(argc, argv);
  // The server's own workers: one replay each, in a process of its own.
  if (command == "worker-status") return WorkerStatusMain(std::cin, std::cout);
  if (command == "worker-page") return WorkerPageMain(std::cin, std::cout);
  // worker-class needs exactly two arguments; with any other number it falls through to the usage
  // handling below.
  if (command == "worker-class" && argc == 4) {
    return WorkerClassMain(argv[2], argv[3], std::cerr);
  }
  CommandLine line(kProgram, kUsage);
  // No command matched, so the whole line is parsed: this is where --help and --version are
  // answered.
  if (const std::optional<int> status = line.Parse(argc, argv)) return *status;
  return line.UsageError(command.empty() ? "a command is needed: serve, reset-key or backup"
                                         : "unknown command " + Quoted(command));
}
