#include "platform/ncurses/ncurses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <exception>
#include <string>
#include <vector>

#include "encoding/cp866.h"
#include "encoding/key_codes.h"
#include "platform/fatal.h"
#include "platform/ncurses/frame_encoder.h"
#include "platform/ncurses/key_decoding.h"
#include "platform/ncurses/screen_guard.h"
#include "platform/system_clock.h"

// term.h defines these as macros over the current terminal; they would clash with our names.
#undef columns
#undef lines

namespace {

constexpr int kNeededColumns = 80;
constexpr int kNeededRows = 25;
constexpr std::uint8_t kBlankAttribute = 0x07;

SCREEN* activeScreen = nullptr;
// Set when the game is taken up again after Ctrl-Z: curses has redrawn the screen its own way,
// leaving colours and cursor where the frame encoder does not know them.
volatile std::sig_atomic_t resumed = 0;

void OnContinue(int) {
  resumed = 1;
}
std::vector<std::string> pendingMessages;
std::terminate_handler previousTerminate = nullptr;

bool IsUtf8(const char* codeset) {
  std::string name;
  for (const char* p = codeset; p != nullptr && *p != '\0'; ++p)
    if (*p != '-' && *p != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return name == "utf8";
}

[[noreturn]] void OnTerminate() {
  RestoreTerminal();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

void RestoreAtExit() {
  RestoreTerminal();
}

// Capability strings of the terminal in use; empty where it has none.
std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// What a signal handler writes to give the terminal back, as endwin would: CAN first, which
// abandons an escape sequence the signal may have cut in two.
std::string EmergencySequence() {
  std::string out = "\x18";
  out += Capability("sgr0");
  out += Capability("cnorm");
  out += Capability("rmkx");
  const std::string leave = Capability("rmcup");
  if (!leave.empty()) {
    out += leave;
  } else if (const std::string move = Capability("cup"); !move.empty()) {
    out += tiparm(move.c_str(), LINES - 1, 0);
    out += "\r\n";
  }
  return out;
}

// Home, End, Del and the page keys as terminals send them even where terminfo says otherwise
// (tmux and screen send ESC[1~ and ESC[4~ under TERM=xterm-256color).
void DefineKeyVariants() {
  struct Variant {
    const char* sequence;
    int key;
  };
  static constexpr Variant kVariants[] = {
      {"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME}, {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},
      {"\033[4~", KEY_END},  {"\033[8~", KEY_END},  {"\033[F", KEY_END},    {"\033OF", KEY_END},
      {"\033[2~", KEY_IC},   {"\033[3~", KEY_DC},   {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
      {"\033[A", KEY_UP},    {"\033[B", KEY_DOWN},  {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
      {"\033OA", KEY_UP},    {"\033OB", KEY_DOWN},  {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
  };
  for (const Variant& v : kVariants)
    if (key_defined(v.sequence) == 0) define_key(v.sequence, v.key);
}

void SetUpColours(ColourDepth depth) {
  if (depth == ColourDepth::None) return;
  if (depth == ColourDepth::Eight) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int pair = FirstPair(depth); pair <= LastPair(depth); ++pair) {
    const PairColours colours = ColoursOfPair(pair, depth);
    init_pair(static_cast<short>(pair), colours.foreground, colours.background);
  }
}

attr_t CursesAttributes(const CellStyle& style) {
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.dim) attributes |= A_DIM;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  return attributes;
}

// Curses redraws the screen by itself when the game comes back from Ctrl-Z, from its own
// windows; the frames written past it are copied into them (stdscr, and curscr, its picture of
// the terminal, so that it finds nothing left to send) to have it draw the game, not a blank.
void Mirror(int column, int row, wchar_t glyph, std::uint8_t attribute, ColourDepth depth) {
  const CellStyle style = StyleForAttribute(attribute, depth);
  const wchar_t text[2] = {glyph, L'\0'};
  cchar_t cell;
  setcchar(&cell, text, CursesAttributes(style), style.pair, nullptr);
  // The bottom-right cell is stored although curses says ERR for the cursor beyond it.
  mvwadd_wch(stdscr, row - 1, column - 1, &cell);
  mvwadd_wch(curscr, row - 1, column - 1, &cell);
}

// The copies made, with the cursor where the game has it; nothing is sent to the terminal.
void MirrorDone(int column, int row) {
  wmove(stdscr, row - 1, column - 1);
  wmove(curscr, row - 1, column - 1);
  wnoutrefresh(stdscr);
}

void WriteAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Whether a line feed moves the cursor straight down, as it does once curses has turned off the
// tty's newline translation.
bool LineFeedMovesDown() {
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) != 0) return false;
  return (modes.c_oflag & OPOST) == 0 || (modes.c_oflag & ONLCR) == 0;
}

// Every glyph must take one column, or the rows slide apart. Those that do not (box drawing is
// "ambiguous width" in some East Asian locales) are drawn as '?' and named on leaving.
std::array<wchar_t, 256> ChooseGlyphs() {
  std::array<wchar_t, 256> glyphs{};
  int wide = 0;
  char32_t example = 0;
  glyphs[0] = L' ';
  for (int byte = 1; byte < 256; ++byte) {
    const auto glyph = static_cast<wchar_t>(Cp866ToUnicode(static_cast<std::uint8_t>(byte)));
    if (wcwidth(glyph) == 1) {
      glyphs[static_cast<std::size_t>(byte)] = glyph;
    } else {
      glyphs[static_cast<std::size_t>(byte)] = L'?';
      if (wide++ == 0) example = static_cast<char32_t>(glyph);
    }
  }
  if (wide > 0) {
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    char line[400];
    std::snprintf(line, sizeof line,
                  "krenot: warning: %d characters of the DOS code page (U+%04X among them) are not "
                  "one column wide in the locale %s and were shown as '?'; use a locale such as "
                  "C.UTF-8 and turn off the terminal's \"ambiguous-width characters are wide\" "
                  "option",
                  wide, static_cast<unsigned>(example), locale != nullptr ? locale : "?");
    pendingMessages.emplace_back(line);
  }
  return glyphs;
}

}  // namespace

void RestoreTerminal() {
  if (activeScreen != nullptr && !isendwin()) {
    // The game's frames are written past curses, which therefore does not know the colours in
    // force or where the cursor is: plain colours and the bottom-left corner, as it would leave.
    const std::string move = Capability("cup");
    WriteAll(Capability("sgr0") + (move.empty() ? "" : tiparm(move.c_str(), LINES - 1, 0)));
    endwin();
  }
  DisarmScreenGuard();
  for (const std::string& message : pendingMessages) std::fprintf(stderr, "%s\n", message.c_str());
  pendingMessages.clear();
  std::fflush(stderr);
}

std::unique_ptr<NcursesTerminal> NcursesTerminal::Open(std::string& problem) {
  if (activeScreen != nullptr) {
    problem = "the terminal is already in use";
    return nullptr;
  }
  std::setlocale(LC_ALL, "");
  // Numbers on the screen always take a decimal point, whatever the user's locale writes.
  std::setlocale(LC_NUMERIC, "C");
  const char* codeset = nl_langinfo(CODESET);
  if (!IsUtf8(codeset)) {
    problem = std::string("needs a UTF-8 locale, e.g. LANG=C.UTF-8 (the character set now is ") +
              (codeset != nullptr && *codeset != '\0' ? codeset : "unknown") + ")";
    return nullptr;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    problem = "needs a terminal on standard input and output";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    problem = "TERM is not set; try TERM=xterm-256color";
    return nullptr;
  }
  const std::array<wchar_t, 256> glyphs = ChooseGlyphs();

  InstallScreenGuard(STDOUT_FILENO);
  SCREEN* curses = newterm(nullptr, stdout, stdin);
  if (curses == nullptr) {
    pendingMessages.clear();
    problem = std::string("cannot drive the terminal type '") + term +
              "' (TERM); try TERM=xterm-256color";
    return nullptr;
  }
  if (Capability("cup").empty()) {
    // A terminal that cannot place the cursor (TERM=dumb) would show the game as one long line.
    endwin();
    delscreen(curses);
    pendingMessages.clear();
    problem = std::string("the terminal type '") + term +
              "' (TERM) cannot place the cursor; try TERM=xterm-256color";
    return nullptr;
  }
  activeScreen = curses;
  ArmScreenGuard(EmergencySequence());
  struct sigaction onContinue {};
  onContinue.sa_handler = OnContinue;
  sigemptyset(&onContinue.sa_mask);
  onContinue.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &onContinue, nullptr);
  static bool exitHooksSet = false;
  if (!exitHooksSet) {
    exitHooksSet = true;
    previousTerminate = std::set_terminate(OnTerminate);
    std::atexit(RestoreAtExit);
  }

  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  // Esc must feel instant; below 50 ms arrow keys split into Esc and letters under load.
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(50);
  DefineKeyVariants();

  if (has_colors()) start_color();
  const ColourDepth depth = ChooseColourDepth(has_colors(), COLORS, COLOR_PAIRS);
  SetUpColours(depth);

  // Blanks of its own windows in the game's light grey on black, as the margins are.
  const CellStyle blank = StyleForAttribute(kBlankAttribute, depth);
  cchar_t background;
  setcchar(&background, L" ", CursesAttributes(blank), blank.pair, nullptr);
  wbkgrndset(stdscr, &background);
  wbkgrndset(curscr, &background);
  // Curses' own start (the alternate screen, the keypad mode) goes out now; from here on it
  // draws nothing but what it is told is there already (see Mirror), so a key read never
  // repaints over the game.
  refresh();
  std::unique_ptr<NcursesTerminal> terminal(
      new NcursesTerminal(curses, depth, CapsOfTerminal(LineFeedMovesDown())));
  terminal->glyphs_ = glyphs;
  terminal->Repaint();
  return terminal;
}

NcursesTerminal::NcursesTerminal(screen* curses, ColourDepth depth, TerminalCaps caps)
    : curses_(curses), depth_(depth), encoder_(std::move(caps), depth) {}

NcursesTerminal::~NcursesTerminal() {
  RestoreTerminal();
  if (activeScreen == curses_) activeScreen = nullptr;
  delscreen(curses_);
}

void NcursesTerminal::Restore() {
  RestoreTerminal();
}

TimeOfDay NcursesTerminal::Now() {
  return SystemTimeOfDay();
}

bool NcursesTerminal::TooSmall() const {
  return COLS < kNeededColumns || LINES < kNeededRows;
}

void NcursesTerminal::Present(const ScreenFrame& frame) {
  wanted_ = *frame.bytes;
  wantedColumns_ = frame.columns == 40 ? 40 : 80;
  cursorColumn_ = frame.cursorColumn;
  cursorRow_ = frame.cursorRow;
  wait_ = frame.wait;
  Show();
}

void NcursesTerminal::Show() {
  if (TooSmall()) {
    ShowNotice();
    return;
  }
  if (noticeShown_ || resumed) {
    noticeShown_ = false;
    resumed = 0;
    encoder_.Forget();
  }
  // In the 40-column mode every cell is two terminal columns wide, the glyph then a blank.
  const int width = wantedColumns_ == 40 ? 2 : 1;
  TerminalGrid grid;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= wantedColumns_; ++column) {
      const auto at = static_cast<std::size_t>(2 * (wantedColumns_ * (row - 1) + column - 1));
      const auto cell = static_cast<std::size_t>(kGridColumns * (row - 1) + (column - 1) * width);
      grid[cell] = TerminalCell{glyphs_[wanted_[at]], wanted_[at + 1]};
      if (width == 2) grid[cell + 1] = TerminalCell{L' ', wanted_[at + 1]};
    }
  }
  const int column = std::clamp(cursorColumn_, 1, wantedColumns_);
  const int row = std::clamp(cursorRow_, 1, kScreenRows);
  const bool cleared = !encoder_.Knows(COLS, LINES);
  std::string out = encoder_.Encode(grid, (column - 1) * width + 1, row, COLS, LINES);
  ShowHelpLine(out, cleared, (column - 1) * width + 1, row);
  WriteAll(out);
  for (std::size_t i = 0; i < grid.size(); ++i) {
    if (mirrorValid_ && mirrored_[i] == grid[i]) continue;
    Mirror(static_cast<int>(i % kGridColumns) + 1, static_cast<int>(i / kGridColumns) + 1,
           grid[i].glyph, static_cast<std::uint8_t>(grid[i].attribute), depth_);
  }
  mirrored_ = grid;
  mirrorValid_ = true;
  MirrorDone((column - 1) * width + 1, row);
}

void NcursesTerminal::ShowHelpLine(std::string& out, bool cleared, int cursorColumn,
                                   int cursorRow) {
  // In the game's own glyphs, so that one the locale draws wide is a '?' here too.
  std::wstring wanted;
  for (const char byte : Utf8ToCp866(KeyWaitHelp(wait_)))
    wanted += glyphs_[static_cast<std::uint8_t>(byte)];
  const std::wstring before = cleared ? std::wstring() : helpLine_.shown();
  const std::string bytes =
      helpLine_.Update(encoder_, wanted, cleared, LINES, cursorColumn, cursorRow);
  if (bytes.empty()) return;
  out += bytes;
  const std::wstring& now = helpLine_.shown();
  for (std::size_t i = 0; i < std::max(before.size(), now.size()); ++i)
    Mirror(static_cast<int>(i) + 1, HelpLine::kRow, i < now.size() ? now[i] : L' ',
           HelpLine::kAttribute, depth_);
}

void NcursesTerminal::ShowNotice() {
  // The players read Russian; the notice is written as wide text so its width is counted in
  // characters, not bytes.
  wchar_t size[80];
  std::swprintf(size, 80, L"Окно терминала %dx%d, а нужно %dx%d", COLS, LINES, kNeededColumns,
                kNeededRows);
  // Only End leaves, and leaving ends the game: a key the trainee meant for the game (Esc) must
  // not throw it away.
  const std::wstring lines[] = {size, L"Увеличьте окно, чтобы продолжить игру",
                                L"Выйти из игры можно только клавишей End"};
  const int count = 3;
  const int top = std::max(0, (LINES - count) / 2);
  std::string out = encoder_.ClearAll(kBlankAttribute, COLS, LINES);
  for (int i = 0; i < count && top + i < LINES; ++i) {
    const int length = std::min(static_cast<int>(lines[i].size()), COLS);
    std::string text;
    for (int k = 0; k < length; ++k) AppendUtf8(text, static_cast<char32_t>(lines[i][k]));
    out +=
        encoder_.TextAt(std::max(0, (COLS - length) / 2) + 1, top + i + 1, text, kBlankAttribute);
  }
  out += encoder_.MoveTo(1, std::min(top + count, LINES - 1) + 1);
  WriteAll(out);
  werase(stdscr);
  werase(curscr);
  for (int i = 0; i < count && top + i < LINES; ++i) {
    const int length = std::min(static_cast<int>(lines[i].size()), COLS);
    for (int k = 0; k < length; ++k)
      Mirror(std::max(0, (COLS - length) / 2) + 1 + k, top + i + 1,
             lines[i][static_cast<std::size_t>(k)], kBlankAttribute, depth_);
  }
  MirrorDone(1, std::min(top + count, LINES - 1) + 1);
  mirrorValid_ = false;
  encoder_.Forget();
  noticeShown_ = true;
}

void NcursesTerminal::Repaint() {
  encoder_.Forget();
  mirrorValid_ = false;
  noticeShown_ = false;
  Show();
}

KeyPress NcursesTerminal::ReadKey() {
  int failures = 0;
  for (;;) {
    wint_t ch = 0;
    const int status = wget_wch(stdscr, &ch);
    if (status == ERR) {
      // A blocking read fails over and over only when the terminal has gone away.
      if (++failures >= 64) Fatal("the terminal has gone away", 128 + SIGHUP);
      continue;
    }
    failures = 0;
    if (status == KEY_CODE_YES && ch == KEY_RESIZE) {
      // Curses has resized its windows, which touches them: let it draw its blank screen now
      // rather than over the game at the next read.
      refresh();
      Repaint();
      continue;
    }
    const std::optional<KeyPress> key = DecodeTerminalKey(
        status == KEY_CODE_YES ? TerminalInput::FunctionKey : TerminalInput::Character,
        static_cast<std::uint32_t>(ch));
    if (!key) continue;
    if (noticeShown_) {
      // The game cannot be seen, so its keys are dropped; leaving needs no view of it.
      if (IsExtended(*key, kKeyEnd)) LeaveAtOnce(0);
      continue;
    }
    return *key;
  }
}
