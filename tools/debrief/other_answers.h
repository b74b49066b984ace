#pragma once

#include "report/grades.h"
#include "report/report_record.h"

// A day's report scored again with answers other than the trainee's, against the same truth:
// the grade of the answers a trainee gives by pressing Enter at every question, as a yardstick
// of what the day asked. The world must be the reported day's, as the game's watcher finds it
// when the report is scored; it is put back as it was found, the generator too, so the game
// plays on unchanged.

struct ReportAnswers {
  SquareAnswers night;          // item 1: each square ПРЕВ or НОРМ
  int worstSquare = 1;          // item 2: 1 "НОРМА", 2..7 squares A..F
  int ingredient = 1;           // item 3
  int enterprises = 1;          // item 4's menu
  EnterpriseAnswers perSource;  // item 4's list or accident states, as its menu answer asks
  int present = 1;              // item 5, with the emissions as they run
  int passport = 1;             // and with passport emissions
};

// Every chooser and menu opens on its first option: ПРЕВ for each square at night, "НОРМА",
// the first ingredient, "КАЖДОЕ ПРЕДПРИЯТИЕ НЕ ПРЕВЫШАЛО ПДВ", and "НОРМА" twice for tomorrow.
ReportAnswers DefaultAnswers();
// The answers the report holds.
ReportAnswers AnswersOf(const ReportWork& work);

// The day's grade, in percent, that the answers would have scored on the reported day. A city
// called normal in item 2 has item 3's square drawn as the game draws it, from the generator as
// that day's report found it.
Real GradeOfAnswers(const ReportAnswers& answers, const DayReport& report);
