/*
 * Chooses the class database's backend from how the given string begins, and builds the default
 * file path from the environment.
 */
#include "tools/class/store_open.h"

#include <cstdlib>
#include <filesystem>

#include "tools/class/postgres_store.h"
#include "tools/class/sqlite_store.h"

std::unique_ptr<ClassStore> OpenStore(const std::string& spec, std::string& error) {
  if (spec.starts_with("postgresql://") || spec.starts_with("postgres://"))
    return OpenPostgresStore(spec, error);
  const std::filesystem::path folder = std::filesystem::path(spec).parent_path();
  std::error_code made;
  // A bare name such as class.sqlite has no parent path, so there is no folder to make.
  if (!folder.empty()) std::filesystem::create_directories(folder, made);
  if (made) {
    error = "база данных: нельзя создать папку " + folder.string() + ": " + made.message();
    return nullptr;
  }
  return OpenSqliteStore(spec, error);
}

std::string DefaultDatabasePath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A variable that is set but empty counts as unset.
  if (data != nullptr && *data != '\0') return std::string(data) + "/krenot/class.sqlite";
  const char* home = std::getenv("HOME");
  // Without HOME the path starts at the working directory.
  return std::string(home != nullptr ? home : ".") + "/.local/share/krenot/class.sqlite";
}
