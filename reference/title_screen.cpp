/*
 * Draws the opening screens: the title in 40 columns, then an introduction page and a key legend
 * in 80. ShowTitleScreen paints its picture as cleared rectangles, later ones over earlier ones,
 * and writes its text last. ShowIntroduction runs its two pages in order, each waiting for a key.
 * The helpers leave the console's window or colours changed, so a caller sets what it needs before
 * it writes.
 */
#include "reference/title_screen.h"

#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "console/text_layout.h"

namespace {

// Both corners belong to the stroke: {12, 6, 14, 6} covers three cells, {6, 9, 6, 9} just one.
struct Stroke {
  int x1, y1, x2, y2;
};

// The six block capitals of the title word on the panel, rows 6-12, columns 5-35: К and Т five
// columns wide, the others four, one column of panel between letters. Every stroke is one cell
// thick.
constexpr Stroke kTitleStrokes[] = {
    // К
    {5, 6, 5, 12},
    {6, 9, 6, 9},
    {7, 8, 7, 8},
    {7, 10, 7, 10},
    {8, 7, 8, 7},
    {8, 11, 8, 11},
    {9, 6, 9, 6},
    {9, 12, 9, 12},
    // Р
    {11, 6, 11, 12},
    {12, 6, 14, 6},
    {14, 7, 14, 8},
    {12, 9, 14, 9},
    // Е
    {16, 6, 16, 12},
    {17, 6, 19, 6},
    {17, 9, 18, 9},
    {17, 12, 19, 12},
    // Н
    {21, 6, 21, 12},
    {24, 6, 24, 12},
    {22, 9, 23, 9},
    // О
    {26, 6, 26, 12},
    {29, 6, 29, 12},
    {27, 6, 28, 6},
    {27, 12, 28, 12},
    // Т
    {31, 6, 35, 6},
    {33, 7, 33, 12},
};

// A clear fills the current window with the current background, so both are set first. The window
// stays on this rectangle afterwards.
void ClearRectangle(int x1, int y1, int x2, int y2, int background) {
  SetConsoleWindow(x1, y1, x2, y2);
  SetTextBackground(background);
  ClearWindow();
}

void SetPair(int foreground, int background) {
  SetTextColour(foreground);
  SetTextBackground(background);
}

// Puts white on magenta back, so the explanation beside the key can follow straight away; it suits
// only pages in that pair.
void KeyCap(int column, int row, const std::string& text) {
  SetPair(kBlack, kLightGrey);
  WriteAt(column, row, text);
  SetPair(kWhite, kMagenta);
}

// The introduction, one line per row; the text column starts at 23.
const char* const kIntroduction[] = {
    "                                       ",
    "                       Экологическая обстановка в современном",
    "                      городе нестабильна.  Возникла необходи-",
    "                      мость не только  оперативного  контроля",
    "                      за качеством атмосферного воздуха, но и",
    "                      управления им.                         ",
    "                                       ",
    "                             В перспективе видится создание в",
    "                      городах  центров  с  автоматизированной",
    "                      системой    контроля   за    состоянием",
    "                      воздуха, оперативным анализом  экологи-",
    "                      ческой ситуации и выработкой мер для ее",
    "                      улучшения.                             ",
    "                                       ",
    "                        Первым шагом в этом направлении может",
    "                      быть такой центр,  в  котором  контроль",
    "                      качества воздуха осуществляет аппарату-",
    "                      ра, а  выбор  рекомендаций   производит",
    "                      человек - диспетчер этого центра.      ",
    "                                       ",
    "                        Программа, с которой вы имеете сейчас",
    "                      дело,  является  тренажером  для такого",
    "                      диспетчера.                            ",
};

void ShowIntroductionPage() {
  SetTextMode(80);
  SetConsoleWindow(kWholeScreen);
  SetPair(kWhite, kMagenta);
  ClearWindow();
  // The 23 lines take rows 1 to 23 and the prompt row 24.
  for (const char* line : kIntroduction) WriteLine(line);
  SetPair(kBlack, kMagenta);
  WriteLine("                                        Нажмите любую клавишу   ");
  ReadKey();
}

void ShowKeyLegend() {
  SetTextMode(80);
  SetPair(kWhite, kMagenta);
  ClearWindow();
  WriteAt(9, 3, "ПОЗНАКОМЬТЕСЬ С КЛАВИШАМИ, КОТОРЫЕ СЛЕДУЕТ ИСПОЛЬЗОВАТЬ В ИГРЕ:");

  // The arrows are the console's own characters 24-27.
  KeyCap(5, 6, " ↑ ");
  KeyCap(9, 6, " ↓ ");
  KeyCap(13, 6, " → ");
  KeyCap(17, 6, " ← ");
  WriteAt(25, 6, "при выборе одного варианта из меню");

  KeyCap(5, 8, " Enter ");
  WriteAt(25, 8, "после выбора варианта как запуск ЭВМ в работу");

  KeyCap(5, 10, " Esc ");
  WriteAt(25, 10, "для отмены выбранного варианта,");
  WriteAt(25, 11, "для возврата к предыдущей ситуации");

  KeyCap(5, 13, " + ");
  KeyCap(9, 13, " - ");
  WriteAt(25, 13, "для увеличения или уменьшения задаваемого Вами числа");

  KeyCap(5, 15, " → ");
  KeyCap(9, 15, " ← ");
  WriteAt(25, 15, "для перехода в задаваемом числе к соседней позиции");
  WriteAt(25, 16, "справа или слева");

  KeyCap(5, 18, " 1 ");
  KeyCap(9, 18, " 2 ");
  WriteAt(13, 18, "...");
  KeyCap(17, 18, " 9 ");
  WriteAt(25, 18, "для набора числа процентов");

  KeyCap(5, 20, " PgDn ");
  KeyCap(12, 20, " PgUp ");
  WriteAt(25, 20, "для листания страниц инструкции");

  KeyCap(5, 22, " Esc ");
  // The two keys share a row by following the cursor: " Esc " ends in column 9, " и " takes 10 to
  // 12 and " End " starts at 13. KeyCap would need that column as a number.
  WriteText(" и ");
  SetPair(kBlack, kLightGrey);
  WriteText(" End ");
  SetPair(kWhite, kMagenta);
  WriteAt(25, 22, "при выходе из игры");

  SetPair(kBlack, kMagenta);
  WriteAt(20, 24, "Сейчас нажмите любую клавишу и познакомьтесь с инструкцией");
  // Parks the cursor in the last corner, away from the text, while the page waits.
  MoveCursor(80, 25);
  ReadKey();
}

}  // namespace

void ShowTitleScreen() {
  SetTextMode(40);
  ClearRectangle(1, 1, 40, 25, kGreen);
  ClearRectangle(2, 3, 2, 20, kRed);
  ClearRectangle(4, 2, 36, 2, kBlue);
  // The panel leaves a margin of one cell around the letters, which fill columns 5 to 35 and rows
  // 6 to 12.
  ClearRectangle(4, 5, 36, 13, kLightGrey);
  for (const Stroke& s : kTitleStrokes) ClearRectangle(s.x1, s.y1, s.x2, s.y2, kBlue);

  // The last stroke left the window on column 33, rows 7 to 12; the text needs the whole screen
  // again.
  SetConsoleWindow(1, 1, 40, 25);
  SetPair(kRed, kLightGrey);
  // 29 is the length of the caption between the two rules, so all three lines end in column 36,
  // level with the panel's edge.
  const std::string dashes(29, '-');
  WriteAt(8, 18, dashes);
  WriteAt(8, 19, " УЧЕБНАЯ  ИМИТАЦИОННАЯ  ИГРА ");
  WriteAt(8, 20, dashes);
  // One code only: an extended key leaves its second code for the introduction page.
  ReadKeyByte();
}

void ShowIntroduction() {
  ShowIntroductionPage();
  ShowKeyLegend();
}
