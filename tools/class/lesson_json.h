#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tools/class/class_store.h"
#include "tools/class/lesson_recording.h"

// A lesson as the pages see it, and as the instructor asks for one.

// What a trainee's page learns: the scenario whole (an uploaded exercise is not on the site),
// no instructor's detail.
nlohmann::json LessonPublicJson(const LessonRow& lesson, bool closed);
// The instructor's view: the public one with the server, the creation time and the join link.
nlohmann::json LessonJson(const LessonRow& lesson, bool closed);

RecordingScenario ScenarioOf(const LessonRow& lesson);
// The exercise's title, or empty for a seed lesson.
std::string ExerciseTitleOf(const LessonRow& lesson);

// A new lesson as the instructor's request describes it.
struct LessonDraft {
  NewLesson row;
  std::string title;
};
// Reads {"title", "seed" | "exercise" | "exerciseText", "closesAt"} into draft; the refusal in
// Russian, or empty. The shipped exercises are read from exercisesFolder.
std::string ReadLessonDraft(const nlohmann::json& body, const std::string& exercisesFolder,
                            LessonDraft& draft);
