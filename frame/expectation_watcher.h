#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exercise/exercise.h"
#include "run/game_watcher.h"
#include "world/world_state.h"

// How one expectation of an exercise went: met or not, when it was first met (the game's day and
// minute), and for a miss why, in a short line for the instructor.
struct ExpectationResult {
  bool met = false;
  int day = 0;
  int minute = 0;
  std::string why;
  // The expectation's points, earned only when met.
  int points = 0;
  bool operator==(const ExpectationResult&) const = default;
};

// Scores an exercise's expectations from what the game tells its watcher, and passes every call
// on to the next watcher, so a recording still hears all. A deadline includes its own minute;
// an expectation is met once, the first time; what comes after its deadline does not meet it.
class ExpectationWatcher : public GameWatcher {
 public:
  ExpectationWatcher(const Exercise& exercise, GameWatcher& next);

  void SeedChosen(std::int32_t seed) override;
  void AtMainMenu() override;
  void ActionStarts(int item) override;
  void ActionEnds(int item) override;
  void Shown(const ShownEvent& event) override;
  void DayReported(const DayReport& report) override;
  void DayClosed(std::int32_t closedAt) override;

  // One result per expectation, in the exercise's order; misses so far until the game is over.
  const std::vector<ExpectationResult>& Results() const { return results_; }
  // The points of the expectations met, and of them all.
  int PointsMet() const;
  int PointsPossible() const;

 private:
  // A lab sent to an enterprise today, and whether it has since been given another task.
  struct LabVisit {
    int lab = 0;
    int enterprise = 0;
    std::int32_t arriveAt = 0;
    bool left = false;
  };

  void StartDay(std::int32_t day);
  void LabSent(const ShownEvent& event);
  void EnterpriseTold(int enterprise, std::int32_t minute);
  void AnalysisFrom(int enterprise, std::int32_t minute);
  // Expectation i happened at (day, minute): met if that is within its deadline and it was not
  // met before.
  void Happened(std::size_t i, std::int32_t day, std::int32_t minute);

  std::vector<ExerciseExpectation> expectations_;
  std::vector<ExpectationResult> results_;
  // The base of each miss's line, before any "first at" note.
  std::vector<std::string> missed_;
  GameWatcher& next_;
  // What an analysis needs, for the day being played: the labs sent to enterprises and the
  // minute each enterprise was first told that a lab is coming.
  std::int32_t day_ = 0;
  std::vector<LabVisit> visits_;
  std::array<std::optional<std::int32_t>, kSourceCount + 1> toldAt_;
};
