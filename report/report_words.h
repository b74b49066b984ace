#pragma once

#include "report/enterprise_state.h"
#include "world/one_based.h"

// The words of the report's answers and truths, blanks and all, numbered as the answers are.
// The report's choosers, menus and tables show them, and the debrief page quotes them from here,
// so the page names what the trainee saw.

// The exceedance chooser: kAnswerExceeded, kAnswerNormal.
inline constexpr OneBased<const char*, 2> kExceedanceWords = {{{"ПРЕВ", "НОРМ"}}};

// Item 1's table: a point's class plus one, from normal to above two MPC.
inline constexpr OneBased<const char*, 3> kNightClassNames = {
    {{"НОРМА", "НЕ ВЫШЕ 2 ПДК", "ВЫШЕ 2 ПДК"}}};

// Item 2: the whole city normal, then squares A..F.
inline constexpr OneBased<const char*, 7> kWorstSquareLabels = {
    {{"НОРМА ", "КВАД.A", "КВАД.B", "КВАД.C", "КВАД.D", "КВАД.E", "КВАД.F"}}};

// Item 3: ingredients 1..5.
inline constexpr OneBased<const char*, 5> kIngredientLabels = {
    {{"  СЕРА", "  АЗОТ", "УГЛЕР.", "  ПЫЛЬ", "АММИАК"}}};

// Item 4's menu: no enterprise exceeded, the list of exceedances, the accident states.
inline constexpr OneBased<const char*, 3> kEnterprisesAnswers = {
    {{"КАЖДОЕ ПРЕДПРИЯТИЕ НЕ ПРЕВЫШАЛО ПДВ", "ПРЕВЫШЕНИЕ ПДВ БЫЛО, НО НЕ БЫЛО АВАРИЙ",
      "НА ПРЕДПРИЯТИЯХ БЫЛИ АВАРИИ"}}};
// The truth beside item 4's exceedance list.
const char* EnterpriseClassWord(EnterpriseClass c);
// The accident states in the order the chooser offers them, kNoAccidentState first.
inline constexpr OneBased<const char*, kAccidentStateCount> kAccidentStateLabels = {
    {{" НЕТ ", " ВЗН ", " ПРД ", "УСТР "}}};

// Item 5's menu: the class of points that will prevail, 1..3 (a point's class plus one).
inline constexpr OneBased<const char*, 3> kPrevailingClassAnswers = {
    {{" НОРМА", "ОТ НОРМЫ ДО ДВУХ ПДК", "СВЫШЕ ДВУХ ПДК"}}};
