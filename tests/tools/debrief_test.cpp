#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>

#include "console/console.h"
#include "console/text_layout.h"
#include "encoding/cp866.h"
#include "platform/data_files.h"
#include "platform/key_script.h"
#include "tests/support/harness.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/html_check.h"
#include "tests/tools/recorded_session.h"
#include "tools/debrief/day_truth.h"
#include "tools/debrief/html_text.h"
#include "tools/debrief/session_debrief.h"
#include "tools/debrief/session_page.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// What the report's screens said of one day: the points of items 1..5 and the two grades.
struct ScreenScores {
  std::map<int, std::string> items;
  std::string grade;
  std::string average;
  std::vector<std::string> nightTable;  // rows 19-21 of item 1, the percentages
};

std::string FirstNumberAfter(const std::string& line, const std::string& marker) {
  const std::size_t at = line.find(marker);
  if (at == std::string::npos) return "";
  std::smatch m;
  const std::string rest = line.substr(at + marker.size());
  return std::regex_search(rest, m, std::regex("-?[0-9]+(\\.[0-9]+)?")) ? m.str() : "";
}

// Reads each report's points off the screens the trainee saw before each key.
std::map<int, ScreenScores> ScoresOnScreens(const std::vector<SeenScreen>& screens) {
  std::map<int, ScreenScores> days;
  const std::vector<std::pair<int, std::string>> markers = {
      {1, "В итоге за первый ответ ВЫ получаете балл"},
      {2, "За ВТОРОЙ ответ Ваш балл"},
      {3, "За ТРЕТИЙ ответ Ваш балл"},
      {5, "За этот ответ Вы получаете балл"}};
  for (const SeenScreen& screen : screens) {
    const std::vector<std::string> rows = ScreenText(screen);
    std::string heading;
    for (const std::string& row : rows)
      if (Has(row, "СПРАВКА ОБ ЭКОЛОГИЧЕСКОЙ ОБСТАНОВКЕ ЗА")) heading = row;
    if (heading.empty()) continue;
    ScreenScores& day = days[std::stoi(FirstNumberAfter(heading, "ОБСТАНОВКЕ ЗА"))];
    bool itemFour = false;
    for (const std::string& row : rows) itemFour = itemFour || Has(row, "За 4 ответа Вы набрали");
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::string& row = rows[r];
      for (const auto& [item, marker] : markers) {
        if (!Has(row, marker)) continue;
        day.items[item] = FirstNumberAfter(row, marker);
        if (item == 1)
          for (int t = 19; t <= 21; ++t)
            day.nightTable.push_back(rows[static_cast<std::size_t>(t - 1)]);
      }
      if (itemFour && day.items.count(4) == 0 && Has(row, "балл"))
        day.items[4] = FirstNumberAfter(row, "балл");
      if (Has(row, "ВАША ОЦЕНКА ЗА ПРОШЕДШИЙ РАБОЧИЙ ДЕНЬ"))
        day.grade = FirstNumberAfter(row, "ДЕНЬ");
      if (Has(row, "ПРЕДЫДУЩИЕ  ДНИ")) day.average = FirstNumberAfter(row, "ДНИ");
    }
  }
  return days;
}

// The text of a day's section of the page.
std::string DaySectionOf(const std::string& page, int day, const std::string& prefix = "") {
  const std::string open = "id=\"" + prefix + "day-" + std::to_string(day) + "\"";
  const std::size_t from = page.find(open);
  if (from == std::string::npos) return "";
  return page.substr(from, page.find("</section>", from) - from);
}

// The points cell of an item's row in a day's section.
std::string PagePoints(const std::string& section, int item) {
  std::smatch m;
  const std::regex row("<tr data-item=\"" + std::to_string(item) +
                       "\">.*?<td class=\"n points[^\"]*\">([^<]*)</td>");
  return std::regex_search(section, m, row) ? m[1].str() : "";
}

std::string PageAnswer(const std::string& section, int item) {
  std::smatch m;
  const std::regex row("<tr data-item=\"" + std::to_string(item) +
                       "\"><td>[^<]*</td><td>[^<]*</td><td>([^<]*)</td>");
  return std::regex_search(section, m, row) ? m[1].str() : "";
}

std::string PageGrade(const std::string& section, const std::string& which) {
  std::smatch m;
  return std::regex_search(section, m, std::regex("data-grade=\"" + which + "\">([^<]*)<"))
             ? m[1].str()
             : "";
}

std::vector<std::string> Numbers(const std::string& text) {
  std::vector<std::string> out;
  const std::regex number("[0-9]+");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
       it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

// One cell of a seen screen, 1-based, as UTF-8 text and as its attribute.
std::string CellText(const SeenScreen& screen, int x, int y) {
  const std::uint8_t ch =
      screen.bytes[static_cast<std::size_t>(2 * ((y - 1) * screen.columns + x - 1))];
  std::string text;
  AppendUtf8(text, ch == 0 ? U' ' : Cp866ToUnicode(ch));
  return text;
}
int CellAttr(const SeenScreen& screen, int x, int y) {
  return screen.bytes[static_cast<std::size_t>(2 * ((y - 1) * screen.columns + x - 1) + 1)];
}

// Blanks at both ends and the bars that close a chooser's cells taken off.
std::string Bare(std::string text) {
  for (const char* bar : {"│", "|"})
    for (std::size_t at; (at = text.find(bar)) != std::string::npos;)
      text.erase(at, std::string(bar).size());
  return Trimmed(text);
}

// The text of row y from column x1 to x2, or only of its cells in the given attribute.
std::string Cells(const SeenScreen& screen, int y, int x1, int x2, int attr = -1) {
  std::string text;
  for (int x = x1; x <= x2; ++x)
    if (attr < 0 || CellAttr(screen, x, y) == attr) text += CellText(screen, x, y);
  return Bare(text);
}

// What the trainee's choosers and menus left chosen: blue on cyan.
constexpr int kChosenAttr = 0x31;
std::string ChosenIn(const SeenScreen& screen, int y1, int y2, int x1, int x2) {
  std::string text;
  for (int y = y1; y <= y2; ++y) {
    const std::string row = Cells(screen, y, x1, x2, kChosenAttr);
    if (!row.empty()) text += (text.empty() ? "" : " ") + row;
  }
  return text;
}

// The first screen of a day's report that shows the marker.
const SeenScreen* ReportScreen(const std::vector<SeenScreen>& screens, int day,
                               const std::string& marker) {
  const std::string heading = "ОБСТАНОВКЕ ЗА " + FormatInt(day, 2) + " июня";
  for (const SeenScreen& screen : screens) {
    // Any row: item 5's last box moves the heading up.
    bool ofDay = false;
    bool marked = false;
    for (const std::string& row : ScreenText(screen)) {
      ofDay = ofDay || Has(row, heading);
      marked = marked || Has(row, marker);
    }
    if (ofDay && marked) return &screen;
  }
  return nullptr;
}

// The cells of a detail table's row, found by its head after the given text.
std::vector<std::string> DetailRow(const std::string& section, const std::string& after,
                                   const std::string& head) {
  const std::size_t from = section.find(after);
  if (from == std::string::npos) return {};
  const std::size_t row = section.find("<th>" + head + "</th>", from);
  if (row == std::string::npos) return {};
  const std::string rest = section.substr(row, section.find("</tr>", row) - row);
  std::vector<std::string> cells;
  const std::regex cell("<td[^>]*>([^<]*)</td>");
  for (auto it = std::sregex_iterator(rest.begin(), rest.end(), cell); it != std::sregex_iterator();
       ++it)
    cells.push_back((*it)[1].str());
  return cells;
}

// The fixed session, recorded, with its screens.
struct Recorded {
  TempFolder folder;
  std::string path = folder.File("trainee.txt");
  std::vector<SeenScreen> screens = RecordSession(path);
  std::string text = folder.Read("trainee.txt");
};

std::string Debriefed(const std::string& script, SessionDebrief& session) {
  std::string error;
  EXPECT_TRUE(DebriefScript(script, std::nullopt, session, error)) << error;
  return SessionPage(session, "trainee.txt");
}

}  // namespace

TEST(Debrief, ThePageShowsTheAnswersAndPointsOfTheReportScreens) {
  const Recorded recorded;
  const std::map<int, ScreenScores> screens = ScoresOnScreens(recorded.screens);
  ASSERT_EQ(screens.size(), 2u) << "two reports in the session";
  SessionDebrief session;
  SetDataDirectories({KRENOT_DATA_DIR});
  const std::string page = Debriefed(recorded.text, session);
  EXPECT_EQ(session.seed, 3);
  EXPECT_EQ(session.seedFrom, SessionDebrief::SeedFrom::kRecording);
  EXPECT_TRUE(session.ended);

  for (const auto& [day, shown] : screens) {
    SCOPED_TRACE("day " + std::to_string(day));
    const std::string section = DaySectionOf(page, day);
    ASSERT_FALSE(section.empty());
    ASSERT_EQ(shown.items.size(), 5u);
    for (const auto& [item, points] : shown.items) {
      EXPECT_FALSE(points.empty()) << "item " << item;
      EXPECT_EQ(PagePoints(section, item), points) << "item " << item;
    }
    EXPECT_EQ(PageGrade(section, "day"), shown.grade);
    EXPECT_EQ(PageGrade(section, "average"), shown.average);
    // The night's table: the same percentages, square by square, class by class.
    const std::size_t table = section.find("Снято баллов");
    const std::size_t from = section.find("<th>НОРМА</th>");
    ASSERT_NE(from, std::string::npos);
    // The rows' own labels ("НЕ ВЫШЕ 2 ПДК") are left out on both sides.
    std::vector<std::string> onScreen;
    for (const std::string& row : shown.nightTable) {
      const std::size_t label =
          row.find("ПДК") != std::string::npos ? row.find("ПДК") : row.find("НОРМА");
      ASSERT_NE(label, std::string::npos) << row;
      for (const std::string& n : Numbers(row.substr(label))) onScreen.push_back(n);
    }
    const std::string cells = std::regex_replace(section.substr(from, table - from),
                                                 std::regex("<th>[^<]*</th>|<[^>]*>"), " ");
    const std::vector<std::string> onPage = Numbers(cells);
    EXPECT_EQ(onScreen.size(), 18u) << "three classes of six squares";
    EXPECT_EQ(onPage, onScreen);
  }
  // The answers the session's keys gave on day 1, and the first options on day 2.
  const std::string first = DaySectionOf(page, 1);
  EXPECT_EQ(PageAnswer(first, 1), "ПРЕВ: A, C, E, F");
  EXPECT_EQ(PageAnswer(first, 2), "КВАД.B");
  EXPECT_EQ(PageAnswer(first, 3), "АЗОТ");
  EXPECT_EQ(PageAnswer(first, 4), "НА ПРЕДПРИЯТИЯХ БЫЛИ АВАРИИ");
  EXPECT_EQ(PageAnswer(first, 5), "как сейчас: НОРМА; паспортные: ОТ НОРМЫ ДО ДВУХ ПДК");
  const std::string second = DaySectionOf(page, 2);
  EXPECT_EQ(PageAnswer(second, 1), "ПРЕВ: A, B, C, D, E, F");
  EXPECT_EQ(PageAnswer(second, 2), "НОРМА");
  EXPECT_EQ(PageAnswer(second, 4), "КАЖДОЕ ПРЕДПРИЯТИЕ НЕ ПРЕВЫШАЛО ПДВ");
}

TEST(Debrief, ThePageNamesTheAnswersAndTruthsInTheWordsTheScreensShowed) {
  const Recorded recorded;
  SessionDebrief session;
  SetDataDirectories({KRENOT_DATA_DIR});
  const std::string page = Debriefed(recorded.text, session);
  for (const int day : {1, 2}) {
    SCOPED_TRACE("day " + std::to_string(day));
    const std::string section = DaySectionOf(page, day);
    const auto screen = [&](const std::string& marker) {
      const SeenScreen* found = ReportScreen(recorded.screens, day, marker);
      EXPECT_NE(found, nullptr) << marker;
      return found;
    };
    // Item 1: each square's chooser keeps only the word chosen, on one of its two rows.
    const SeenScreen* night = screen("В итоге за первый ответ");
    ASSERT_NE(night, nullptr);
    std::vector<std::string> words;
    for (int d = 1; d <= 6; ++d)
      words.push_back(Cells(*night, 12, 10 * d + 9, 10 * d + 18) +
                      Cells(*night, 13, 10 * d + 9, 10 * d + 18));
    EXPECT_EQ(DetailRow(section, "Пункт 1.", "Ответ"), words);
    // Items 2 and 3: the label left chosen in the chooser's bar.
    const SeenScreen* worst = screen("За ВТОРОЙ ответ");
    const SeenScreen* ingredient = screen("За ТРЕТИЙ ответ");
    ASSERT_TRUE(worst && ingredient);
    EXPECT_EQ(PageAnswer(section, 2), ChosenIn(*worst, 12, 12, 10, 79));
    EXPECT_EQ(PageAnswer(section, 3), ChosenIn(*ingredient, 12, 12, 10, 79));
    // Item 4: the menu's chosen row, above what the answer drew over the menu.
    const SeenScreen* enterprises = screen("За 4 ответа");
    ASSERT_NE(enterprises, nullptr);
    EXPECT_EQ(PageAnswer(section, 4), ChosenIn(*enterprises, 10, 12, 7, 69));
    // Item 5: both menus' chosen rows; the box under them moved the screen up a row.
    const SeenScreen* tomorrow = screen("За этот ответ");
    ASSERT_NE(tomorrow, nullptr);
    EXPECT_EQ(PageAnswer(section, 5), "как сейчас: " + ChosenIn(*tomorrow, 9, 15, 3, 34) +
                                          "; паспортные: " + ChosenIn(*tomorrow, 9, 15, 41, 78));
  }
  // Day 1 answered the accident states: the states chosen and the true ones under them.
  const SeenScreen* states = ReportScreen(recorded.screens, 1, "А  ЭТО  РЕАЛЬНО  БЫЛО");
  ASSERT_NE(states, nullptr);
  std::vector<std::string> chosen;
  std::vector<std::string> truth;
  for (int k = 1; k <= 15; ++k) {
    chosen.push_back(Cells(*states, 17, 5 * k + 1, 5 * k + 5));
    truth.push_back(Cells(*states, 19, 5 * k + 1, 5 * k + 5));
  }
  const std::string first = DaySectionOf(page, 1);
  EXPECT_EQ(DetailRow(first, "Пункт 4.", "Ответ"), chosen);
  EXPECT_EQ(DetailRow(first, "Пункт 4.", "Авария"), truth);
  EXPECT_EQ(std::count(truth.begin(), truth.end(), "ВЗН"), 1) << "enterprise 8's accident";
}

TEST(Debrief, EachActionIsNamedAsTheBarHighlightedItWhileItRan) {
  const Recorded recorded;
  SessionDebrief session;
  SetDataDirectories({KRENOT_DATA_DIR});
  const std::string page = Debriefed(recorded.text, session);
  // The main menu writes its title on row 1; an action leaves the bar on row 2 with the chosen
  // name highlighted, under its own title line. Each stretch between two menu screens is one
  // action, named by its first screen that still shows the bar ("" when none does).
  const std::string title = "Что Вы намерены сделать сейчас ?";
  std::string bar;
  std::vector<std::string> seen;
  bool inMenu = false;
  for (const SeenScreen& screen : recorded.screens) {
    const std::vector<std::string> rows = ScreenText(screen);
    if (Has(rows[0], title)) {
      inMenu = true;
      bar = Cells(screen, 2, 1, 80);
      continue;
    }
    if (bar.empty()) continue;  // the title screens, before the first menu
    if (inMenu) seen.push_back("");
    inMenu = false;
    if (!seen.back().empty() || Cells(screen, 2, 1, 80) != bar) continue;
    // The bar's own colours stand in its last column, past every name.
    std::string name;
    for (int x = 1; x < 80; ++x)
      if (CellAttr(screen, x, 2) != CellAttr(screen, 80, 2)) name += CellText(screen, x, 2);
    seen.back() = Trimmed(name);
  }
  // The page's actions, day after day, in the order they were taken.
  std::vector<std::string> named;
  const std::regex action("<tr class=\"action\"><td[^>]*>[^<]*</td><td><b>([^<]*)</b>");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), action);
       it != std::sregex_iterator(); ++it)
    named.push_back((*it)[1].str());
  ASSERT_EQ(named.size(), seen.size());
  int compared = 0;
  for (std::size_t i = 0; i < named.size(); ++i) {
    if (seen[i].empty()) continue;
    EXPECT_EQ(named[i], seen[i]) << "action " << i + 1;
    ++compared;
  }
  EXPECT_GE(compared, 10);
}

TEST(Debrief, TheDaysEventsAndActionsAgreeWithTheWorldTheGamePlayed) {
  const Recorded recorded;
  SessionDebrief session;
  SetDataDirectories({KRENOT_DATA_DIR});
  const std::string page = Debriefed(recorded.text, session);
  ASSERT_EQ(session.days.size(), 3u) << "two reported days and the third, begun";
  EXPECT_FALSE(session.days[2].report);

  const DayDebrief& first = session.days[0];
  const std::string section = DaySectionOf(page, 1);
  // The actions in their order, each with its cost; the report filed by choice ends the day.
  std::vector<int> items;
  for (const ActionRecord& a : first.actions) items.push_back(a.item);
  EXPECT_EQ(items, (std::vector<int>{3, 4, 5, 5, 7, 6, 9, 8}));
  EXPECT_EQ(first.actions[0].minute, 420);
  EXPECT_TRUE(Has(section, ">7:00</td><td><b>Метео</b></td><td class=\"n\">15 мин</td>"));
  EXPECT_TRUE(Has(section, "<b>С Э С</b></td><td class=\"n\">до конца дня</td>"));
  EXPECT_TRUE(Has(section, "ПСК 2: пробы воздуха в точке (17, 11)"));
  EXPECT_TRUE(Has(section, "ПСК 1: анализ выбросов предприятия 4"));
  EXPECT_TRUE(Has(section, "предприятие 4 извещено о ПСК"));
  // The crew's repair ends where station 1 works again.
  const std::int32_t repaired = first.truth.world.crew.busyUntil;
  EXPECT_TRUE(Has(section, "бригада на ССК 1, ремонт до " + ClockText(repaired)));
  EXPECT_TRUE(Has(section, ">с начала суток</td><td>ССК 1 неисправна</td>"));
  EXPECT_TRUE(Has(section, ">" + ClockText(repaired) + "</td><td>ССК 1 снова работает</td>"));
  // The accident of enterprise 8 begins at its drawn minute and outlasts the day.
  const EmissionSource& eight = first.truth.world.sources[8];
  ASSERT_GE(eight.accidentStart, 0);
  EXPECT_TRUE(Has(section, ">" + ClockText(eight.accidentStart) +
                               "</td><td>Авария на предприятии 8: выброс ×"));
  EXPECT_TRUE(Has(section, "Авария на предприятии 8 продлится до 2 июня") ||
              Has(section, "Авария на предприятии 8 продлится до 3 июня"));
  // Day 2's breaks and its break until tomorrow, which holds the report.
  EXPECT_TRUE(Has(DaySectionOf(page, 2), "<b>Перерыв</b></td><td class=\"n\">240 мин</td>"));
  EXPECT_TRUE(Has(DaySectionOf(page, 2), "<b>Перерыв</b></td><td class=\"n\">до конца дня</td>"));
  // Thirty maps a day: five ingredients at six moments.
  EXPECT_EQ(first.truth.maps.size(), 6u);
  std::size_t maps = 0;
  for (std::size_t at = section.find("<svg class=\"map\""); at != std::string::npos;
       at = section.find("<svg class=\"map\"", at + 1))
    ++maps;
  EXPECT_EQ(maps, 30u);
}

TEST(Debrief, WatchingTheGameChangesNothingOfIt) {
  const Recorded recorded;
  // The plain replay's world at the end, against the debriefed one's (maps and all read).
  {
    Harness h(recorded.text);
    EXPECT_EQ(h.RunGame(3), 0);
  }
  const WorldState plain = World;
  const std::int32_t plainSeed = RandomSeed;
  const Real plainAverage = AverageGrade;
  SessionDebrief session;
  SetDataDirectories({KRENOT_DATA_DIR});
  Debriefed(recorded.text, session);
  EXPECT_TRUE(World == plain);
  EXPECT_EQ(RandomSeed, plainSeed);
  EXPECT_EQ(AverageGrade, plainAverage);
}

TEST(Debrief, ThePageIsWellFormedAndSelfContained) {
  const Recorded recorded;
  SessionDebrief session;
  SetDataDirectories({KRENOT_DATA_DIR});
  const std::string page = Debriefed(recorded.text, session);
  EXPECT_EQ(HtmlProblem(page), "");
  for (const char* outside :
       {"<link", "<img", "<iframe", "src=", "@import", "http:", "https:", "file:"})
    EXPECT_FALSE(Has(page, outside)) << outside;
  // The player's scripts are inline, and its font is the one thing a url() names, from the page.
  EXPECT_TRUE(Has(page, "<script>"));
  for (std::size_t at = page.find("url("); at != std::string::npos; at = page.find("url(", at + 1))
    EXPECT_EQ(page.compare(at, 9, "url(data:"), 0) << page.substr(at, 40);
  // Every link stays inside the page and names an id it has.
  const std::regex link("href=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator();
       ++it) {
    const std::string target = (*it)[1].str();
    ASSERT_EQ(target.rfind('#', 0), 0u) << target;
    EXPECT_TRUE(Has(page, "id=\"" + target.substr(1) + "\"")) << target;
  }
  // Compact enough for a long course: a day's thirty maps and tables in well under 200 KB.
  EXPECT_LT(page.size(), 3u * 200u * 1024u);
}

TEST(Debrief, ThePageLoadsInHeadlessChromiumWithoutAConsoleError) {
  const ProcessRun found = RunProcess("{ command -v chromium || command -v chromium-browser; }");
  if (found.status != 0) GTEST_SKIP() << "chromium is not installed (scripts/deps.sh installs it)";
  const std::string chromium = found.output.substr(0, found.output.find('\n'));
  const Recorded recorded;
  SessionDebrief session;
  SetDataDirectories({KRENOT_DATA_DIR});
  recorded.folder.Write("page.html", Debriefed(recorded.text, session));
  const ProcessRun run = RunProcess(
      "timeout 120 " + ShellQuoted(chromium) +
      " --headless --no-sandbox --disable-gpu --no-first-run --enable-logging=stderr --v=0 "
      "--user-data-dir=" +
      ShellQuoted(recorded.folder.File("profile")) + " --dump-dom " +
      ShellQuoted("file://" + recorded.folder.File("page.html")));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Has(run.output, "id=\"day-2\"")) << run.output.substr(0, 300);
  EXPECT_TRUE(Has(run.output, "<svg class=\"map\""));
  std::istringstream lines(run.errors);
  for (std::string line; std::getline(lines, line);)
    EXPECT_FALSE(Has(line, "CONSOLE") || Has(line, "Uncaught")) << line;
}

TEST(DebriefTool, ADamagedRecordingIsReportedWithItsLineAndNoPageIsWritten) {
  TempFolder folder;
  std::string tooLong = "# seed 3\n";
  for (int k = 0; k < 11; ++k) tooLong += "Space*999999\n";
  const struct {
    std::string script;
    const char* said;
  } cases[] = {
      {"# seed 3\nSpace Space\nSpace Esc\nRight*2 Entr\n", "unknown token 'Entr' on line 4"},
      {"# seed 3\nSpace\n\"typed text\nEnter\n", "unterminated string on line 3"},
      {tooLong, "the keys pass the limit of 10000000 on line 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script.substr(0, 60));
    folder.Write("bad.txt", c.script);
    const ProcessRun run = RunProcess(std::string(KRENOT_DEBRIEF) + " " + folder.File("bad.txt") +
                                      " -o " + folder.File("bad.html"));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run.errors, "bad.txt: ")) << run.errors;
    EXPECT_TRUE(Has(run.errors, c.said)) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(folder.File("bad.html")));
  }
}

TEST(DebriefTool, AClassOfThreeShowsTheTwoThatReplayAndTheErrorOfTheThird) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("class"));
  RecordSession(folder.File("class/anna.txt"));
  // Boris plays the same scenario and files the first report at once, every first answer: he
  // says no enterprise exceeded, and so misses enterprise 8's accident that Anna caught.
  folder.Write("class/boris.txt", "# seed 3\n" + kStartUpKeys + "Right*7 Enter " +
                                      "Enter*6 Space Enter Space Enter Space Enter Space Space "
                                      "Enter Enter Space Space End\n");
  folder.Write("class/vera.txt", "# seed 3\nSpace Space\nSpace\nEsc Entr\n");
  const ProcessRun run =
      RunProcess(std::string(KRENOT_DEBRIEF) + " --class " + ShellQuoted(folder.File("class")) +
                 " -o " + folder.File("pages"));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Has(run.errors, "vera.txt: unknown token 'Entr' on line 4")) << run.errors;
  const std::string page = folder.Read("pages/index.html");
  EXPECT_EQ(HtmlProblem(page), "");

  // The three in the scenario's table, linked to their own pages; Vera's recording is damaged
  // before her first report, so her row is empty and the error is listed.
  const std::size_t table = page.find("<table class=\"grades\">");
  ASSERT_NE(table, std::string::npos);
  const std::string grades = page.substr(table, page.find("</table>", table) - table);
  EXPECT_TRUE(Has(grades, "<th colspan=\"2\">1</th><th colspan=\"2\">2</th>"));
  EXPECT_TRUE(Has(grades, "<tr><td>3</td><td><a href=\"t1.html\">anna</a></td>"));
  EXPECT_TRUE(Has(grades, "<tr><td>3</td><td><a href=\"t2.html\">boris</a></td>"));
  EXPECT_TRUE(Has(grades, "<a href=\"t3.html\">vera</a> <span class=\"error\">"));
  EXPECT_TRUE(Has(grades, "<td>Среднее по группе</td>"));
  EXPECT_TRUE(Has(page, "unknown token 'Entr' on line 4</span>; разбор доходит до этой строки"));
  // Day 2 was reported by Anna alone.
  const std::size_t dayTwo = page.find("<tr><td>2 июня</td>");
  ASSERT_NE(dayTwo, std::string::npos);
  EXPECT_TRUE(Has(page.substr(dayTwo, page.find("</tr>", dayTwo) - dayTwo), "из 1)"));
  // The accident both had on the seed they share, caught by one of them.
  EXPECT_TRUE(Has(page,
                  "<tr><td>авария на предприятии 8</td><td class=\"n\">2</td><td "
                  "class=\"n\">1</td></tr>"))
      << page;
  for (const char* name : {"pages/t1.html", "pages/t2.html", "pages/t3.html"}) {
    const std::string own = folder.Read(name);
    EXPECT_EQ(HtmlProblem(own), "") << name;
    EXPECT_TRUE(Has(own, "<p class=\"back\"><a href=\"index.html\">")) << name;
  }
  EXPECT_TRUE(Has(folder.Read("pages/t3.html"),
                  "<p class=\"error\">Запись повреждена: " + folder.File("class/vera.txt") +
                      ": unknown token 'Entr' on line 4."));
}

// Text that is whole UTF-8, as a page must be.
bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

// A recording, or a page's place, that the debrief must refuse: one line naming the file, a
// status, no page written and the recording untouched.
TEST(DebriefTool, AHostileFileGetsOneLineAndAStatus) {
  TempFolder folder;
  const std::string anna = folder.File("anna.txt");
  const std::string recording = "# seed 3\n" + kStartUpKeys + "End\n";
  folder.Write("anna.txt", recording);
  folder.Write("notes.txt", "a trainee's notes");
  folder.Write("empty.html", "");
  ASSERT_EQ(std::system(("ln " + ShellQuoted(anna) + " " + ShellQuoted(folder.File("hard.txt")) +
                         " && ln -s anna.txt " + ShellQuoted(folder.File("soft.txt")) +
                         " && mkdir " + ShellQuoted(folder.File("sub")))
                            .c_str()),
            0);
  const ProcessRun first = RunProcess(std::string(KRENOT_DEBRIEF) + " " + ShellQuoted(anna));
  ASSERT_EQ(first.status, 0) << first.errors;
  folder.Write("old.html", first.output);
  // A page of the debrief before its pages carried their maker's mark.
  std::string unmarked = first.output;
  const std::string marker = "<meta name=\"generator\" content=\"krenot-debrief\"/>\n";
  ASSERT_NE(unmarked.find(marker), std::string::npos);
  unmarked.erase(unmarked.find(marker), marker.size());
  folder.Write("unmarked.html", unmarked);
  const std::string bad = " names no seed from 0 to 999999999 on line 1";
  const std::string page = folder.File("page.html");
  const struct {
    std::string name;  // a recording written into the folder, else the arguments as they are
    std::string contents;
    std::string said;  // empty when the page is written; a recording's own error after its name
    int status;
  } cases[] = {
      {"", folder.path() + " -o " + page,
       "'" + folder.path() + "' is a folder, not a key script (--class '" + folder.path() +
           "' takes the recordings in it)",
       2},
      {"", "/proc/self/mem -o " + page, "cannot read '/proc/self/mem': Input/output error", 2},
      {"", "/dev/zero -o " + page, "'/dev/zero' passes the limit of 67108864 bytes of a script", 2},
      {"minus.txt", "# seed -1\nSpace\n", "the seed line '# seed -1'" + bad, 2},
      {"twenty.txt", "# seed 12345678901234567890\n",
       "the seed line '# seed 12345678901234567890'" + bad, 2},
      {"plus.txt", "# seed +5\n", "the seed line '# seed +5'" + bad, 2},
      {"hex.txt", "# seed 0x10\n", "the seed line '# seed 0x10'" + bad, 2},
      {"long.txt", "# seed 3\n" + std::string(3'000'000, 'B') + "\xff\n",
       "unknown token '" + std::string(40, 'B') + "'\xE2\x80\xA6 (3000001 bytes) on line 2", 2},
      // Where the page goes.
      {"", anna + " -o " + anna,
       "-o '" + anna + "' is the recording '" + anna + "': the page would replace it", 2},
      {"", anna + " -o " + folder.File("sub/../anna.txt") + " --force",
       "-o '" + folder.File("sub/../anna.txt") + "' is the recording '" + anna +
           "': the page would replace it",
       2},
      {"", anna + " -o " + folder.File("hard.txt"),
       "-o '" + folder.File("hard.txt") + "' is the recording '" + anna +
           "': the page would replace it",
       2},
      {"", anna + " -o " + folder.File("soft.txt") + " --force",
       "-o '" + folder.File("soft.txt") + "' is the recording '" + anna +
           "': the page would replace it",
       2},
      {"", anna + " -o " + folder.File("notes.txt"),
       "'" + folder.File("notes.txt") + "' exists and is not a debrief page; --force overwrites it",
       2},
      {"", anna + " -o " + folder.File("sub"),
       "'" + folder.File("sub") + "' is a folder; -o names the page's file", 2},
      {"", anna + " -o /dev/full", "cannot write '/dev/full': No space left on device", 3},
      {"", anna + " > /dev/full", "cannot write standard output: No space left on device", 3},
      {"", anna + " -o " + folder.File("old.html"), "", 0},
      {"", anna + " -o " + folder.File("unmarked.html"), "", 0},
      {"", anna + " -o " + folder.File("empty.html"), "", 0},
      {"", anna + " -o " + folder.File("notes.txt") + " --force", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.contents.substr(0, 80));
    std::string arguments = c.contents;
    std::string said = c.said;
    if (!c.name.empty()) {
      folder.Write(c.name, c.contents);
      arguments = ShellQuoted(folder.File(c.name)) + " -o " + page;
      said = folder.File(c.name) + ": " + said;
    }
    const ProcessRun run = RunProcess("{ " + std::string(KRENOT_DEBRIEF) + " " + arguments + "; }");
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.errors, said.empty() ? "" : "krenot-debrief: " + said + "\n");
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(std::filesystem::exists(page)) << "no page for a refused recording";
    EXPECT_EQ(folder.Read("anna.txt"), recording) << "the recording is never touched";
  }
  for (const char* written : {"old.html", "unmarked.html", "empty.html", "notes.txt"})
    EXPECT_EQ(folder.Read(written), first.output) << written;
  EXPECT_TRUE(Has(first.output, "<meta name=\"generator\" content=\"krenot-debrief\"/>"));
}

// In a class one bad recording does not take the run down: it is listed with its error, a
// damaged one shows up to its bad line, the pages stay whole UTF-8, and the others are
// debriefed; files that are not recordings are listed as skipped, never as trainees.
TEST(DebriefTool, AClassGoesOnPastItsHostileRecordings) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("c"));
  const std::string f = folder.File("c") + "/";
  folder.Write("c/anna.txt", "# seed 3\n" + kStartUpKeys + "End\n");
  folder.Write("c/anna.keys", "# seed 4\n" + kStartUpKeys + "End\n");
  // A whole day reported, then bytes that are no token on day 2.
  folder.Write("c/bytes.txt", "# seed 3\n" + kStartUpKeys +
                                  "Right*7 Enter Enter*6 Space Enter Space Enter Space Enter "
                                  "Space Space Enter Enter Space Space\n" +
                                  std::string("Space \xff\0\x1b[2J\nEnd\n", 14));
  folder.Write("c/seed.txt", "# seed 0x10\nSpace\n");
  folder.Write("c/\xfe.txt", "# seed 5\nSpace \"\xfe\n");
  folder.Write("c/long.txt", std::string(1'000'000, 'L'));
  folder.Write("c/comment.txt", "# seeds of the class\nSpace\n");
  folder.Write("c/notes.html", "<!DOCTYPE html>");
  folder.Write("c/.hidden", "# seed 3\n");
  folder.Write("c/huge.txt", "# seed 3\n");
  std::filesystem::resize_file(folder.File("c/huge.txt"), kMaxScriptBytes + 1);
  ASSERT_EQ(std::system(("ln -s /proc/self/mem " + ShellQuoted(f + "mem.txt") + " && mkdir " +
                         ShellQuoted(f + "sub") + " && mkfifo " + ShellQuoted(f + "pipe"))
                            .c_str()),
            0);
  const ProcessRun run =
      RunProcess(std::string(KRENOT_DEBRIEF) + " --class " + ShellQuoted(folder.File("c")) +
                 " -o " + ShellQuoted(folder.File("out")));
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> said = {
      f + "bytes.txt: unknown token '\\xFF\\0\\x1B[2J' on line 3",
      "'" + f + "huge.txt' passes the limit of 67108864 bytes of a script",
      "cannot read '" + f + "mem.txt': Input/output error",
      f + "seed.txt: the seed line '# seed 0x10' names no seed from 0 to 999999999 on line 1",
      f + "\\xFE.txt: unterminated string on line 2",
  };
  std::string lines;
  for (const std::string& line : said) lines += "krenot-debrief: " + line + "\n";
  EXPECT_EQ(run.errors, lines);
  std::vector<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(folder.File("out")))
    pages.push_back(entry.path().filename().string());
  std::sort(pages.begin(), pages.end());
  // Pages for the two Annas and the two damaged recordings; not for the rest.
  EXPECT_EQ(pages, (std::vector<std::string>{"class.csv", "index.html", "t1.html", "t2.html",
                                             "t3.html", "t7.html"}));
  for (const std::string& name : pages) {
    const std::string text = folder.Read("out/" + name);
    EXPECT_TRUE(IsUtf8(text)) << name;
    if (name != "class.csv") {
      EXPECT_EQ(HtmlProblem(text), "") << name;
    }
  }
  const std::string page = folder.Read("out/index.html");
  EXPECT_LT(page.size(), 200'000u) << "no token is copied whole";
  EXPECT_TRUE(Has(page,
                  "Записей: 7, разобрано: 4 (из них повреждённых: 2), не удалось "
                  "воспроизвести: 3; пропущено файлов: 6."));
  for (const std::string& line : said) EXPECT_TRUE(Has(page, Escape(line))) << line;
  // One stem, two names; the damaged recording's first day in its scenario's table.
  EXPECT_TRUE(Has(page, "<a href=\"t1.html\">anna.keys</a>"));
  EXPECT_TRUE(Has(page, "<a href=\"t2.html\">anna.txt</a>"));
  EXPECT_TRUE(Has(page,
                  "<td><a href=\"t3.html\">bytes</a> <span class=\"error\">(запись "
                  "повреждена)</span></td><td>30.00</td>"));
  EXPECT_TRUE(Has(page, "<a href=\"t7.html\">\\xFE</a>"));
  EXPECT_TRUE(Has(folder.Read("out/t3.html"), "дней со справкой: 1;"));
  for (const char* skipped :
       {"<li>.hidden — скрытый файл</li>", "<li>comment.txt — ", "<li>long.txt — ",
        "<li>notes.html — ", "<li>pipe — не обычный файл</li>", "<li>sub — папка</li>"})
    EXPECT_TRUE(Has(page, skipped)) << skipped;
  EXPECT_FALSE(Has(page, "<b>long</b>"));
}

TEST(DebriefTool, UsageErrorsAndItsOwnAnswers) {
  EXPECT_EQ(RunProcess(std::string(KRENOT_DEBRIEF)).status, 2);
  EXPECT_EQ(RunProcess(std::string(KRENOT_DEBRIEF) + " --colour x").status, 2);
  EXPECT_EQ(RunProcess(std::string(KRENOT_DEBRIEF) + " --seed x a.txt").status, 2);
  EXPECT_EQ(RunProcess(std::string(KRENOT_DEBRIEF) + " --class /tmp a.txt").status, 2);
  EXPECT_EQ(RunProcess(std::string(KRENOT_DEBRIEF) + " no-such-recording.txt").status, 2);
  const ProcessRun help = RunProcess(std::string(KRENOT_DEBRIEF) + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(Has(help.output, "usage: krenot-debrief"));
  const ProcessRun version = RunProcess(std::string(KRENOT_DEBRIEF) + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.rfind("krenot-debrief ", 0), 0u) << version.output;
}

TEST(DebriefPieces, TheMapClassesKeepTheReportsStrictLimits) {
  const Real mpc = 0.085;
  EXPECT_EQ(ConcentrationBin(0, mpc), 0);
  EXPECT_EQ(ConcentrationBin(mpc, mpc), 3) << "at the MPC is not above it";
  EXPECT_EQ(ConcentrationBin(std::nextafter(mpc, 1.0), mpc), 4);
  EXPECT_EQ(ConcentrationBin(2 * mpc, mpc), 5);
  EXPECT_EQ(ConcentrationBin(std::nextafter(2 * mpc, 1.0), mpc), 6);
  EXPECT_EQ(ConcentrationBin(1000, mpc), kBinCount - 1);
}

TEST(DebriefPieces, MomentsOfOtherDaysAreNamedByTheirDate) {
  EXPECT_EQ(MomentText(2, 435), "7:15");
  EXPECT_EQ(MomentText(2, -15), "1 июня 23:45");
  EXPECT_EQ(MomentText(2, -1440), "1 июня 0:00");
  EXPECT_EQ(MomentText(2, 2896), "4 июня 0:16");
  EXPECT_EQ(Escape("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
}
