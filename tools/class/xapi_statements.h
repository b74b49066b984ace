#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/class/lesson_results.h"

// A lesson's results as xAPI 1.0.3 statements, for a learning-record store: per trainee, one
// "answered" statement for each report item of each filed day, one "completed" for each filed
// day with its scaled grade, and for an exercise one statement per expectation ("passed" once
// met, "failed" only when the game has ended, so that neither changes afterwards). The actor is
// an account of this server (homePage = serverAddress, name "trainee-ID"); the context names
// the lesson as grouping and a registration per trainee. Every id is a name-based UUID of the
// server, lesson, trainee, day and item: a resend carries the same statements under the same
// ids, which a store takes once. Trainees without a replay give none.
nlohmann::json XapiStatements(const LessonResults& lesson);

// A name-based (version 5, SHA-1) UUID of the name within this program's own namespace,
// lower-case "xxxxxxxx-xxxx-5xxx-yxxx-xxxxxxxxxxxx".
std::string NameUuid(std::string_view name);
