#pragma once

#include <libpq-fe.h>

#include <string>

#include "tests/support/temp_folder.h"

// A throwaway PostgreSQL cluster (tests/support/postgres-cluster.sh), started the first time a
// test asks for it and stopped when the test program ends.
struct PostgresCluster {
  std::string url;         // postgresql://krenot@127.0.0.1:PORT/krenot
  std::string skipReason;  // no PostgreSQL server here: why
  std::string error;       // it would not start: why
};

class PostgresClusterOwner {
 public:
  PostgresClusterOwner() {
    const ProcessRun run = RunProcess(Script() + " start " + ShellQuoted(folder_.path()));
    if (run.status == 77) {
      cluster_.skipReason = run.errors;
    } else if (run.status != 0) {
      cluster_.error = "postgres-cluster.sh start: " + run.output + run.errors;
    } else {
      cluster_.url = run.output.substr(0, run.output.find('\n'));
      started_ = true;
    }
  }
  ~PostgresClusterOwner() {
    if (started_) RunProcess(Script() + " stop " + ShellQuoted(folder_.path()));
  }
  const PostgresCluster& cluster() const { return cluster_; }

 private:
  static std::string Script() {
    return ShellQuoted(std::string(KRENOT_SOURCE_DIR) + "/tests/support/postgres-cluster.sh");
  }
  TempFolder folder_;
  PostgresCluster cluster_;
  bool started_ = false;
};

inline const PostgresCluster& SharedPostgresCluster() {
  static const PostgresClusterOwner owner;
  return owner.cluster();
}

// A new empty database of the cluster, its URL; empty with why in `error` when it fails.
inline std::string FreshPostgresDatabase(const PostgresCluster& cluster, std::string& error) {
  static int made = 0;
  const std::string name = "test_" + std::to_string(++made);
  PGconn* connection = PQconnectdb(cluster.url.c_str());
  PGresult* result = PQexec(connection, ("CREATE DATABASE " + name).c_str());
  const bool created = PQresultStatus(result) == PGRES_COMMAND_OK;
  if (!created) error = PQerrorMessage(connection);
  PQclear(result);
  PQfinish(connection);
  if (!created) return "";
  return cluster.url.substr(0, cluster.url.rfind('/') + 1) + name;
}
