#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/scripted_terminal.h"
#include "run/game_watcher.h"
#include "tools/debrief/action_truth.h"
#include "tools/debrief/screen_deltas.h"

// Every screen the trainee saw during a replayed session, for the debrief page's player: the
// screen the game showed each time it asked for a key (frame n is the screen after n keys), kept
// as changes from one to the next, with what the player says of each.

struct FilmFrame {
  // Milliseconds since the session began: when key n was pressed and this screen came up (0 for
  // the first screen).
  std::int64_t ms = 0;
  std::int32_t day = 0;
  std::int32_t minute = 0;
  // The action (an index into SessionFilm::actions) that asked for the key, or -1 at the main
  // menu and between actions.
  int action = -1;
  int columns = 80;
  int cursorColumn = 1;
  int cursorRow = 1;
  bool operator==(const FilmFrame&) const = default;
};

struct FilmAction {
  int item = 0;
  std::int32_t day = 0;
  std::int32_t minute = 0;
  // Its first frame, and the frame after its last; an action that asked for no key has them
  // equal (the frame after it).
  std::size_t firstFrame = 0;
  std::size_t endFrame = 0;
  // The world's truth when it started.
  ActionTruth truth;
  bool operator==(const FilmAction&) const = default;
};

// The frame on which a day's grades are shown.
struct FilmReport {
  std::int32_t day = 0;
  std::size_t frame = 0;
  bool operator==(const FilmReport&) const = default;
};

struct SessionFilm {
  // The screens' changes, frame after frame, the first from a screen of zero bytes.
  std::vector<std::uint8_t> deltas;
  std::vector<FilmFrame> frames;
  std::vector<FilmAction> actions;
  std::vector<FilmReport> reports;
  // Whether the recording gave its keys' times; without them the frames come at an even pace.
  bool timed = false;
};

// The pace of keys whose recording gives no time.
inline constexpr std::int64_t kEvenPaceMs = 600;

// The time each key of the script was pressed, in the order the game reads them: the time the
// key's line gives (on a line of several keys, its last), or nothing.
std::vector<std::optional<std::int64_t>> ScriptKeyTimes(std::string_view script);

// Times for every key: a given time where there is one (never earlier than the key before), an
// untimed key kEvenPaceMs after the one before but not after the next given time.
std::vector<std::int64_t> PlayTimes(const std::vector<std::optional<std::int64_t>>& times);

// The screens, decoded: frame n's bytes. Empty when the deltas are damaged.
std::vector<ScreenBytes> FilmScreens(const SessionFilm& film);

// Films a session played on a scripted terminal: the terminal the game plays on, and the watcher
// that hands every call on to next. The film is complete once the session is over.
class FilmingTerminal : public Terminal, public GameWatcher {
 public:
  FilmingTerminal(ScriptedTerminal& inner, GameWatcher& next, SessionFilm& film,
                  std::vector<std::int64_t> keyTimes, bool timed);

  void Present(const ScreenFrame& frame) override;
  KeyPress ReadKey() override;
  TimeOfDay Now() override { return inner_.Now(); }

  void SeedChosen(std::int32_t seed) override { next_.SeedChosen(seed); }
  void AtMainMenu() override { next_.AtMainMenu(); }
  void ActionStarts(int item) override;
  void ActionEnds(int item) override;
  void Shown(const ShownEvent& event) override { next_.Shown(event); }
  void DayReported(const DayReport& report) override;
  void DayClosed(std::int32_t closedAt) override { next_.DayClosed(closedAt); }

  // The session is over: an action it stopped inside ends with the last frame.
  void Finish();

 private:
  ScriptedTerminal& inner_;
  GameWatcher& next_;
  SessionFilm& film_;
  std::vector<std::int64_t> keyTimes_;
  ScreenBytes shown_{};
  ScreenBytes filmed_{};
  int columns_ = 80;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  int action_ = -1;
};
