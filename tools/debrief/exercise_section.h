#pragma once

#include <string>

#include "exercise/exercise.h"
#include "frame/expectation_watcher.h"
#include "tools/debrief/session_debrief.h"

// An exercise on the debrief page: its title and briefing, and each expectation with its
// deadline, its points and how it went. The plain-text pieces are unescaped.

// The expectation's goal as its file states it, or one made from its kind when it states none:
// "Анализ выбросов предприятия 7".
std::string ExpectationText(const ExerciseExpectation& e);
// Its deadline: "1 июня 13:00", or "справка за 2 июня" for a report item.
std::string DeadlineText(const ExerciseExpectation& e);
// The exercise's name for headings: «title», or a word for one without a title.
std::string ExerciseName(const Exercise& exercise);
// The points a trainee earned of all the expectation points: "15 из 25".
std::string ExercisePointsText(const SessionDebrief& session);

// The section of a session's exercise, with ids that begin with prefix; empty without one.
std::string ExerciseSection(const SessionDebrief& session, const std::string& prefix);
