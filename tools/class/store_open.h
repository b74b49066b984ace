#pragma once

#include <memory>
#include <string>

#include "tools/class/class_store.h"

// The store a --db value names: "postgresql://..." or "postgres://..." a PostgreSQL database,
// anything else a SQLite file (its folder made when missing). Nothing, with why in `error`,
// when it cannot be opened.
std::unique_ptr<ClassStore> OpenStore(const std::string& spec, std::string& error);

// Where the database is by default: $XDG_DATA_HOME/krenot/class.sqlite, else
// $HOME/.local/share/krenot/class.sqlite.
std::string DefaultDatabasePath();
