#pragma once

#include "tools/class/lesson_results.h"

// A small exercise lesson: a trainee with two filed days, both expectations judged at the end;
// one whose name would be a formula, with no day filed; one not replayed yet.
inline LessonResults SampleLesson() {
  LessonResults lesson;
  lesson.id = 7;
  lesson.title = "Группа 3, утро";
  lesson.code = "K7Q2";
  lesson.server = "класс-1";
  lesson.serverAddress = "https://class.example:8443/";
  lesson.exerciseName = "fire";
  lesson.exerciseTitle = "Пожар на заводе";

  TraineeResults anna;
  anna.id = 41;
  anna.name = "Анна \"Ш\"; Петрова";
  anna.replayed = true;
  anna.statementTime = 1714557600;  // 2024-05-01T10:00:00Z
  anna.status.ended = true;
  DayStatus first{1, 60, 60, 100, {}};
  first.items = {{1, "Что выброшено?", "диоксид серы", 12, 12}, {2, "Откуда?", "завод 7", 4.5, 9}};
  DayStatus second{2, 80, 70, 100, {{1, "Что выброшено?", "-сажа", 0, 12}}};
  anna.status.days = {first, second};
  anna.status.expectations = {{"анализ на заводе 7 к 13:00", true, ""},
                              {"предупреждение к 15:00", false, "не было предупреждения"}};

  TraineeResults formula;
  formula.id = 42;
  formula.name = "=HYPERLINK(\"x\")";
  formula.replayed = true;
  formula.statementTime = 1714557600;
  formula.status.expectations = {{"анализ на заводе 7 к 13:00", false, ""}};

  TraineeResults waiting;
  waiting.id = 43;
  waiting.name = "@Борис";

  lesson.trainees = {anna, formula, waiting};
  return lesson;
}
