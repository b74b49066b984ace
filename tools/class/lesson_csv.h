#pragma once

#include <string>

#include "tools/class/lesson_results.h"

// A lesson's results for a spreadsheet: one row per trainee and filed day (a trainee with none
// has one row with the name alone) with the day, its grade, the average, each item's points
// and, for an exercise, the expectations met "N из M". As krenot-debrief's class table: UTF-8
// with a byte-order mark, a Russian header row, ';' between fields, a decimal comma, CR LF;
// a field with ';', ',', '"' or a line break is quoted, its quotes doubled. A text cell that
// begins with = + - @ (or a tab or CR) gets a leading apostrophe, so that a spreadsheet never
// takes a trainee's name or answer for a formula.
std::string LessonCsv(const LessonResults& lesson);
