/*
 * Turns the sample lesson into xAPI statements with XapiStatements and examines the JSON. The
 * small predicates at the top feed ShapeProblems, which gathers a statement's departures from the
 * expected shape as text, so a test can compare the list with an empty one and show what is wrong.
 * WithVerb picks out the statements of one kind for the tests that check exact values. The other
 * tests change a copy of the sample to reach repeated sending, odd scores and failed replays.
 */
#include "tools/class/xapi_statements.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/class/lesson_sample.h"

using nlohmann::json;

namespace {

// regex_match must cover the whole string, so a space anywhere fails it. The pattern wants a
// lower-case scheme followed by "://", which is narrower than IRIs in general: "mailto:a" would
// not pass.
bool IsIri(const json& value) {
  return value.is_string() &&
         std::regex_match(value.get<std::string>(), std::regex("[a-z][a-z0-9+.-]*://[^\\s]+"));
}

// The 5 that opens the third group marks a name-based UUID, made by hashing a name, and the fourth
// group must open with the standard variant, 8 to b. A random UUID, whose third group opens with
// 4, is refused, as are capital letters.
bool IsUuid(const json& value) {
  return value.is_string() &&
         std::regex_match(value.get<std::string>(),
                          std::regex("[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                     "[0-9a-f]{12}"));
}

// An empty map counts as wrong here, so a name or verb display needs at least one language.
bool IsLanguageMap(const json& value) {
  if (!value.is_object() || value.empty()) return false;
  for (const auto& [tag, text] : value.items())
    if (tag.empty() || !text.is_string()) return false;
  return true;
}

// A missing objectType reads as "Activity", the standard's default for an object. The definition
// may be left out too, but once present it needs both a name and a type.
bool IsActivity(const json& value) {
  return value.is_object() && value.value("objectType", "Activity") == "Activity" &&
         IsIri(value["id"]) &&
         (!value.contains("definition") ||
          (IsLanguageMap(value["definition"]["name"]) && IsIri(value["definition"]["type"])));
}

// What the statement breaks of xAPI 1.0.3's rules for the parts it uses, one line each.
std::vector<std::string> ShapeProblems(const json& s) {
  std::vector<std::string> problems;
  // Notes the problem and carries on, so one run lists all that is wrong with a statement instead
  // of the first thing.
  const auto check = [&](bool ok, const char* what) {
    if (!ok) problems.push_back(what);
  };
  check(IsUuid(s["id"]), "id is not a UUID");
  const json& actor = s["actor"];
  check(actor["objectType"] == "Agent", "actor is not an Agent");
  check(actor.contains("account") && !actor.contains("mbox") && !actor.contains("openid") &&
            !actor.contains("mbox_sha1sum"),
        "actor has not exactly one identifier, an account");
  check(IsIri(actor["account"]["homePage"]) && actor["account"]["name"].is_string(),
        "account without homePage IRI and name");
  check(IsIri(s["verb"]["id"]) && IsLanguageMap(s["verb"]["display"]), "verb");
  check(IsActivity(s["object"]), "object is not an Activity");
  if (s.contains("result") && s["result"].contains("score")) {
    const json& score = s["result"]["score"];
    // The parts of a score are optional, so each bound is tested only when it is there. Raw is
    // compared with min and max only if both are given; a score of raw alone passes.
    if (score.contains("scaled"))
      check(score["scaled"] >= -1 && score["scaled"] <= 1, "scaled outside [-1, 1]");
    if (score.contains("min") && score.contains("max")) {
      check(score["min"] <= score["max"], "min above max");
      check(score["min"] <= score["raw"] && score["raw"] <= score["max"], "raw outside [min, max]");
    }
  }
  const json& context = s["context"];
  check(IsUuid(context["registration"]), "registration is not a UUID");
  for (const auto& [kind, list] : context["contextActivities"].items()) {
    check(std::set<std::string>{"parent", "grouping", "category", "other"}.count(kind) == 1,
          "unknown context activity kind");
    for (const json& activity : list) check(IsActivity(activity), "context activity");
  }
  // Whole seconds and a closing Z are required: a fraction or an offset such as +03:00 would fail.
  check(s["timestamp"].is_string() &&
            std::regex_match(s["timestamp"].get<std::string>(),
                             std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ")),
        "timestamp is not ISO 8601 UTC");
  return problems;
}

// Keeps the order of the statements, which the tests rely on when they pick an answer or a
// completion by index.
std::vector<json> WithVerb(const json& statements, const std::string& verb) {
  std::vector<json> out;
  for (const json& s : statements)
    if (s["verb"]["id"] == "http://adlnet.gov/expapi/verbs/" + verb) out.push_back(s);
  return out;
}

TEST(XapiStatements, EveryStatementHasTheShapeTheStandardAsks) {
  const json statements = XapiStatements(SampleLesson());
  ASSERT_FALSE(statements.empty());
  for (const json& s : statements) EXPECT_EQ(ShapeProblems(s), std::vector<std::string>{}) << s;
}

TEST(XapiStatements, OneAnswerPerItemAndOneCompletionPerFiledDay) {
  const json statements = XapiStatements(SampleLesson());
  const std::vector<json> answered = WithVerb(statements, "answered");
  ASSERT_EQ(answered.size(), 3u);
  // Half marks, 4.5 of 9, give a scaled score of 0.5 and no success, while the first answer has
  // full points and succeeds. The score is compared as a whole object, so an extra or missing part
  // would fail as well.
  const json& second = answered[1];
  EXPECT_EQ(second["object"]["id"], "https://class.example:8443/xapi/lessons/7/days/1/items/2");
  EXPECT_EQ(second["object"]["definition"]["name"]["ru-RU"], "Откуда?");
  EXPECT_EQ(second["result"]["response"], "завод 7");
  EXPECT_EQ(second["result"]["score"],
            json({{"raw", 4.5}, {"min", 0.0}, {"max", 9.0}, {"scaled", 0.5}}));
  EXPECT_EQ(second["result"]["success"], false);
  EXPECT_EQ(answered[0]["result"]["success"], true);  // full points
  EXPECT_EQ(second["context"]["contextActivities"]["parent"][0]["id"],
            "https://class.example:8443/xapi/lessons/7/days/1");
  EXPECT_EQ(second["context"]["contextActivities"]["grouping"][0]["id"],
            "https://class.example:8443/xapi/lessons/7");
  EXPECT_EQ(
      second["actor"],
      json({{"objectType", "Agent"},
            {"name", "Анна \"Ш\"; Петрова"},
            {"account", {{"homePage", "https://class.example:8443/"}, {"name", "trainee-41"}}}}));
  EXPECT_EQ(second["timestamp"], "2024-05-01T10:00:00Z");

  const std::vector<json> completed = WithVerb(statements, "completed");
  ASSERT_EQ(completed.size(), 2u);
  EXPECT_EQ(completed[1]["object"]["id"], "https://class.example:8443/xapi/lessons/7/days/2");
  // 80 of 100 points, scaled to 0.8; a day's completion carries the score but has days, not items,
  // in its object id.
  EXPECT_DOUBLE_EQ(completed[1]["result"]["score"]["scaled"].get<double>(), 0.8);
  EXPECT_EQ(completed[1]["result"]["score"]["raw"], 80.0);
  EXPECT_EQ(completed[1]["result"]["score"]["max"], 100.0);
  EXPECT_EQ(completed[1]["result"]["completion"], true);
}

TEST(XapiStatements, ExpectationsPassWhenMetAndFailOnlyOnceTheGameHasEnded) {
  const json statements = XapiStatements(SampleLesson());
  const std::vector<json> passed = WithVerb(statements, "passed");
  const std::vector<json> failed = WithVerb(statements, "failed");
  ASSERT_EQ(passed.size(), 1u);
  ASSERT_EQ(failed.size(), 1u);  // the second trainee plays on: the miss may still be met
  EXPECT_EQ(passed[0]["object"]["id"], "https://class.example:8443/xapi/lessons/7/expectations/1");
  EXPECT_EQ(failed[0]["result"]["success"], false);
  EXPECT_EQ(failed[0]["result"]["response"], "не было предупреждения");
  EXPECT_EQ(failed[0]["actor"]["account"]["name"], "trainee-41");
}

TEST(XapiStatements, IdsStayTheSameAndDifferForEveryStatement) {
  LessonResults lesson = SampleLesson();
  const json first = XapiStatements(lesson);
  std::set<std::string> ids;
  for (const json& s : first) ids.insert(s["id"].get<std::string>());
  // A set drops duplicates, so equal sizes prove that no two statements share an id.
  EXPECT_EQ(ids.size(), first.size());
  EXPECT_EQ(XapiStatements(lesson), first);  // a resend is the same, byte for byte

  // The same day on another server gives other ids; the registration is the trainee's own.
  lesson.serverAddress = "https://other.example/";
  const json other = XapiStatements(lesson);
  EXPECT_NE(other[0]["id"], first[0]["id"]);
  EXPECT_EQ(first[0]["context"]["registration"], first[3]["context"]["registration"]);
  EXPECT_EQ(NameUuid("a"), NameUuid("a"));
  EXPECT_NE(NameUuid("a"), NameUuid("b"));
}

TEST(XapiStatements, ScoresStayWithinTheStandardsBounds) {
  LessonResults lesson = SampleLesson();
  // With one trainee, no expectations and one day, exactly three statements remain: two answers
  // and then the completion.
  lesson.trainees.resize(1);
  lesson.trainees[0].status.expectations.clear();
  lesson.trainees[0].status.days = {{1, 130, 130, 100, {{1, "?", "", -2, 12}, {2, "?", "", 3, 0}}}};
  const json statements = XapiStatements(lesson);
  ASSERT_EQ(statements.size(), 3u);
  // A raw score of -2 lies below zero, so min drops to -2 to keep raw within its bounds, and
  // scaled is -2 / 12, about -0.17.
  EXPECT_EQ(statements[0]["result"]["score"],
            json({{"raw", -2.0}, {"min", -2.0}, {"max", 12.0}, {"scaled", -2.0 / 12}}));
  EXPECT_EQ(statements[1]["result"]["score"], json({{"raw", 3.0}}));  // no maximum, no scale
  // The day has 130 points of 100, which would scale to 1.3; the result is held at 1.
  EXPECT_EQ(statements[2]["result"]["score"]["scaled"], 1.0);
  for (const json& s : statements) EXPECT_EQ(ShapeProblems(s), std::vector<std::string>{}) << s;
}

TEST(XapiStatements, ATraineeWithoutAReplayOrWithAFailedOneGivesNone) {
  LessonResults lesson = SampleLesson();
  lesson.trainees[0].status.failure = "запись обрывается";
  // An empty array is expected, which nlohmann tells apart from null, so a default-constructed
  // json would not be equal.
  EXPECT_EQ(XapiStatements(lesson), json::array());
}

}  // namespace
