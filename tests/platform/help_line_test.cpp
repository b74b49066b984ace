// The help line's bytes played on the xterm model after the frames they follow: row 26 shows the
// words and nothing else, only changes are sent, the cursor ends where the game has it, and a
// terminal without the row gets nothing.
#include "platform/ncurses/help_line.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/xterm_model.h"

namespace {

class HelpLineOnXterm {
 public:
  HelpLineOnXterm(int rows, TerminalCaps caps = XtermCaps())
      : rows_(rows), encoder_(std::move(caps), ColourDepth::Sixteen), model_(80, rows) {}

  // One frame (the whole terminal drawn afresh when forget is set) and the line after it; gives
  // the line's own bytes.
  std::string Show(const std::wstring& words, bool forget = false) {
    if (forget) encoder_.Forget();
    const bool cleared = !encoder_.Knows(80, rows_);
    const std::string frame = encoder_.Encode(grid_, 7, 3, 80, rows_);
    const std::string line = line_.Update(encoder_, words, cleared, rows_, 7, 3);
    model_.Play(frame + line);
    return line;
  }

  // Row 26 as text, columns 1 to 80; every glyph in the line's colours.
  std::u32string Row26() const {
    std::u32string text;
    for (int column = 1; column <= 80; ++column) {
      const ModelCell& cell = model_.At(column, HelpLine::kRow);
      text += cell.glyph;
      if (cell.glyph != U' ') {
        EXPECT_EQ(cell.foreground, kDosToPalette[HelpLine::kAttribute & 15]) << column;
        EXPECT_EQ(cell.background, 0) << column;
      }
    }
    return text;
  }

  const XtermModel& model() const { return model_; }

 private:
  int rows_;
  FrameEncoder encoder_;
  XtermModel model_;
  HelpLine line_;
  TerminalGrid grid_;
};

std::u32string Padded(const std::wstring& words) {
  std::u32string text(words.begin(), words.end());
  text.resize(80, U' ');
  return text;
}

TEST(HelpLine, ShowsTheWordsOnRow26AndSendsOnlyWhatChanged) {
  struct Step {
    const char* name;
    std::wstring words;
    bool forget;
    bool sent;
  };
  const std::wstring menu = L"↑ ↓ Home: пункт (меню открыто на первом)   Enter: выбрать";
  const Step steps[] = {
      {"the first frame", L"Нажмите любую клавишу", true, true},
      {"the same words again", L"Нажмите любую клавишу", false, false},
      {"other words", menu, false, true},
      {"the same words with more after them", menu + L"   Esc: назад", false, true},
      {"shorter words: the rest is blanked", L"Любая клавиша", false, true},
      {"the terminal drawn afresh: drawn again", L"Любая клавиша", true, true},
      {"the game at work: nothing to say", L"", false, true},
      {"and still at work", L"", false, false},
  };
  HelpLineOnXterm terminal(27);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const std::string bytes = terminal.Show(step.words, step.forget);
    EXPECT_EQ(!bytes.empty(), step.sent);
    EXPECT_EQ(terminal.Row26(), Padded(step.words));
    EXPECT_EQ(terminal.model().CursorColumn(), 7);
    EXPECT_EQ(terminal.model().CursorRow(), 3);
    for (int column = 1; column <= 80; ++column)
      EXPECT_EQ(terminal.model().At(column, 27).glyph, U' ') << "row 27 stays blank";
  }
}

TEST(HelpLine, ACommonBeginningIsNotSentAgain) {
  HelpLineOnXterm terminal(26);
  terminal.Show(L"← → Home: пункт (меню открыто на первом)   Enter: выбрать", true);
  const std::string more =
      terminal.Show(L"← → Home: пункт (меню открыто на первом)   Enter: выбрать   Esc: назад");
  EXPECT_EQ(more.find("Home"), std::string::npos) << more;
  EXPECT_NE(more.find("Esc: назад"), std::string::npos) << more;
}

TEST(HelpLine, ATerminalWithoutRow26GetsNothing) {
  HelpLineOnXterm terminal(25);
  EXPECT_EQ(terminal.Show(L"Нажмите любую клавишу", true), "");
  EXPECT_EQ(terminal.Show(L"Любая клавиша: снова меню"), "");
}

TEST(HelpLine, StopsShortOfTheLastColumnSoThatNoTerminalScrolls) {
  // Without delayed wrap a glyph in the bottom-right cell would scroll the screen (the model
  // fails the test then).
  TerminalCaps caps = XtermCaps();
  caps.xenl = false;
  HelpLineOnXterm terminal(26, caps);
  const std::wstring long_words(100, L'Ж');
  EXPECT_NE(terminal.Show(long_words, true), "");
  EXPECT_EQ(terminal.Row26(), std::u32string(79, U'Ж') + U" ");
  EXPECT_EQ(terminal.model().CursorRow(), 3);
}

}  // namespace
