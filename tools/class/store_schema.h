#pragma once

#include <vector>

// The class server's schema, in SQLite's words and in PostgreSQL's: the same tables and
// columns, the ids 64-bit in both.

inline constexpr int kSchemaVersion = 1;

// Statements separated by semicolons, each CREATE ... IF NOT EXISTS.
extern const char* const kSqliteSchema;
extern const char* const kPostgresSchema;

// The tables in an order in which each row's references come before it, as a copy needs them.
struct StoreColumn {
  const char* name;
  bool integer;  // else text
};
struct StoreTable {
  const char* name;
  std::vector<StoreColumn> columns;
  const char* orderBy;
};
const std::vector<StoreTable>& StoreTables();
