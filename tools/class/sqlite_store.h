#pragma once

#include <memory>
#include <string>

#include "tools/class/class_store.h"

// The store in one SQLite file: one connection behind a lock, WAL (a commit survives a killed
// process, readers of other processes go on while it writes). Nothing when the file cannot be
// opened or given the schema, with why in `error`.
std::unique_ptr<ClassStore> OpenSqliteStore(const std::string& path, std::string& error);
