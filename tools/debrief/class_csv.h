#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/debrief/class_scenarios.h"

// The class's grades for a spreadsheet: one row per trainee and reported day with the scenario,
// each item's points, the day's grade and the grade of the default answers. UTF-8 with a
// byte-order mark, so that a spreadsheet reads the Cyrillic as it is; fields separated by ';'
// and numbers with a decimal comma, as a Russian spreadsheet takes them; rows end in CR LF and a
// field that holds ';', '"' or a line break is quoted.

inline constexpr std::string_view kClassCsvName = "class.csv";
// How the file begins: the byte-order mark and the first column's heading.
inline constexpr std::string_view kClassCsvStart = "\xEF\xBB\xBFСтажёр;";

// A field quoted when it holds one of specials, its quotes doubled.
std::string CsvField(const std::string& text, std::string_view specials = ";\"\r\n");
// A number with two decimals and a decimal comma.
std::string CsvNumber(Real value);

std::string ClassCsv(const std::vector<ClassTrainee>& trainees,
                     const std::vector<Scenario>& scenarios);
