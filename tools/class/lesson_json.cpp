/*
 * Translates between lesson rows and the JSON of the pages. ReadLessonDraft checks a request and
 * fills a draft; LessonPublicJson and LessonJson write a stored lesson out, the second adding
 * fields to the first. Exercise files are checked by CheckLessonExercise both when a draft is read
 * and when a title is looked up.
 */
#include "tools/class/lesson_json.h"

#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "exercise/exercise_reader.h"
#include "program/site_exercises.h"

using nlohmann::json;

namespace {

json Nullable(const std::optional<std::int64_t>& value) {
  return value ? json(*value) : json(nullptr);
}

}  // namespace

// Finds the title by checking the exercise text once and remembering it under the whole text, so
// lessons with the same exercise share an entry. A text that does not pass gives an empty title,
// which is remembered too.
std::string ExerciseTitleOf(const LessonRow& lesson) {
  if (!lesson.scenario.exerciseText) return "";
  const std::string& text = *lesson.scenario.exerciseText;
  // Lessons are asked for again and again, their exercises never change.
  static std::mutex mutex;
  static std::map<std::string, std::string> titles;
  // Held through the check as well, so simultaneous requests for a new text check it once; the
  // title is returned as a copy, made under the lock.
  std::lock_guard lock(mutex);
  const auto found = titles.find(text);
  if (found != titles.end()) return found->second;
  const LessonExercise check = CheckLessonExercise(text);
  const std::string title = check.exercise ? check.exercise->title : "";
  // The limit bounds the memory: past 1000 texts a new title is worked out on each request.
  if (titles.size() < 1000) titles[text] = title;
  return title;
}

RecordingScenario ScenarioOf(const LessonRow& lesson) {
  RecordingScenario scenario;
  // A seed taken by ReadLessonDraft from a request is at most 999999999, which fits 32 bits.
  if (lesson.scenario.seed) scenario.seed = static_cast<std::int32_t>(*lesson.scenario.seed);
  scenario.exerciseText = lesson.scenario.exerciseText.value_or("");
  return scenario;
}

// The closed field comes from the argument; the row's own closed flag is not looked at here, so
// the caller has to settle it.
json LessonPublicJson(const LessonRow& lesson, bool closed) {
  return {
      {"id", lesson.id},
      {"title", lesson.title},
      {"code", lesson.code},
      // An exercise lesson plays the exercise's own seed, which the page must not pass again.
      {"seed", lesson.scenario.seed && !lesson.scenario.exerciseText ? json(*lesson.scenario.seed)
                                                                     : json(nullptr)},
      {"exercise",
       lesson.scenario.exerciseText ? json(*lesson.scenario.exerciseText) : json(nullptr)},
      {"exerciseTitle",
       lesson.scenario.exerciseText ? json(ExerciseTitleOf(lesson)) : json(nullptr)},
      {"closesAt", Nullable(lesson.closesAt)},
      {"closed", closed}};
}

json LessonJson(const LessonRow& lesson, bool closed) {
  json out = LessonPublicJson(lesson, closed);
  out["server"] = lesson.server;
  out["createdAt"] = lesson.createdAt;
  out["link"] = "/?join=" + lesson.code;
  out["exerciseName"] =
      lesson.scenario.exerciseName ? json(*lesson.scenario.exerciseName) : json(nullptr);
  return out;
}

// Returns an empty string when the draft is accepted, otherwise a message in Russian. The draft is
// filled along the way, so after a message it may be half set and must not be used.
std::string ReadLessonDraft(const json& body, const std::string& exercisesFolder,
                            LessonDraft& draft) {
  if (body.contains("title") && !body["title"].is_string()) return "название должно быть текстом";
  draft.title = body.value("title", "");
  // A null counts as not given: a seed of 5 with a null exercise is one scenario, while a seed
  // with an exercise name is two and refused.
  const int kinds = (body.contains("seed") && !body["seed"].is_null() ? 1 : 0) +
                    (body.contains("exercise") && !body["exercise"].is_null() ? 1 : 0) +
                    (body.contains("exerciseText") && !body["exerciseText"].is_null() ? 1 : 0);
  if (kinds != 1)
    return "занятию нужен ровно один сценарий: seed (вариант), exercise (имя упражнения с "
           "сайта) или exerciseText (файл упражнения)";
  if (body.contains("closesAt") && !body["closesAt"].is_null()) {
    if (!body["closesAt"].is_number_integer()) return "closesAt: время закрытия в секундах Unix";
    const std::int64_t closesAt = body["closesAt"].get<std::int64_t>();
    // A time equal to the present second is refused too.
    if (closesAt <= static_cast<std::int64_t>(std::time(nullptr)))
      return "время закрытия уже прошло";
    draft.row.closesAt = closesAt;
  }
  if (body.contains("seed") && !body["seed"].is_null()) {
    const json& seed = body["seed"];
    if (!seed.is_number_integer() || seed.get<std::int64_t>() < 0 ||
        seed.get<std::int64_t>() > 999999999)
      return "вариант (seed): целое число от 0 до 999999999";
    draft.row.scenario.seed = seed.get<std::int64_t>();
    return "";
  }
  std::string text;
  if (body.contains("exercise") && !body["exercise"].is_null()) {
    // The name becomes part of a file path below, so it is checked before the path is built.
    if (!body["exercise"].is_string() || !IsSiteExerciseName(body["exercise"].get<std::string>()))
      return "exercise: имя упражнения с сайта (буквы, цифры, - и _)";
    const std::string name = body["exercise"].get<std::string>();
    std::ifstream in(exercisesFolder + "/" + name + ".toml", std::ios::binary);
    if (!in) return "нет упражнения «" + name + "»";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    draft.row.scenario.exerciseName = name;
  } else {
    if (!body["exerciseText"].is_string()) return "exerciseText: текст файла упражнения";
    text = body["exerciseText"].get<std::string>();
  }
  const LessonExercise check = CheckLessonExercise(text);
  if (!check.exercise) return "упражнение не принято:\n" + check.error;
  // The text itself goes into the lesson, also for a shipped exercise, so a later change to the
  // file does not alter lessons already made. The seed is the exercise's own.
  draft.row.scenario.exerciseText = text;
  draft.row.scenario.seed = check.exercise->seed;
  return "";
}
