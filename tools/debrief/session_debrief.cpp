/*
 * Replays a key script through the game without a display and gathers what happened into a
 * SessionDebrief. DebriefScript parses the script, chains the watchers (the film, then the scorer
 * if there is an exercise, then Collector) and plays the session. Collector turns the calls it
 * hears into days, actions and reports. It shares the global World with the game: it copies World
 * when an action starts and compares it when the action ends. The two Finish calls come after
 * PlaySession, since they close what the session left open.
 */
#include "tools/debrief/session_debrief.h"

#include <algorithm>

#include "console/console.h"
#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/key_script.h"
#include "platform/scripted_terminal.h"
#include "program/session_setup.h"
#include "run/selections.h"
#include "tools/debrief/html_text.h"
#include "tools/debrief/other_answers.h"

namespace {

// What an action left in the world that says what it did; empty when it changed nothing of
// the kind (a refusal, or a look at a screen).
std::string DescribeChanges(int item, const WorldState& before, const WorldState& after) {
  // The parts are collected first and joined with "; " at the end, so an item that matches no
  // branch gives an empty text.
  std::vector<std::string> parts;
  if (item == 5) {
    for (int l = 1; l <= kLabCount; ++l) {
      const MobileLab& lab = after.labs[l];
      // A lab that this action did not touch, or that has no task now, says nothing: work it was
      // already doing before the action compares equal and is left out.
      if (lab == before.labs[l] || lab.task == 0) continue;
      const std::string who = "ПСК " + std::to_string(l);
      if (lab.task == 1) {
        parts.push_back(who + ": пробы воздуха в точке (" + std::to_string(lab.x) + ", " +
                        std::to_string(lab.y) + ") до " + ClockText(lab.workEndAt));
      } else {
        parts.push_back(who + ": анализ выбросов предприятия " + std::to_string(lab.source) +
                        " до " + ClockText(lab.workEndAt));
      }
    }
  } else if (item == 6) {
    if (!(after.crew == before.crew))
      parts.push_back("бригада на ССК " + std::to_string(after.crew.station) + ", ремонт до " +
                      ClockText(after.crew.busyUntil));
  } else if (item == 7) {
    // The selection is read from the live global, not from before or after, so this must run as
    // the action ends, before another choice changes it. Item 7 therefore names its enterprise
    // even when nothing else changed.
    parts.push_back("предприятие " + std::to_string(SelectedSource));
    for (int k = 1; k <= kSourceCount; ++k)
      if (after.sources[k].labAccepted != before.sources[k].labAccepted)
        parts.push_back("предприятие " + std::to_string(k) + " извещено о ПСК");
  }
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

class Collector : public GameWatcher {
 public:
  explicit Collector(SessionDebrief& debrief) : debrief_(debrief) {}

  void SeedChosen(std::int32_t seed) override { debrief_.seed = seed; }

  void ActionStarts(int item) override {
    log_.ActionStarts();
    // A copy of the whole world, because the game goes on changing World in place and
    // DescribeChanges needs the old state to compare with.
    before_ = World;
    current_ = ActionRecord{};
    current_.item = item;
    current_.day = World.clock.day;
    current_.minute = World.clock.minute;
    inAction_ = true;
  }

  void ActionEnds(int item) override {
    current_.finished = true;
    current_.endDay = World.clock.day;
    current_.endMinute = World.clock.minute;
    current_.detail = DescribeChanges(item, before_, World);
    // Filed under the day the action started, even when it ran into the next one.
    Day(current_.day).actions.push_back(current_);
    inAction_ = false;
    log_.Refresh();
  }

  void Shown(const ShownEvent& event) override { log_.Shown(event); }

  void DayReported(const DayReport& report) override {
    log_.DayEnds();
    DayDebrief& day = Day(report.day);
    day.report = report;
    // The truth is taken at the moment of the report, since World moves on to later days
    // afterwards. Recording the day in truthRead_ keeps Finish from replacing this truth with a
    // later one.
    day.truth = ReadDayTruth();
    day.defaultGrade = GradeOfAnswers(DefaultAnswers(), report);
    truthRead_.push_back(report.day);
  }

  // The session stopped: an action still running, and the truth of a day without its report.
  void Finish() {
    if (World.clock.day < 1) return;  // the scenario was never made
    // The record keeps finished false, and its end is simply where the clock stood when the keys
    // ran out.
    if (inAction_) {
      current_.endDay = World.clock.day;
      current_.endMinute = World.clock.minute;
      current_.detail = DescribeChanges(current_.item, before_, World);
      Day(current_.day).actions.push_back(current_);
    }
    const std::int32_t today = World.clock.day;
    if (std::find(truthRead_.begin(), truthRead_.end(), today) == truthRead_.end())
      Day(today).truth = ReadDayTruth();
    log_.Refresh();
    // The log is handed out last, when the calls to Day above have added any day that was still
    // lacking.
    for (DayDebrief& day : debrief_.days) day.log = log_.Take(day.day);
  }

 private:
  // Finds the record of day d or makes one, keeping the days in ascending order. The reference
  // holds only until the next call that adds a day, because growing and sorting the vector move
  // its elements.
  DayDebrief& Day(std::int32_t d) {
    for (DayDebrief& day : debrief_.days)
      if (day.day == d) return day;
    debrief_.days.push_back(DayDebrief{});
    debrief_.days.back().day = d;
    std::sort(debrief_.days.begin(), debrief_.days.end(),
              [](const DayDebrief& a, const DayDebrief& b) { return a.day < b.day; });
    // Sorting may have moved the new day away from the back: adding 2 to days 1 and 3 leaves 3
    // there. So it is looked up again.
    for (DayDebrief& day : debrief_.days)
      if (day.day == d) return day;
    return debrief_.days.back();
  }

  SessionDebrief& debrief_;
  WorldState before_;
  ActionRecord current_;
  bool inAction_ = false;
  std::vector<std::int32_t> truthRead_;
  ProcessLogger log_;
};

}  // namespace

bool DebriefScript(const std::string& script, std::optional<std::int32_t> seed,
                   SessionDebrief& debrief, std::string& error, const Exercise* exercise) {
  // The days are added to whatever debrief already holds, so the caller passes a fresh one. After
  // a failure it may be partly filled.
  std::vector<ScriptStep> steps;
  if (!ParseKeyScript(script, steps, error)) return false;
  const ChosenSeed chosen = ChooseSeed(seed, script);
  GameOptions options;
  options.seed = chosen.seed;
  debrief.seedFrom = chosen.source;
  // Counted here because the steps are moved into the terminal further down.
  debrief.keys = static_cast<std::size_t>(KeyCount(steps));
  debrief.trainee = RecordedName(script).value_or("");

  Collector collector(debrief);
  options.watcher = &collector;
  // The scorer hears the game first and hands every call on to the collector.
  std::optional<ExpectationWatcher> scorer;
  if (exercise) {
    options.exercise = exercise;
    debrief.exercise = *exercise;
    scorer.emplace(*exercise, collector);
    options.watcher = &*scorer;
  }
  ScriptedTerminal terminal(std::move(steps));
  // The film hears the game first, and the screens before every key.
  const std::vector<std::optional<std::int64_t>> times = ScriptKeyTimes(script);
  const bool timed =
      std::any_of(times.begin(), times.end(), [](const auto& t) { return t.has_value(); });
  // The film takes the watcher set so far, scorer or collector, as its next one; only then does it
  // become the game's watcher itself. The other order would make it hand calls on to itself.
  FilmingTerminal filming(terminal, *options.watcher, debrief.film, PlayTimes(times), timed);
  options.watcher = &filming;
  const SessionResult result = PlaySession(filming, options);
  // Closed before the ending is looked at, so the film is complete for a failed game too.
  filming.Finish();
  if (result.ending == SessionResult::Ending::kFatal) {
    error = result.message;
    return false;
  }
  if (scorer) debrief.expectations = scorer->Results();
  debrief.ended = result.ending == SessionResult::Ending::kEnd;
  collector.Finish();
  return true;
}

// The pointer leads into session.days, so it is good only while the session lives and its days are
// not changed.
const WorldState* CityOf(const SessionDebrief& session) {
  return session.days.empty() ? nullptr : &session.days.front().truth.world;
}
