#pragma once

#include <memory>
#include <string>

#include "tools/class/class_store.h"

// The store in a PostgreSQL database that several servers may share: a small pool of
// connections, every value sent as a parameter. Nothing when the database cannot be reached or
// given the schema, with why in `error`.
std::unique_ptr<ClassStore> OpenPostgresStore(const std::string& url, std::string& error);
