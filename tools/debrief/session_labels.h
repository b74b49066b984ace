#pragma once

#include <string>

#include "report/enterprise_state.h"
#include "tools/debrief/day_truth.h"

// The report's answers and truths, and the trainee's actions, in the words the game's screens
// use (from the report's and the main menu's own tables), without their padding blanks.

// Exceedance chooser: 1 "ПРЕВ", 2 "НОРМ".
std::string ExceedanceLabel(int answer);
// Item 1's table: a point's class plus one.
std::string NightClassLabel(int pointClassPlusOne);
// Item 2: 1 "НОРМА", 2..7 "КВАД.A".."КВАД.F".
std::string WorstSquareLabel(int answer);
// Item 3: the ingredient chooser's labels, 1..5.
std::string IngredientLabel(int ingredient);
// Item 4's three menu answers.
std::string EnterprisesAnswerLabel(int answer);
// Item 5: 1 normal, 2 up to two MPC, 3 above.
std::string ForecastClassLabel(int prevailing);
// Item 4's truth: "НОРМ", "ПРЕВ", "АВАР".
std::string EnterpriseClassLabel(EnterpriseClass c);
// The four accident states.
std::string AccidentStateLabel(int state);
// When a map's moment is and which emissions it takes.
std::string MomentLabel(const ReportMoment& moment);

// The name of main-menu item 1..9 as the bar shows it.
std::string ActionName(int item);
