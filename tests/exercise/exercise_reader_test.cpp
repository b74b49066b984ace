/*
 * Feeds exercise files as text to ReadExercise and checks either the record that comes back or the
 * exact error message. The tests go from one file that uses every table, through single values at
 * the edge of their range, to a long table of refused files. Two more take the examples out of the
 * README and the manual page, so the documents cannot drift from what the reader accepts. The last
 * checks the clock-time parser that turns "HH:MM" into minutes from midnight.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "exercise/exercise_reader.h"

namespace {

// For texts that should be good. An error is reported together with the text that caused it, and
// an empty exercise is returned so that the calling test can go on to its own checks.
Exercise Read(const std::string& text) {
  const ExerciseReading reading = ReadExercise(text, "ex.toml");
  EXPECT_EQ(reading.error, "") << text;
  return reading.exercise.value_or(Exercise{});
}

constexpr const char* kWholeFile = R"(title = "Авария на предприятии 7 в безветренный день"
seed = 17
briefing = "Сегодня ..."
others = "quiet"
hints = false

[[accident]]
enterprise = 7
day = 1
start = "11:00"
end_day = 2
end = "14:30"
level = 4.5

[[raised]]
enterprise = 3
day = 1
from = "12:00"
level = 1.4

[[breakdown]]
station = 2
day = 1
at = "09:40"

[[weather]]
day = 1
at = "15:00"
wind = "северо-западный"
speed = 3.5
temperature = 24
pressure = 748

[[rain]]
day = 1
from = "13:00"
to = "15:30"

[[expect]]
kind = "analysis"
enterprise = 7
by_day = 1
by = "13:00"
points = 10
goal = "Отправить ПСК на предприятие 7 до 13:00"
)";

TEST(ExerciseReader, TheWholeFormatReadsToItsRecord) {
  // The whole record is compared at once, so a field the reader sets by mistake fails just as a
  // missing one does. Fields not named here must keep their defaults.
  Exercise want;
  want.title = "Авария на предприятии 7 в безветренный день";
  want.seed = 17;
  want.briefing = "Сегодня ...";
  want.others = OtherEvents::Quiet;
  want.hints = false;
  // Times become minutes from midnight: 11:00 is 11 * 60 = 660 and 14:30 is 870. The closing 7 is
  // the line of the [[accident]] header, not the enterprise, which comes first.
  want.accidents = {{7, 1, 660, 2, 870, 4.5, 7}};
  // The file gives no `to`, so the emission runs to 24:00, stored as 1440.
  want.raised = {{3, 1, 720, 1440, 1.4, 15}};
  want.breakdowns = {{2, 1, 580, 21}};
  ExerciseWeather w;
  w.day = 1;
  // 15:00 is the second of the four times a weather table can name: 08:00, 15:00, 22:00 and
  // "завтра 15:00".
  w.point = 2;
  // Wind words count from 0 in the order the error message lists them: "западный" is 0, "южный" is
  // 2, "северо-западный" is 7. Calm is no such number but a flag of its own.
  w.windWord = 7;
  w.speed = 3.5;
  w.temperature = 24;
  w.pressure = 748;
  w.line = 26;
  want.weather = {w};
  // The `false` says this is not a dry day. A table with `none = true` carries no times.
  want.rain = {{1, false, 780, 930, 34}};
  // One record type serves each kind of expectation. An analysis fills the enterprise and the
  // deadline, while fields such as station, square or report stay unset.
  ExerciseExpectation e;
  e.kind = ExpectKind::Analysis;
  e.enterprise = 7;
  e.byDay = 1;
  e.by = 780;
  e.points = 10;
  e.goal = "Отправить ПСК на предприятие 7 до 13:00";
  e.line = 39;
  want.expectations = {e};
  EXPECT_EQ(Read(kWholeFile), want);
}

TEST(ExerciseReader, ASeedAloneIsAnExerciseThatNamesNothing) {
  Exercise want;
  // Zero is a valid seed and not a sign of a missing one; a file without the key is refused
  // instead.
  want.seed = 0;
  EXPECT_EQ(Read("seed = 0\n"), want);
}

// Each good file with the one field of its record that it sets.
TEST(ExerciseReader, GoodValuesAtTheirBounds) {
  // The cases sit on the edges of the allowed ranges. An accident may last until nine days after
  // its first, so day 99 can end on day 108, beyond the last day on which one may start. A level
  // of 3 is accepted without a decimal point, although levels are real numbers.
  const struct {
    std::string text;
    // A plain function pointer is enough because the lambdas capture nothing. Each one looks only
    // at what its case is about; the rest of the record is covered by the whole-file test.
    bool (*holds)(const Exercise&);
  } cases[] = {
      {"seed = 999999999", [](const Exercise& x) { return x.seed == 999999999; }},
      {"seed = 1\n[[accident]]\nenterprise = 15\nday = 99\nstart = \"07:00\"\nend_day = 108\n"
       "end = \"19:00\"\nlevel = 3",
       [](const Exercise& x) { return x.accidents[0].endDay == 108 && x.accidents[0].level == 3; }},
      {"seed = 1\n[[accident]]\nenterprise = 1\nday = 1\nstart = \"19:00\"\nend_day = 2\n"
       "end = \"07:00\"\nlevel = 5.99",
       [](const Exercise& x) { return x.accidents[0].start == 1140; }},
      {"seed = 1\n[[raised]]\nenterprise = 1\nday = 1\nfrom = \"07:00\"\nto = \"19:00\"\nlevel = 2",
       [](const Exercise& x) { return x.raised[0].to == 1140 && x.raised[0].level == 2; }},
      {"seed = 1\n[[breakdown]]\nstation = 4\nday = 2\nat = \"23:59\"",
       [](const Exercise& x) { return x.breakdowns[0].at == 1439; }},
      {"seed = 1\n[[breakdown]]\nstation = 4\nday = 2\nat = \"00:00\"\n"
       "[[breakdown]]\nstation = 4\nday = 3\nat = \"00:00\"",
       [](const Exercise& x) { return x.breakdowns.size() == 2; }},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"завтра 15:00\"\nwind = \"безветрие\"\nspeed = 0.49",
       [](const Exercise& x) { return x.weather[0].point == 4 && x.weather[0].calm; }},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"22:00\"\ndirection = 359.9\nspeed = 15",
       [](const Exercise& x) { return *x.weather[0].directionDegrees == 359.9; }},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"08:00\"\nwind = \"западный\"\n"
       "[[weather]]\nday = 1\nat = \"22:00\"\nwind = \"южный\"",
       [](const Exercise& x) { return x.weather[0].windWord == 0 && x.weather[1].windWord == 2; }},
      {"seed = 1\n[[weather]]\nday = 2\nat = \"08:00\"\ntemperature = 10\n"
       "[[weather]]\nday = 1\nat = \"22:00\"\npressure = 820",
       [](const Exercise& x) { return x.weather.size() == 2; }},
      {"seed = 1\n[[rain]]\nday = 3\nnone = true",
       [](const Exercise& x) { return x.rain[0].none && x.rain[0].day == 3; }},
      {"seed = 1\n[[rain]]\nday = 3\nfrom = \"10:00\"\nto = \"10:00\"",
       [](const Exercise& x) { return x.rain[0].from == 600 && x.rain[0].to == 600; }},
      {"seed = 1\n[[expect]]\nkind = \"sample\"\nsquare = \"F\"\nby_day = 2\nby = \"24:00\"\n"
       "points = 1",
       [](const Exercise& x) {
         // Squares count from A as 1, so F is 6. A deadline may be 24:00, which is 1440, though a
         // breakdown at that time is refused because it would belong to the next day.
         return x.expectations[0].square == 6 && *x.expectations[0].by == 1440;
       }},
      // Enterprise 2's point: the cell left of the enterprise on the map picks it for samples.
      {"seed = 1\n[[expect]]\nkind = \"sample\"\nx = 6\ny = 17\nby_day = 1\nby = \"07:00\"\n"
       "points = 1\n",
       [](const Exercise& x) { return x.expectations[0].x == 6 && x.expectations[0].y == 17; }},
      {"seed = 1\n[[expect]]\nkind = \"sample\"\nx = 30\ny = 20\nby_day = 1\nby = \"07:00\"\n"
       "points = 100",
       [](const Exercise& x) { return x.expectations[0].x == 30 && x.expectations[0].y == 20; }},
      {"seed = 1\n[[expect]]\nkind = \"repair\"\nstation = 1\nby_day = 1\nby = \"12:00\"\npoints = "
       "5",
       [](const Exercise& x) { return x.expectations[0].station == 1; }},
      {"seed = 1\n[[expect]]\nkind = \"question\"\nenterprise = 4\nask = \"accident_end\"\n"
       "by_day = 1\nby = \"12:00\"\npoints = 5",
       [](const Exercise& x) { return x.expectations[0].ask == QuestionAsk::AccidentEnd; }},
      {"seed = 1\n[[expect]]\nkind = \"question\"\nenterprise = 4\nmessage = \"measures\"\n"
       "by_day = 1\nby = \"12:00\"\npoints = 5",
       [](const Exercise& x) { return x.expectations[0].ask == QuestionAsk::MeasuresMessage; }},
      {"seed = 1\n[[expect]]\nkind = \"question\"\nenterprise = 4\nby_day = 1\nby = \"12:00\"\n"
       "points = 5",
       [](const Exercise& x) { return x.expectations[0].ask == QuestionAsk::Any; }},
      {"seed = 1\n[[expect]]\nkind = \"weather\"\nreport = 6\nby_day = 1\nby = \"12:00\"\n"
       "points = 5",
       [](const Exercise& x) { return x.expectations[0].report == 6; }},
      {"seed = 1\n[[expect]]\nkind = \"report\"\nitem = 4\nmin_points = 12\nby_day = 3\n"
       "points = 5",
       [](const Exercise& x) {
         // A report is judged by the day alone, so its optional time has to stay empty; giving
         // `by` for this kind is an error.
         return x.expectations[0].item == 4 && x.expectations[0].minPoints == 12 &&
                !x.expectations[0].by;
       }},
      {"seed = 1\nbriefing = \"\"\"Сегодня \\\n   ветер\"\"\"",
       [](const Exercise& x) { return x.briefing == "Сегодня ветер"; }},
      {"seed = 1\nexpect = [{kind = \"repair\", station = 2, by_day = 1, by = \"08:00\", "
       "points = 3}]",
       [](const Exercise& x) { return x.expectations[0].station == 2; }},
  };
  // The text is printed on failure, since nothing else tells one case from another.
  for (const auto& c : cases) EXPECT_TRUE(c.holds(Read(c.text))) << c.text;
}

// Messages are compared in full, so rewording one in the reader, or adding a key to a table, means
// changing the lists here as well. Add a case for each new rule, with the smallest text that
// breaks it.
TEST(ExerciseReader, BadFilesAreRefusedWithTheirLineColumnAndWhatIsAllowed) {
  const std::string accident =
      "seed = 1\n[[accident]]\nenterprise = 7\nday = 1\nstart = \"11:00\"\n";
  const std::string expect = "seed = 1\n[[expect]]\nby_day = 1\nby = \"12:00\"\npoints = 5\n";
  // Many texts stop right after the bad value. They still get the error about that value and not
  // one about the keys that are missing after it, so a value is checked before the reader asks for
  // the next required key.
  const struct {
    // Some cases need two tables, because the rule lies between them: overlapping accidents, a
    // second breakdown of a station on one day, two rains on a day. The error is placed at the
    // later table and names the line of the earlier one.
    std::string text;
    // The position is file, line and column, both counted from 1. A bad value is marked where the
    // value starts, so `seed = -1` gives column 8; an unknown key is marked at the key, and a
    // missing key at the header of its table. A missing seed has no table and gets 1:1.
    std::string error;
  } cases[] = {
      {"title = \"x\"\n", "ex.toml:1:1: an exercise needs seed"},
      {"seed = -1\n", "ex.toml:1:8: seed = -1: a whole number from 0 to 999999999"},
      {"seed = 1000000000\n", "ex.toml:1:8: seed = 1000000000: a whole number from 0 to 999999999"},
      {"seed = \"17\"\n", "ex.toml:1:8: seed = \"17\": a whole number from 0 to 999999999"},
      {"seed = 1\nseeds = 2\n",
       "ex.toml:2:1: unknown key \"seeds\": an exercise takes title, seed, briefing, others, "
       "hints, accident, raised, breakdown, weather, rain, expect"},
      // A Cyrillic bare key once led toml++ into a branch it held unreachable.
      {"seed = 1\nтитул = 2\n",
       "ex.toml:2:1: Error while parsing root table: expected keys, tables, whitespace or "
       "comments, saw 'т'"},
      {"seed = 1\nothers = \"calm\"\n",
       "ex.toml:2:10: others = \"calm\": one of \"as_drawn\", \"quiet\""},
      {"seed = 1\nhints = 1\n", "ex.toml:2:9: hints = 1: true or false"},
      {"seed = 1\ntitle = 5\n", "ex.toml:2:9: title = 5: a string"},
      {"seed = 1\naccident = 3\n", "ex.toml:2:12: accident = 3: [[accident]] tables"},
      {"seed = 1\nseed = 2\n",
       "ex.toml:2:8: Error while parsing key-value pair: cannot redefine existing integer 'seed'"},
      {"seed = 1\n[[accident]]\nenterprise = 16\n",
       "ex.toml:3:14: enterprise = 16: there are enterprises 1 to 15"},
      {"seed = 1\n[[accident]]\nenterprise = 7.0\n",
       "ex.toml:3:14: enterprise = 7: there are enterprises 1 to 15"},
      {"seed = 1\n[[accident]]\nenterprise = 7\n", "ex.toml:2:1: [[accident]] needs day"},
      {"seed = 1\n[[accident]]\nenterprise = 7\nday = 100\n",
       "ex.toml:4:7: day = 100: days 1 to 99"},
      {"seed = 1\n[[accident]]\nenterprise = 7\nday = 1\nstart = \"06:59\"\n",
       "ex.toml:5:9: start = \"06:59\": a time \"HH:MM\" from 07:00 to 19:00"},
      {"seed = 1\n[[accident]]\nenterprise = 7\nday = 1\nstart = \"9:40\"\n",
       "ex.toml:5:9: start = \"9:40\": a time \"HH:MM\" from 07:00 to 19:00"},
      {accident + "end_day = 1\n",
       "ex.toml:6:11: end_day = 1: an accident of day 1 ends on day 2 to 10"},
      {accident + "end_day = 11\n",
       "ex.toml:6:11: end_day = 11: an accident of day 1 ends on day 2 to 10"},
      {accident + "end_day = 2\nend = \"19:01\"\n",
       "ex.toml:7:7: end = \"19:01\": a time \"HH:MM\" from 07:00 to 19:00"},
      {accident + "end_day = 2\nend = \"12:00\"\nlevel = 6\n",
       "ex.toml:8:9: level = 6: an accident's level is from 3 up to, not including, 6"},
      {accident + "end_day = 2\nend = \"12:00\"\nlevel = 2.9\n",
       "ex.toml:8:9: level = 2.9: an accident's level is from 3 up to, not including, 6"},
      {accident + "end_day = 2\nend = \"12:00\"\nlevel = 3\ncause = \"x\"\n",
       "ex.toml:9:1: unknown key \"cause\": [[accident]] takes enterprise, day, start, end_day, "
       "end, level"},
      {accident + "end_day = 3\nend = \"12:00\"\nlevel = 3\n"
                  "[[accident]]\nenterprise = 7\nday = 3\nstart = \"12:00\"\nend_day = 4\n"
                  "end = \"12:00\"\nlevel = 3\n",
       "ex.toml:9:1: enterprise 7 is already in an accident then, from day 1 11:00 to day 3 "
       "12:00 (line 2)"},
      // The end day's one change of regime is the first accident's end, however late the second.
      {accident + "end_day = 3\nend = \"12:00\"\nlevel = 3\n"
                  "[[accident]]\nenterprise = 7\nday = 3\nstart = \"19:00\"\nend_day = 4\n"
                  "end = \"12:00\"\nlevel = 3\n",
       "ex.toml:9:1: enterprise 7 is already in an accident then, from day 1 11:00 to day 3 "
       "12:00 (line 2)"},
      {"seed = 1\n[[raised]]\nenterprise = 3\nday = 1\nfrom = \"12:00\"\nto = \"20:00\"\n",
       "ex.toml:6:6: to = \"20:00\": \"19:00\" or \"24:00\""},
      {"seed = 1\n[[raised]]\nenterprise = 3\nday = 1\nfrom = \"19:00\"\nto = \"19:00\"\n",
       "ex.toml:6:6: to = \"19:00\": a raised emission from 19:00 ends at \"24:00\""},
      {"seed = 1\n[[raised]]\nenterprise = 3\nday = 1\nfrom = \"12:00\"\nlevel = 1\n",
       "ex.toml:6:9: level = 1: a raised level is above 1 and at most 2"},
      {"seed = 1\n[[raised]]\nenterprise = 3\nday = 1\nfrom = \"12:00\"\nlevel = 2.01\n",
       "ex.toml:6:9: level = 2.01: a raised level is above 1 and at most 2"},
      {"seed = 1\n[[raised]]\nenterprise = 3\nday = 1\nfrom = \"12:00\"\nlevel = 2\n"
       "[[raised]]\nenterprise = 3\nday = 1\nfrom = \"14:00\"\nlevel = 2\n",
       "ex.toml:7:1: enterprise 3 already has a raised emission on day 1 (line 2)"},
      {accident + "end_day = 3\nend = \"12:00\"\nlevel = 3\n"
                  "[[raised]]\nenterprise = 7\nday = 2\nfrom = \"14:00\"\nlevel = 2\n",
       "ex.toml:9:1: enterprise 7 is in an accident on day 2 (line 2)"},
      {"seed = 1\n[[breakdown]]\nstation = 5\n",
       "ex.toml:3:11: station = 5: there are stations 1 to 4"},
      {"seed = 1\n[[breakdown]]\nstation = 1\nday = 1\nat = \"24:00\"\n",
       "ex.toml:5:6: at = \"24:00\": a time \"HH:MM\" from 00:00 to 23:59"},
      {"seed = 1\n[[breakdown]]\nstation = 1\nday = 1\nat = \"10:00\"\n"
       "[[breakdown]]\nstation = 1\nday = 1\nat = \"11:00\"\n",
       "ex.toml:6:1: station 1 already breaks down on day 1 (line 2)"},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"16:00\"\n",
       "ex.toml:4:6: at = \"16:00\": one of \"08:00\", \"15:00\", \"22:00\", \"завтра 15:00\""},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"08:00\"\n",
       "ex.toml:2:1: [[weather]] names no value: give wind or direction, speed, temperature or "
       "pressure"},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"08:00\"\nwind = \"Западный\"\n",
       "ex.toml:5:8: wind = \"Западный\": one of \"западный\", \"юго-западный\", \"южный\", "
       "\"юго-восточный\", \"восточный\", \"северо-восточный\", \"северный\", "
       "\"северо-западный\", \"безветрие\""},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"08:00\"\nwind = \"южный\"\ndirection = 10\n",
       "ex.toml:6:13: direction and wind name the same value: give one"},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"08:00\"\ndirection = 360\n",
       "ex.toml:5:13: direction = 360: degrees from 0 up to, not including, 360"},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"08:00\"\nspeed = 0\n",
       "ex.toml:5:9: speed = 0: a speed from 0.01 to 15"},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"08:00\"\ntemperature = 31\n",
       "ex.toml:5:15: temperature = 31: a temperature from 10 to 30"},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"08:00\"\npressure = 699.5\n",
       "ex.toml:5:12: pressure = 699.5: a pressure from 700 to 820"},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"08:00\"\nspeed = inf\n",
       "ex.toml:5:9: speed = inf: a speed from 0.01 to 15"},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"08:00\"\nwind = \"безветрие\"\nspeed = 0.6\n",
       "ex.toml:5:8: wind = \"безветрие\" needs a speed below 0.5 there"},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"08:00\"\nwind = \"безветрие\"\n",
       "ex.toml:5:8: wind = \"безветрие\" needs a speed below 0.5 there"},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"08:00\"\nwind = \"южный\"\nspeed = 0.5\n",
       "ex.toml:5:8: wind = \"южный\" at a speed of 0.5: at 0.5 and below the report says "
       "\"безветрие\""},
      {"seed = 1\n[[weather]]\nday = 1\nat = \"22:00\"\ntemperature = 20\n"
       "[[weather]]\nday = 2\nat = \"08:00\"\ntemperature = 21\n",
       "ex.toml:9:15: temperature of day 2 08:00 is named twice: day 1 22:00 at line 2 is the "
       "same point of the weather"},
      {"seed = 1\n[[weather]]\nday = 2\nat = \"15:00\"\ndirection = 20\n"
       "[[weather]]\nday = 1\nat = \"завтра 15:00\"\nwind = \"южный\"\n",
       "ex.toml:9:8: wind of day 1 завтра 15:00 is named twice: day 2 15:00 at line 2 is the "
       "same point of the weather"},
      {"seed = 1\n[[rain]]\nday = 1\nfrom = \"13:00\"\nto = \"12:59\"\n",
       "ex.toml:5:6: to = \"12:59\": a time \"HH:MM\" from 13:00 to 23:59"},
      {"seed = 1\n[[rain]]\nday = 1\nnone = false\n",
       "ex.toml:4:8: none = false: true, for a dry day"},
      {"seed = 1\n[[rain]]\nday = 1\nnone = true\nfrom = \"10:00\"\n",
       "ex.toml:2:1: [[rain]] with none = true takes neither from nor to"},
      {"seed = 1\n[[rain]]\nday = 1\nnone = true\n[[rain]]\nday = 1\nfrom = \"10:00\"\n"
       "to = \"11:00\"\n",
       "ex.toml:5:1: one [[rain]] a day: day 1 has one at line 2"},
      {expect, "ex.toml:2:1: [[expect]] needs kind"},
      {expect + "kind = \"lab\"\n",
       "ex.toml:6:8: kind = \"lab\": one of \"analysis\", \"sample\", \"repair\", \"question\", "
       "\"weather\", \"report\""},
      {expect + "kind = \"repair\"\nenterprise = 3\n",
       "ex.toml:7:1: unknown key \"enterprise\": [[expect]] of kind \"repair\" takes kind, "
       "by_day, points, goal, by, station"},
      {expect + "kind = \"analysis\"\n",
       "ex.toml:2:1: [[expect]] of kind \"analysis\" needs enterprise"},
      {"seed = 1\n[[expect]]\nkind = \"repair\"\nstation = 1\nby_day = 1\npoints = 5\n",
       "ex.toml:2:1: [[expect]] of kind \"repair\" needs by"},
      {"seed = 1\n[[expect]]\nkind = \"repair\"\nstation = 1\nby_day = 1\nby = \"12:00\"\n"
       "points = 0\n",
       "ex.toml:7:10: points = 0: points 1 to 100"},
      {"seed = 1\n[[expect]]\nkind = \"repair\"\nstation = 1\nby_day = 1\nby = \"06:59\"\n"
       "points = 5\n",
       "ex.toml:6:6: by = \"06:59\": a time \"HH:MM\" from 07:00 to 24:00"},
      {expect + "kind = \"sample\"\nsquare = \"G\"\n",
       "ex.toml:7:10: square = \"G\": one of \"A\", \"B\", \"C\", \"D\", \"E\", \"F\""},
      {expect + "kind = \"sample\"\nsquare = \"A\"\nx = 3\n",
       "ex.toml:2:1: [[expect]] of kind \"sample\" takes a square or a point x, y, not both"},
      {expect + "kind = \"sample\"\n",
       "ex.toml:2:1: [[expect]] of kind \"sample\" needs a square or a point x, y"},
      {expect + "kind = \"sample\"\nx = 31\ny = 1\n",
       "ex.toml:7:5: x = 31: the map's x runs 1 to 30"},
      {expect + "kind = \"sample\"\nx = 3\n", "ex.toml:2:1: [[expect]] of kind \"sample\" needs y"},
      {expect + "kind = \"question\"\nenterprise = 3\nask = \"raised\"\nmessage = \"lab\"\n",
       "ex.toml:9:11: [[expect]] of kind \"question\" takes ask or message, not both"},
      {expect + "kind = \"question\"\nenterprise = 3\nask = \"end\"\n",
       "ex.toml:8:7: ask = \"end\": one of \"raised\", \"accident_end\""},
      {expect + "kind = \"weather\"\nreport = 7\n",
       "ex.toml:7:10: report = 7: there are reports 1 to 6"},
      {"seed = 1\n[[expect]]\nkind = \"report\"\nitem = 3\nmin_points = 5\nby_day = 1\n"
       "points = 5\nby = \"12:00\"\n",
       "ex.toml:8:1: unknown key \"by\": [[expect]] of kind \"report\" takes kind, by_day, "
       "points, goal, item, min_points"},
      {"seed = 1\n[[expect]]\nkind = \"report\"\nitem = 3\nmin_points = 5.5\nby_day = 1\n"
       "points = 5\n",
       "ex.toml:5:14: min_points = 5.5: item 3 gives above 0 up to 5 points"},
      {"seed = 1\n[[expect]]\nkind = \"report\"\nitem = 6\nby_day = 1\npoints = 5\n",
       "ex.toml:4:8: item = 6: the report has items 1 to 5"},
  };
  for (const auto& c : cases) {
    const ExerciseReading reading = ReadExercise(c.text, "ex.toml");
    // A refused file yields no exercise at all, not a partly filled one, so a caller cannot start
    // a game from half a record.
    EXPECT_FALSE(reading.exercise.has_value()) << c.text;
    EXPECT_EQ(reading.error, c.error) << c.text;
  }
}

TEST(ExerciseReader, TheReadmesExampleIsAGoodFile) {
  // If the file cannot be opened, the text is empty and the first search below fails its
  // assertion, so a wrong source directory does not pass unnoticed.
  std::ifstream in(std::string(KRENOT_SOURCE_DIR) + "/README.md");
  std::stringstream readme;
  readme << in.rdbuf();
  const std::string text = readme.str();
  const std::size_t section = text.find("## Exercises");
  ASSERT_NE(section, std::string::npos);
  // The search starts at the section's heading, so TOML blocks earlier in the README are passed
  // over and the first one after the heading is taken.
  const std::size_t open = text.find("```toml\n", section);
  ASSERT_NE(open, std::string::npos);
  const std::size_t from = open + 8;
  const std::size_t close = text.find("```", from);
  ASSERT_NE(close, std::string::npos);
  // Read reports the reader's own message and the extracted text, which shows at once what is
  // wrong with the documented example.
  const Exercise example = Read(text.substr(from, close - from));
  // These figures belong to the README's text. They also catch a search that has landed on some
  // other block, which might read without error.
  EXPECT_EQ(example.seed, 17);
  EXPECT_EQ(example.expectations.size(), 1u);
}

// The manual page's example, its roff escapes taken back to the characters they print.
TEST(ExerciseReader, TheManualPagesExampleIsAGoodFile) {
  std::ifstream in(std::string(KRENOT_SOURCE_DIR) + "/doc/krenot-exercise.5");
  std::stringstream page;
  page << in.rdbuf();
  const std::string text = page.str();
  // The newline before the macro ties the match to the start of a line, so the same letters within
  // a sentence are not taken for the heading.
  const std::size_t section = text.find("\n.SH EXAMPLES\n");
  ASSERT_NE(section, std::string::npos);
  const std::size_t open = text.find("\n.EX\n", section);
  ASSERT_NE(open, std::string::npos);
  // Five characters: the newline before the macro, the three of the macro, and the newline after
  // it.
  const std::size_t from = open + 5;
  const std::size_t close = text.find("\n.EE\n", from);
  ASSERT_NE(close, std::string::npos);
  std::string file;
  // Runs up to and including `close`, which is the newline in front of .EE. That newline ends the
  // example's last line, so the extracted file finishes the way a real one does.
  for (std::size_t i = from; i <= close; ++i) {
    // Two characters on the page stand for one in the file. The extra step here and the loop's own
    // step together pass both, so the second is not read again as text.
    if (text.compare(i, 2, "\\-") == 0) {
      file += '-';
      ++i;
    } else if (text.compare(i, 2, "\\e") == 0) {
      file += '\\';
      ++i;
    } else {
      // Any other backslash stops the test. Copied as it is, it would turn up as a puzzling TOML
      // error, or change a string without notice. An escape new to the page needs its own branch
      // above.
      ASSERT_NE(text[i], '\\') << "an escape the test does not know, at " << i;
      file += text[i];
    }
  }
  const Exercise example = Read(file);
  // The counts must follow the page. An example that lost a table in the extraction could still be
  // a good file, and only these numbers would show it.
  EXPECT_EQ(example.seed, 17);
  EXPECT_EQ(example.accidents.size(), 1u);
  EXPECT_EQ(example.weather.size(), 2u);
  EXPECT_EQ(example.expectations.size(), 4u);
}

TEST(ExerciseReader, ClockTimesAreHoursAndMinutesOfOneDay) {
  // The two ends of the range: 00:00 is 0 and 24:00 is 1440, the one time allowed in hour 24. In
  // between, 09:40 is 9 * 60 + 40 = 580.
  EXPECT_EQ(ParseClockTime("00:00"), 0);
  EXPECT_EQ(ParseClockTime("09:40"), 580);
  EXPECT_EQ(ParseClockTime("24:00"), 1440);
  // Exactly five characters with a colon in the middle are accepted, so a missing leading zero or
  // a trailing space is refused and not repaired. Narrower limits, such as 07:00 to 19:00 for an
  // accident, belong to the separate keys and not to this function.
  for (const char* bad : {"24:01", "12:60", "9:40", "09-40", "09:4", "", "a9:40", "09:40 "})
    EXPECT_EQ(ParseClockTime(bad), std::nullopt) << bad;
}

}  // namespace
