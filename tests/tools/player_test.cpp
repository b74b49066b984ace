// The debrief page's session player: the screens' changes rebuild every screen the trainee saw,
// each frame knows its time, day, clock and action, the day's markers and the truth beside the
// screen, and the page holds it all within the yardstick's size.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/data_files.h"
#include "platform/key_script.h"
#include "program/exercise_setup.h"
#include "tests/support/harness.h"
#include "tests/support/key_times.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/html_check.h"
#include "tests/tools/recorded_session.h"
#include "tools/debrief/player_assets.h"
#include "tools/debrief/player_data.h"
#include "tools/debrief/player_section.h"
#include "tools/debrief/screen_deltas.h"
#include "tools/debrief/session_debrief.h"
#include "tools/debrief/session_film.h"
#include "tools/debrief/session_page.h"
#include "world/dispersion.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::vector<std::uint8_t> Delta(const ScreenBytes& before, const ScreenBytes& after) {
  std::vector<std::uint8_t> out;
  AppendScreenDelta(before, after, out);
  return out;
}

// The position must end at the end of the delta. In a film the changes lie one after another, so a
// byte left over would be read as the start of the next change.
ScreenBytes Applied(ScreenBytes screen, const std::vector<std::uint8_t>& delta) {
  std::size_t at = 0;
  EXPECT_TRUE(ApplyScreenDelta(delta, at, screen));
  EXPECT_EQ(at, delta.size());
  return screen;
}

// Cells count from 0 along rows of 80, two bytes each with the character first: cell 160 opens row
// 3 and cell 1999 is the last of the screen.
void SetCell(ScreenBytes& s, int cell, std::uint8_t ch, std::uint8_t attribute) {
  s[static_cast<std::size_t>(2 * cell)] = ch;
  s[static_cast<std::size_t>(2 * cell + 1)] = attribute;
}

// A screen of blanks in white on blue with a line of text on row 3.
ScreenBytes Menu() {
  ScreenBytes s{};
  for (int c = 0; c < kScreenCells; ++c) SetCell(s, c, ' ', 0x17);
  // These 23 characters fill cells 160 to 182, the range that the highlight case of the delta test
  // recolours; a change of length here needs the same change there.
  const std::string text = "Metro report of the day";
  for (std::size_t i = 0; i < text.size(); ++i)
    SetCell(s, 160 + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), 0x1e);
  return s;
}

// Collects six bits a digit and gives out a byte as soon as eight are held. For "TW", 19 and 22,
// the bits are 19 * 64 + 22 = 1238 with a count of 12; the count drops to 4, and 1238 >> 4 is 77,
// the letter M. The four bits left over wait for the next digit.
std::vector<std::uint8_t> FromBase64(const std::string& text) {
  std::vector<std::uint8_t> out;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::size_t v = digits.find(c);
    // Padding and line breaks are no digits and are passed over. Bits that never make up a full
    // byte are dropped at the end.
    if (v == std::string::npos) continue;
    // Bits already given out stay above the count; the mask below removes them from later bytes,
    // and in time they fall off the top of the 32.
    bits = bits << 6 | static_cast<std::uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> count & 0xff));
    }
  }
  return out;
}

// Unpacks one whole zlib stream, however long, through a fixed buffer. It reports a bad stream as
// a test failure and still returns what it got.
std::string Inflated(const std::vector<std::uint8_t>& bytes) {
  z_stream z{};
  EXPECT_EQ(inflateInit(&z), Z_OK);
  // The zlib interface takes a pointer that is not const here, though inflate only reads from it.
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char buffer[65536];
  int status = Z_OK;
  // All the input is handed over at once, so a stream that is cut short soon leaves inflate unable
  // to go on, and it returns an error in place of Z_OK. Damaged data ends the loop likewise, and
  // the check for Z_STREAM_END catches both.
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  }
  EXPECT_EQ(status, Z_STREAM_END);
  inflateEnd(&z);
  return out;
}

// The text of the page's <script> of this id.
std::string ScriptText(const std::string& page, const std::string& id) {
  // The closing bracket is part of what is sought, so id must be the last attribute of the tag. An
  // id that is not found gives an empty string, which Inflated then reports as a bad stream.
  const std::string open = "id=\"" + id + "\">";
  const std::size_t from = page.find(open);
  if (from == std::string::npos) return "";
  const std::size_t start = from + open.size();
  return page.substr(start, page.find("</script>", start) - start);
}

std::string ScreenRows(const ScreenBytes& bytes, int columns) {
  SeenScreen seen;
  seen.bytes = bytes;
  seen.columns = columns;
  std::string text;
  for (const std::string& row : ScreenText(seen)) text += row + "\n";
  return text;
}

// Members are initialised in the order they are declared, and this order matters: the folder must
// exist before the session is recorded into it, and the file is read back only after that.
struct Recorded {
  TempFolder folder;
  std::vector<SeenScreen> screens = RecordSession(folder.File("trainee.txt"));
  std::string text = folder.Read("trainee.txt");
};

// Replays a script into its debrief. The data directories are set on each call, so that a test can
// also run alone.
SessionDebrief Debriefed(const std::string& script, const Exercise* exercise = nullptr) {
  SetDataDirectories({KRENOT_DATA_DIR});
  SessionDebrief session;
  std::string error;
  // An ASSERT needs a function returning void, so a failure is only noted here and the caller goes
  // on with whatever the session holds.
  EXPECT_TRUE(DebriefScript(script, std::nullopt, session, error, exercise)) << error;
  return session;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(ScreenDeltas, EveryKindOfChangeRebuildsTheScreenAfterIt) {
  const ScreenBytes menu = Menu();
  ScreenBytes oneCell = menu;
  SetCell(oneCell, 1999, 'X', 0x17);
  ScreenBytes highlight = menu;
  // Only the attribute bytes change, from 0x1e to 0x1f, so the characters need not be sent again;
  // the limit of 6 bytes for 23 cells holds them to that.
  for (int c = 160; c < 183; ++c) highlight[static_cast<std::size_t>(2 * c + 1)] = 0x1f;
  // Two unchanged cells lie between cells 400 and 403, few enough to be sent along in one run. In
  // the next screen nineteen lie between 400 and 420, where a second run is cheaper. The signs
  // there keep the menu's colour, so only characters change.
  ScreenBytes nearby = menu;
  SetCell(nearby, 400, '1', 0x4e);
  SetCell(nearby, 403, '2', 0x4e);
  ScreenBytes apart = menu;
  SetCell(apart, 400, '1', 0x17);
  SetCell(apart, 420, '2', 0x17);
  ScreenBytes window = menu;
  // The whole of row 11 in one colour, half of it one sign and half another, so that the
  // characters must be packed as two repeats.
  for (int c = 800; c < 880; ++c) SetCell(window, c, c < 840 ? 0xcd : 0xba, 0x70);
  ScreenBytes noise{};
  // The fixed seed gives the same noise on every run. Bits 16 to 23 are taken because the low bits
  // of such a generator repeat after a few steps.
  std::uint32_t seed = 12345;
  for (std::uint8_t& b : noise)
    b = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  const struct {
    const char* what;
    ScreenBytes before;
    ScreenBytes after;
    // The limits keep the packing honest as well as correct. Noise does not pack: 2000 cells of
    // two bytes are 4000, which leaves 100 bytes for describing the runs.
    std::size_t most;  // bytes the change may take
  } cases[] = {
      {"the same screen", menu, menu, 1},
      {"from a screen of zeros", ScreenBytes{}, menu, 70},
      {"the last cell's character", menu, oneCell, 6},
      {"a highlight moved onto a line", menu, highlight, 6},
      {"two cells close together: one run", menu, nearby, 14},
      {"two cells far apart: two runs", menu, apart, 12},
      {"a frame line in runs of one sign", menu, window, 14},
      {"every byte at random", menu, noise, 4100},
      {"back to the menu", noise, menu, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> delta = Delta(c.before, c.after);
    EXPECT_TRUE(Applied(c.before, delta) == c.after);
    EXPECT_LE(delta.size(), c.most);
  }
}

TEST(ScreenDeltas, AChangeCutShortOrPastTheScreenIsRefused) {
  const std::vector<std::uint8_t> delta = Delta(Menu(), ScreenBytes{});
  // Every shorter beginning must be refused, the empty one included. So an unchanged screen, too,
  // takes a byte, and its limit of 1 in the test above is exact.
  for (std::size_t cut = 0; cut < delta.size(); ++cut) {
    // A new screen and position each time, so that nothing a refused change may have done before
    // it failed is carried into the next round.
    ScreenBytes screen = Menu();
    std::size_t at = 0;
    const std::vector<std::uint8_t> part(delta.begin(), delta.begin() + static_cast<long>(cut));
    EXPECT_FALSE(ApplyScreenDelta(part, at, screen)) << cut;
  }
  // Changes made by hand that break one rule each. In the first, 0xcf 0x0f is the starting cell,
  // seven bits to a byte with the low ones first: 79 + 15 * 128 = 1999. A run of two cells from
  // there would pass the end of the screen.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } bad[] = {
      {"a run past the last cell", {1, 0xcf, 0x0f, 2, 1, 'x', 1, 0x07}},  // cells 1999..2000
      {"a run of no cells", {1, 0, 0, 5, 'x', 7}},
      {"a mode beyond the four", {1, 0, 1, 16, 'x'}},
      {"repeats that overrun the run", {1, 0, 2, 3, 5, 'x', 0}},
  };
  for (const auto& b : bad) {
    ScreenBytes screen{};
    std::size_t at = 0;
    EXPECT_FALSE(ApplyScreenDelta(b.bytes, at, screen)) << b.what;
  }
}

TEST(PlayerFilm, KeysTakeTheTimesOfTheirLinesAndTheRestAnEvenPace) {
  using Times = std::vector<std::optional<std::int64_t>>;
  // given holds what the script's lines say, one entry a key; played is the time the player uses.
  // A key without a time comes 600 ms after the one before. In the third case the second key would
  // come at 1200 but is held to the 1000 of its line, and Enter follows at 1600. In the fourth,
  // snap, state and the lone comment are no keys and give no entry, and Esc's 4000 is raised to
  // 5000 because time may not run back. Marks such as t=12x or #t=5 count as no time.
  const struct {
    const char* script;
    Times given;
    std::vector<std::int64_t> played;
  } cases[] = {
      {"# seed 3\nSpace # t=1200\nEnter # t=2500\n", {1200, 2500}, {1200, 2500}},
      {"Space Space\nEnter\n", {{}, {}, {}}, {600, 1200, 1800}},
      // A line of several keys gives its time to the last; the ones before it come at the pace,
      // no later than that time.
      {"Right*3 # t=1000\nEnter\n", {{}, {}, 1000, {}}, {600, 1000, 1000, 1600}},
      {"snap\n\"ab\" # t=5000\nstate\n# t=9\nEsc # t=4000\n", {{}, 5000, 4000}, {600, 5000, 5000}},
      {"Space # t=12x\nSpace #t=5\n", {{}, {}}, {600, 1200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const Times times = ScriptKeyTimes(c.script);
    EXPECT_EQ(times, c.given);
    EXPECT_EQ(PlayTimes(times), c.played);
  }
}

TEST(PlayerFilm, TheFilmRebuildsEveryScreenTheTraineeSawBeforeEachKey) {
  const Recorded recorded;
  // Without its keys' times the recording plays at an even pace.
  const SessionDebrief session = Debriefed(WithoutKeyTimes(recorded.text));
  const SessionFilm& film = session.film;
  // One frame for each screen the session showed while waiting for a key, so both lists are
  // compared by the same index.
  ASSERT_EQ(film.frames.size(), recorded.screens.size());
  const std::vector<ScreenBytes> screens = FilmScreens(film);
  ASSERT_EQ(screens.size(), recorded.screens.size());
  for (std::size_t n = 0; n < screens.size(); ++n) {
    const SeenScreen& seen = recorded.screens[n];
    // Each screen is built on the one before it, so one wrong frame would spoil those after it as
    // well; stopping here shows the first.
    ASSERT_TRUE(screens[n] == seen.bytes) << "frame " << n << "\n"
                                          << ScreenRows(screens[n], seen.columns);
    EXPECT_EQ(film.frames[n].columns, seen.columns) << n;
    EXPECT_EQ(film.frames[n].cursorColumn, seen.cursorColumn) << n;
    EXPECT_EQ(film.frames[n].cursorRow, seen.cursorRow) << n;
  }
  // The title in 40 columns first, the map in 80 later.
  EXPECT_EQ(film.frames.front().columns, 40);
  EXPECT_EQ(film.frames.back().columns, 80);
  EXPECT_FALSE(film.timed);
  // Frame n comes after n keys, so at an even pace it stands at n times the pace.
  for (std::size_t n = 1; n < film.frames.size(); ++n)
    EXPECT_EQ(film.frames[n].ms, static_cast<std::int64_t>(n) * kEvenPaceMs) << n;
  // With them, the recorded pace.
  const SessionFilm timed = Debriefed(recorded.text).film;
  EXPECT_TRUE(timed.timed);
  // Only the order is checked here; the yardstick test below compares the exact times with the
  // lines of its recording.
  for (std::size_t n = 1; n < timed.frames.size(); ++n)
    EXPECT_GE(timed.frames[n].ms, timed.frames[n - 1].ms) << n;
}

TEST(PlayerFilm, EachFrameKnowsItsDayClockAndActionAndEachDayItsReport) {
  const Recorded recorded;
  const SessionDebrief session = Debriefed(recorded.text);
  const SessionFilm& film = session.film;
  const std::vector<ScreenBytes> screens = FilmScreens(film);
  // The film's actions are the debrief's, in order.
  std::vector<const ActionRecord*> records;
  // The pointers lead into session.days and hold as long as session is left unchanged.
  for (const DayDebrief& day : session.days)
    for (const ActionRecord& a : day.actions) records.push_back(&a);
  ASSERT_EQ(film.actions.size(), records.size());
  // The actions' half-open ranges, firstFrame up to but not including endFrame, are spread over
  // the frames here and later compared with the action each frame names itself. A frame in no
  // range keeps -1, as in the main menu.
  std::vector<int> owner(film.frames.size(), -1);
  for (std::size_t a = 0; a < film.actions.size(); ++a) {
    const FilmAction& action = film.actions[a];
    EXPECT_EQ(action.item, records[a]->item);
    EXPECT_EQ(action.day, records[a]->day);
    EXPECT_EQ(action.minute, records[a]->minute);
    EXPECT_LT(action.firstFrame, action.endFrame) << "every action of the session asks for keys";
    // The key that chose it is the last one read before its first frame: krenot --resume --at
    // that key plays the keys before it and hands over at the main menu.
    ASSERT_GE(action.firstFrame, 1u);
    EXPECT_LT(film.frames[action.firstFrame - 1].action, 0)
        << "the choice is made in the main menu";
    for (std::size_t n = action.firstFrame; n < action.endFrame; ++n)
      owner[n] = static_cast<int>(a);
    // Its first screen is the action's, under the clock at its start.
    EXPECT_EQ(film.frames[action.firstFrame].day, action.day);
    // The clock may already have moved on when the action's first screen waits for a key, so it
    // need only be no earlier than the start.
    EXPECT_GE(film.frames[action.firstFrame].minute, action.minute);
  }
  for (std::size_t n = 0; n < film.frames.size(); ++n)
    EXPECT_EQ(film.frames[n].action, owner[n]) << n;
  // Days and clocks never go back.
  for (std::size_t n = 1; n < film.frames.size(); ++n) {
    const FilmFrame& a = film.frames[n - 1];
    const FilmFrame& b = film.frames[n];
    // Minutes are compared only within one day, because the clock starts again with the next.
    EXPECT_TRUE(b.day > a.day || (b.day == a.day && b.minute >= a.minute)) << n;
  }
  // Each report's frame shows the day's grades.
  ASSERT_EQ(film.reports.size(), 2u);
  for (const FilmReport& r : film.reports) {
    const std::string rows = ScreenRows(screens[r.frame], 80);
    EXPECT_TRUE(Has(rows, "ВАША ОЦЕНКА ЗА ПРОШЕДШИЙ РАБОЧИЙ ДЕНЬ")) << rows;
    EXPECT_EQ(film.frames[r.frame].day, r.day);
  }
}

TEST(PlayerFilm, TheTruthBesideTheScreenIsTheWorldsWhenTheActionStarts) {
  const Recorded recorded;
  const SessionDebrief session = Debriefed(recorded.text);
  const SessionFilm& film = session.film;
  // Gives the first action of that day and item, or null, so each use is checked first. The
  // pointer leads into film.actions.
  const auto find = [&](int day, int item) -> const FilmAction* {
    for (const FilmAction& a : film.actions)
      if (a.day == day && a.item == item) return &a;
    return nullptr;
  };
  // Day 1: the crew is sent to station 1, out of order since the day began, after both labs.
  const FilmAction* crew = find(1, 6);
  ASSERT_NE(crew, nullptr);
  EXPECT_EQ(crew->truth.minute, crew->minute);
  ASSERT_EQ(crew->truth.stations.size(), 4u);
  // A search backwards from position 0 can only match at the very start, so this asks whether the
  // line begins with the text.
  EXPECT_EQ(crew->truth.stations[0].rfind("ССК 1: неисправна", 0), 0u) << crew->truth.stations[0];
  // The truth is taken as the action starts, so the crew is still free in the action that sends it
  // out; the order's effect shows only in the later break.
  EXPECT_EQ(crew->truth.crew, "Бригада свободна");
  ASSERT_EQ(crew->truth.labs.size(), 2u);
  for (const std::string& lab : crew->truth.labs) EXPECT_FALSE(Has(lab, "свободна")) << lab;
  // The break after it finds the crew at work on station 1.
  const FilmAction* rest = find(1, 9);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->truth.crew.rfind("Бригада на ССК 1, ремонт до ", 0), 0u) << rest->truth.crew;
  // Enterprise 8's accident of day 1, once it has begun.
  const EmissionSource& eight = session.days.front().truth.world.sources[8];
  // kNoAccident stands for no accident. Without this check the loop below could pass with nothing
  // ever to list.
  ASSERT_LT(eight.accidentEnd, kNoAccident);
  for (const FilmAction& a : film.actions) {
    if (a.day != 1) continue;
    bool listed = false;
    for (const std::string& line : a.truth.emissions)
      listed = listed || (Has(line, "Предприятие 8:") && Has(line, "авария"));
    // The accident counts from its first minute and no longer at its end: an action starting
    // exactly at accidentEnd must not list it. Each action is checked both ways, for a missing
    // line and for one too many.
    EXPECT_EQ(listed, a.minute >= eight.accidentStart && a.minute < eight.accidentEnd) << a.minute;
  }
  // The first day's first action: the labs at their base.
  EXPECT_EQ(film.actions.front().truth.labs.front(), "ПСК 1: свободна, на базе");
  EXPECT_TRUE(film.actions.front().truth.places.empty());
  // The crew's action finds both labs out, each at the place it was sent to.
  ASSERT_EQ(crew->truth.places.size(), 2u);
  EXPECT_EQ(crew->truth.places[0].lab, 1);
  EXPECT_EQ(crew->truth.places[1].lab, 2);

  // The maps are the true concentrations at the action's minute, as the game computes them.
  const WorldState saved = World;
  World = session.days.front().truth.world;
  for (const FilmAction* a : {crew, rest}) {
    // bins has no coordinates of its own, so the loops must go in its order: the highest row first
    // and columns from 1 up. Point (x, y) is thus cell (kMapRows - y) * kMapColumns + x - 1.
    std::size_t cell = 0;
    for (int y = kMapRows; y >= 1; --y) {
      for (int x = 1; x <= kMapColumns; ++x, ++cell) {
        const Concentrations c = ConcentrationAt(x, y, a->minute);
        // Ingredients count from 1 in all three arrays. Each concentration is sorted into its bin
        // by that ingredient's own mpc.
        for (int j = 1; j <= kIngredientCount; ++j)
          ASSERT_EQ(a->truth.maps[j].bins[cell], ConcentrationBin(c[j], World.ingredients[j].mpc))
              << "at " << a->minute << ", (" << x << ", " << y << "), ingredient " << j;
      }
    }
  }
  World = saved;
}

TEST(PlayerPage, TheDaysMarkersNameActionsHiddenEventsDeadlinesAndTheReport) {
  SetDataDirectories({KRENOT_DATA_DIR});
  // Three expectations for day 1: the first is met by the keys below, while the weather report and
  // the 12 points for item 4 are missed. The marker counts further down depend on this and on the
  // keys, so change them together.
  const std::string exerciseText =
      "title = \"Проверка\"\nseed = 3\n"
      "[[expect]]\nkind = \"analysis\"\nenterprise = 4\nby_day = 1\nby = \"08:00\"\npoints = 10\n"
      "[[expect]]\nkind = \"weather\"\nreport = 6\nby_day = 1\nby = \"10:00\"\npoints = 5\n"
      "[[expect]]\nkind = \"report\"\nitem = 4\nmin_points = 12\nby_day = 1\npoints = 3\n";
  // Lab 2 to enterprise 4, the enterprise told; a break until tomorrow; the report.
  const std::string recording =
      "# seed 3\n" + ExerciseHeaderLines(exerciseText) + kStartUpKeys +
      "Right*4 Enter Down Enter Left*3 Down*3 Enter Space Esc Space "
      "Right*6 Enter Left*3 Down*3 Enter Enter Enter Space Esc Esc Space "
      "Right*8 Enter Down Enter Space Enter Enter Enter Enter Enter Enter Space Enter Space Enter "
      "Space Enter Space Space Enter Enter Space Space Space End\n";
  // No exercise file is named; the exercise comes back out of the header lines that the recording
  // carries after its seed.
  const ChosenExercise chosen = ChooseExercise(std::nullopt, false, recording, "trainee.txt");
  // The error is checked before the exercise is dereferenced. The pointer passed to Debriefed
  // leads into chosen, which lives to the end of the test.
  ASSERT_EQ(chosen.error, "");
  const SessionDebrief session = Debriefed(recording, &*chosen.file.exercise);
  ASSERT_FALSE(session.days.empty());
  const DayDebrief& day = session.days.front();
  const std::vector<TimelineMarker> markers = DayMarkers(session, day);
  using Kind = TimelineMarker::Kind;
  // Asking the map for a kind that has no marker gives 0, so a missing kind fails its own check
  // and nothing else.
  std::map<Kind, int> kinds;
  for (const TimelineMarker& m : markers) ++kinds[m.kind];
  EXPECT_EQ(kinds[Kind::kAction], 3);
  EXPECT_EQ(kinds[Kind::kMet], 1) << "the analysis by 08:00";
  EXPECT_EQ(kinds[Kind::kMissed], 2) << "the forecast and item 4";
  EXPECT_EQ(kinds[Kind::kReport], 1);
  EXPECT_GE(kinds[Kind::kStation], 1) << "station 1 is out of order";
  for (std::size_t i = 1; i < markers.size(); ++i)
    EXPECT_LE(markers[i - 1].minute, markers[i].minute);
  for (const TimelineMarker& m : markers) {
    // A marker's frame serves as an index into the film, here and further down, so it must lie
    // within it.
    EXPECT_LT(m.frame, session.film.frames.size()) << m.title;
    EXPECT_FALSE(m.title.empty());
    if (m.kind == Kind::kAction) {
      bool starts = false;
      for (const FilmAction& a : session.film.actions) starts = starts || a.firstFrame == m.frame;
      EXPECT_TRUE(starts) << m.title;
    }
    if (m.kind == Kind::kMet) {
      // The title shows the hour without its leading zero, so the exercise's "08:00" is sought as
      // 8:00.
      EXPECT_TRUE(Has(m.title, "Срок 8:00: ")) << m.title;
    }
    if (m.kind == Kind::kReport) {
      EXPECT_EQ(m.frame, session.film.reports.front().frame);
      EXPECT_TRUE(Has(m.title, "Справка: оценка ")) << m.title;
    }
  }
  // A hidden event takes the player to the first screen at or after its minute.
  for (const TimelineMarker& m : markers) {
    if (m.kind != Kind::kStation || m.minute == 0) continue;
    const FilmFrame& f = session.film.frames[m.frame];
    // When the day has no screen left after the event, the marker leads to the next day, whose
    // clock starts again; only within day 1 can the minutes be compared.
    EXPECT_TRUE(f.day > 1 || f.minute >= m.minute) << m.title;
  }
}

TEST(PlayerPage, ThePageHoldsTheFilmCompressedWithItsScriptsAndFontInline) {
  const Recorded recorded;
  const SessionDebrief session = Debriefed(recorded.text);
  const std::string page = SessionPage(session, "trainee.txt");
  EXPECT_EQ(HtmlProblem(page), "");
  EXPECT_TRUE(Has(page, "<section class=\"player\" id=\"player\""));
  // Despite the name these bytes are still compressed; the film's changes come out of Inflated.
  const std::vector<std::uint8_t> deltas = FromBase64(ScriptText(page, "player-screens"));
  const std::string screens = Inflated(deltas);
  EXPECT_TRUE(std::vector<std::uint8_t>(screens.begin(), screens.end()) == session.film.deltas);
  EXPECT_EQ(Inflated(FromBase64(ScriptText(page, "player-data"))), PlayerData(session));
  // The browser build's own screen code and font, as built in; none of it ends a script early.
  for (const std::string_view file :
       {kScreenTextScript, kScreenScript, kScreenMirrorScript, kPlayerScript}) {
    // Needed because the two searches below would also pass for an empty text.
    EXPECT_FALSE(file.empty());
    EXPECT_EQ(file.find("</script"), std::string_view::npos);
    EXPECT_TRUE(Has(page, std::string(file)));
  }
  EXPECT_TRUE(Has(std::string(kScreenScript), "class KrenotScreen"));
  // The data: one glyph per byte, as the browser build draws the cells.
  const std::string data = PlayerData(session);
  // The list starts with the code points for bytes 0, 1 and 2: a blank, U+263A and U+263B, the two
  // faces of the PC character set.
  EXPECT_TRUE(Has(data, "\"glyphs\":[32,9786,9787,")) << data.substr(0, 200);
  // Each frame is the screen before one key. As End closes the game, no screen follows the last
  // key and the two numbers are equal.
  EXPECT_TRUE(Has(data, "\"frames\":" + std::to_string(session.film.frames.size()) +
                            ",\"keys\":" + std::to_string(session.film.frames.size())))
      << "End was the last key read";
}

TEST(PlayerPage, TheFontIsTheBrowserBuildsCutDownAndInline) {
  if (kPlayerFont.empty())
    GTEST_SKIP() << "the build had no font tools or no DejaVu Sans Mono (scripts/deps.sh)";
  // The signature that opens every WOFF2 file, which the page's format("woff2") promises to the
  // browser.
  EXPECT_EQ(kPlayerFont.substr(0, 4), "wOF2");
  const Recorded recorded;
  const std::string page = SessionPage(Debriefed(recorded.text), "trainee.txt");
  const std::vector<std::uint8_t> font(kPlayerFont.begin(), kPlayerFont.end());
  EXPECT_TRUE(Has(page, "@font-face{font-family:\"Krenot Mono\";src:url(data:font/woff2;base64," +
                            Base64(font) + ") format(\"woff2\")"));
  // The code page's glyphs and little else: the browser build's font is some ten kilobytes.
  EXPECT_LT(kPlayerFont.size(), 16u * 1024u);
}

TEST(PlayerPage, ASessionWithoutAScreenHasNoPlayer) {
  SessionDebrief session;
  EXPECT_EQ(PlayerSection(session), "");
}

TEST(PlayerPage, TheYardstickMonthOfEveryActionStaysUnderFourMegabytes) {
  // tests/data/yardstick/make_session.py wrote it: thirty days of every main-menu action.
  const std::string recording =
      ReadFile(std::string(KRENOT_SOURCE_DIR) + "/tests/data/yardstick/session.txt");
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseKeyScript(recording, steps, error)) << error;
  EXPECT_EQ(KeyCount(steps), 3999);
  const SessionDebrief session = Debriefed(recording);
  EXPECT_TRUE(session.ended);
  int reports = 0;
  for (const DayDebrief& day : session.days) {
    // A day without a report was not played to its end; it is left out here, and the count of 30
    // makes sure that enough days remain.
    if (!day.report) continue;
    ++reports;
    std::vector<int> items;
    for (const ActionRecord& a : day.actions) items.push_back(a.item);
    // The order of the actions within a day does not matter, only that each of the nine items was
    // chosen exactly once.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << "day " << day.day;
  }
  EXPECT_EQ(reports, 30);
  // Every frame at its key's recorded time.
  const SessionFilm& film = session.film;
  EXPECT_TRUE(film.timed);
  ASSERT_EQ(film.frames.size(), 3999u);
  std::istringstream lines(recording);
  std::string line;
  std::getline(lines, line);  // the seed
  // With the seed line read, line n holds key n, and frame n is the screen that follows it, so the
  // two go together. Frame 0 has no key before it. This pairing needs a recording with one key to
  // a line.
  for (std::size_t n = 1; n < film.frames.size() && std::getline(lines, line); ++n)
    ASSERT_EQ(film.frames[n].ms, KeyLineTime(line).value_or(-1)) << line;
  ASSERT_EQ(FilmScreens(film).size(), film.frames.size());

  const std::string page = SessionPage(session, "session.txt");
  EXPECT_EQ(HtmlProblem(page), "");
  // Built a second time by itself, only to print its share of the page.
  const std::string player = PlayerSection(session);
  std::cout << "yardstick: " << KeyCount(steps) << " keys, " << film.frames.size() << " screens ("
            << film.deltas.size() << " bytes of changes); page " << page.size()
            << " bytes, of which the player " << player.size() << "\n";
  // The limit is for the whole page, 4194304 bytes, and not for the player alone.
  EXPECT_LT(page.size(), 4u * 1024u * 1024u);
}
