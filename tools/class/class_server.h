#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ClassStore;

// The class server: the site, the trainees' joining and keys, the instructor's pages and
// actions, over one store. Requests are served by a pool of threads; every trainee's game is
// replayed in worker processes (the program's own worker-status), never trusted from a page.
struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0 takes a free one
  std::string site;
  // The shipped exercises a lesson may name.
  std::string exercises;
  std::string tlsCert;
  std::string tlsKey;
  // The name lessons made here carry; other servers on the same database see it. The machine's
  // host name unless given, so that a server started again on another port keeps its lessons.
  std::string serverName;
  // The program whose worker-status, worker-page and worker-class run the replays.
  std::string program;
  int workers = 1;   // replays at a time
  int threads = 64;  // requests at a time (each connection holds one while it is kept alive)
  // For the learning-record store: a CA file to verify it with besides the system's, and (tests
  // only) whether a plain http address is taken.
  std::string lrsCaFile;
  bool lrsAllowHttp = false;
};

class ClassServer {
 public:
  ClassServer(ClassStore& store, ServerOptions options);
  ~ClassServer();
  ClassServer(const ClassServer&) = delete;
  ClassServer& operator=(const ClassServer&) = delete;

  // Binds the address; false with error saying why.
  bool Bind(std::string& error);
  // The port bound (the free one taken for port 0).
  int Port() const;
  // Serves until Stop; replays run meanwhile.
  void Run();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
