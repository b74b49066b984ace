/*
 * Builds xAPI statements, the JSON records a learning record store takes, from a lesson's replayed
 * results. A trainee's answered items, filed days and settled expectations each give one
 * statement, with the day as the parent of its items and the lesson as the parent of the rest.
 * Statement adds the parts common to one trainee: actor, context and time. Ids are hashed from
 * names instead of being drawn at random, so the same results give the same ids again. Those names
 * and the activity IRIs begin with the server's address, so a different address gives different
 * ids.
 */
#include "tools/class/xapi_statements.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

using nlohmann::json;

namespace {

constexpr const char* kAnswered = "http://adlnet.gov/expapi/verbs/answered";
constexpr const char* kCompleted = "http://adlnet.gov/expapi/verbs/completed";
constexpr const char* kPassed = "http://adlnet.gov/expapi/verbs/passed";
constexpr const char* kFailed = "http://adlnet.gov/expapi/verbs/failed";

// This program's own namespace for name-based UUIDs, drawn once at random and fixed for good:
// another would change every statement's id, and a store would take a resend as new.
constexpr std::array<unsigned char, 16> kNamespace = {
    0x6b, 0x3a, 0x1e, 0x52, 0x8d, 0x0f, 0x5c, 0x47, 0x9a, 0x21, 0x4e, 0x7d, 0x30, 0xc8, 0x15, 0xb6};

std::string Base(const LessonResults& lesson) {
  std::string base = lesson.serverAddress;
  // An address written with or without its final slash gives the same base, and so the same ids.
  if (base.empty() || base.back() != '/') base += '/';
  return base;
}

std::string LessonIri(const LessonResults& lesson) {
  return Base(lesson) + "xapi/lessons/" + std::to_string(lesson.id);
}

std::string DayIri(const LessonResults& lesson, int day) {
  return LessonIri(lesson) + "/days/" + std::to_string(day);
}

// The name every id of one trainee grows from: the server, the lesson (its id and code, since
// two servers on their own files may both have a lesson 1) and the trainee.
std::string TraineeName(const LessonResults& lesson, const TraineeResults& trainee) {
  // This text is hashed into the ids, so its wording and spacing are part of them: changing a
  // single character changes every id of the trainee.
  return Base(lesson) + " lesson " + std::to_string(lesson.id) + " " + lesson.code + " trainee " +
         std::to_string(trainee.id);
}

json Names(const std::string& russian) {
  return {{"ru-RU", russian}};
}

json Verb(const char* id, const char* english, const char* russian) {
  return {{"id", id}, {"display", {{"en-US", english}, {"ru-RU", russian}}}};
}

json Activity(const std::string& id, const std::string& name, const char* type) {
  return {{"objectType", "Activity"},
          {"id", id},
          {"definition", {{"name", Names(name)}, {"type", type}}}};
}

json LessonActivity(const LessonResults& lesson) {
  json activity = Activity(LessonIri(lesson), lesson.title.empty() ? lesson.code : lesson.title,
                           "http://adlnet.gov/expapi/activities/lesson");
  // A named exercise comes before a seed. With neither, the text stays empty and the description
  // is left out altogether.
  std::string about =
      !lesson.exerciseName.empty()
          ? "Упражнение «" +
                (lesson.exerciseTitle.empty() ? lesson.exerciseName : lesson.exerciseTitle) + "»"
      : lesson.seed ? "Сценарий " + std::to_string(*lesson.seed)
                    : "";
  if (!about.empty()) activity["definition"]["description"] = Names(about);
  return activity;
}

json DayActivity(const LessonResults& lesson, int day) {
  return Activity(DayIri(lesson, day), "День " + std::to_string(day),
                  "http://adlnet.gov/expapi/activities/assessment");
}

json Actor(const LessonResults& lesson, const TraineeResults& trainee) {
  // The account, made of the server and the trainee's number, tells trainees apart; two with the
  // same name remain two actors.
  return {
      {"objectType", "Agent"},
      {"name", trainee.name},
      {"account", {{"homePage", Base(lesson)}, {"name", "trainee-" + std::to_string(trainee.id)}}}};
}

// The time of the statements as xAPI writes it, UTC.
std::string Timestamp(std::int64_t unixSeconds) {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  // gmtime_r fills the local struct, whereas gmtime would share one static buffer among threads. A
  // time of 0 gives 1970-01-01T00:00:00Z.
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// A score as xAPI bounds it: raw within [min, max], scaled within [-1, 1]; a maximum of zero
// leaves only the raw points.
json Score(double raw, double maximum) {
  if (maximum <= 0) return {{"raw", raw}};
  // The bounds widen to take in raw, and scaled is clamped. With a maximum of 10, raw 12 gives max
  // 12 and scaled 1, and raw -2 gives min -2 and scaled -0.2.
  return {{"raw", raw},
          {"min", std::min(0.0, raw)},
          {"max", std::max(maximum, raw)},
          {"scaled", std::clamp(raw / maximum, -1.0, 1.0)}};
}

// Binds one lesson and one trainee for a series of statements. It holds references, so both must
// outlive it.
struct Statement {
  const LessonResults& lesson;
  const TraineeResults& trainee;
  json operator()(const std::string& idName, json verb, json object, json result,
                  const json& parent) const {
    const std::string base = TraineeName(lesson, trainee);
    // The registration is hashed from the trainee's name alone, without idName, so all of one
    // trainee's statements share it.
    json context = {
        {"registration", NameUuid(base + " registration")},
        {"contextActivities",
         {{"parent", json::array({parent})}, {"grouping", json::array({LessonActivity(lesson)})}}},
        {"platform", "КРЕНОТ"},
        {"language", "ru-RU"}};
    // idName must be unique within the trainee, or two statements would get the same id. The
    // timestamp comes from the trainee's results and not from the current time, so building again
    // does not alter it.
    return {{"id", NameUuid(base + " " + idName)},
            {"actor", Actor(lesson, trainee)},
            {"verb", std::move(verb)},
            {"object", std::move(object)},
            {"result", std::move(result)},
            {"context", std::move(context)},
            {"timestamp", Timestamp(trainee.statementTime)}};
  }
};

void AddTrainee(const LessonResults& lesson, const TraineeResults& trainee, json& out) {
  const Statement statement{lesson, trainee};
  const json lessonActivity = LessonActivity(lesson);
  for (const DayStatus& day : trainee.status.days) {
    const json dayActivity = DayActivity(lesson, day.day);
    for (const ReportItemStatus& item : day.items) {
      const std::string itemIri = DayIri(lesson, day.day) + "/items/" + std::to_string(item.item);
      const std::string name =
          item.question.empty() ? "Пункт " + std::to_string(item.item) : item.question;
      // An item succeeds only with full points out of a positive maximum: 5 of 5 does, 4.5 of 5
      // does not, and 0 of 0 does not either.
      out.push_back(
          statement("day " + std::to_string(day.day) + " item " + std::to_string(item.item),
                    Verb(kAnswered, "answered", "ответил"),
                    Activity(itemIri, name, "http://adlnet.gov/expapi/activities/question"),
                    {{"score", Score(item.points, item.maximum)},
                     {"success", item.maximum > 0 && item.points >= item.maximum},
                     {"response", item.answer}},
                    dayActivity));
    }
    // The day's own statement follows those of its items. It carries a score and completion but no
    // success.
    out.push_back(statement("day " + std::to_string(day.day) + " completed",
                            Verb(kCompleted, "completed", "завершил"), dayActivity,
                            {{"score", Score(day.grade, day.maximum)}, {"completion", true}},
                            lessonActivity));
  }
  for (std::size_t i = 0; i < trainee.status.expectations.size(); ++i) {
    const ExpectationStatus& expectation = trainee.status.expectations[i];
    // A miss is final only once the game is over; until then the trainee may still meet it.
    if (!expectation.met && !trainee.status.ended) continue;
    // The number is the position in the full list, counted from 1. Expectations skipped above
    // still use up theirs, so an id does not shift when an earlier one is settled later.
    const std::string number = std::to_string(i + 1);
    json result = {{"success", expectation.met}, {"completion", true}};
    if (!expectation.met && !expectation.why.empty()) result["response"] = expectation.why;
    out.push_back(
        statement("expectation " + number,
                  expectation.met ? Verb(kPassed, "passed", "выполнил")
                                  : Verb(kFailed, "failed", "не выполнил"),
                  Activity(LessonIri(lesson) + "/expectations/" + number, expectation.text,
                           "http://adlnet.gov/expapi/activities/objective"),
                  std::move(result), lessonActivity));
  }
}

}  // namespace

std::string NameUuid(std::string_view name) {
  // A name-based UUID of version 5: SHA-1 over the namespace and then the name, of whose 20 bytes
  // the first 16 are used. The namespace has to be hashed first, as the order decides the result.
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  EVP_DigestInit_ex(context, EVP_sha1(), nullptr);
  EVP_DigestUpdate(context, kNamespace.data(), kNamespace.size());
  EVP_DigestUpdate(context, name.data(), name.size());
  EVP_DigestFinal_ex(context, digest.data(), &length);
  EVP_MD_CTX_free(context);
  // The high four bits of byte 6 become the version, 5, and the top two bits of byte 8 the
  // variant, binary 10. So 0xab turns into 0x5b in the first, and 0xff into 0xbf in the second.
  digest[6] = static_cast<unsigned char>((digest[6] & 0x0f) | 0x50);
  digest[8] = static_cast<unsigned char>((digest[8] & 0x3f) | 0x80);
  std::string out;
  char hex[3];
  for (int i = 0; i < 16; ++i) {
    // Hyphens before these bytes give the usual groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    std::snprintf(hex, sizeof hex, "%02x", digest[i]);
    out += hex;
  }
  return out;
}

json XapiStatements(const LessonResults& lesson) {
  // Trainees not yet replayed, or whose replay failed, add nothing; a lesson with no others gives
  // an empty array, not null.
  json out = json::array();
  for (const TraineeResults& trainee : lesson.trainees)
    if (trainee.replayed && trainee.status.failure.empty()) AddTrainee(lesson, trainee, out);
  return out;
}
