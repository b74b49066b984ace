// The help line's words for each thing the game can wait for.
#include "platform/key_wait.h"

#include <gtest/gtest.h>

#include <string>

#include "encoding/cp866.h"

namespace {

TEST(KeyWait, EveryWaitButWorkHasWordsThatFitTheLineInTheCodePage) {
  EXPECT_EQ(KeyWaitHelp(KeyWait::kBusy), "");
  // Walks the kinds by number up to kKeyWaitKinds, so a kind added within that bound is checked
  // without a change here.
  for (int kind = 1; kind < kKeyWaitKinds; ++kind) {
    SCOPED_TRACE(kind);
    const std::string_view words = KeyWaitHelp(static_cast<KeyWait>(kind));
    EXPECT_FALSE(words.empty());
    EXPECT_LE(TextLength(words), 79);
    // Drawn in the game's glyphs, and with the page's font cut down to them.
    EXPECT_EQ(Cp866ToUtf8(Utf8ToCp866(words)), words);
    // Looks one past the end of the view, which is valid only because the words must be stored
    // with a closing zero. That lets data() be used as a C string; words cut out of a longer text
    // would fail.
    EXPECT_EQ(words.data()[words.size()], '\0');
  }
}

TEST(KeyWait, TheWordsSayWhatATraineeTripsOver) {
  struct Case {
    KeyWait wait;
    std::vector<std::string> says;
    // Parts that must be absent. The two Enter variants of the menus share their other words with
    // the plain ones, so the missing Esc is what tells them apart here.
    std::vector<std::string> saysNot;
  };
  const Case cases[] = {
      {KeyWait::kDroppedKey, {"Любая клавиша", "пропадает", "End: выход"}, {}},
      {KeyWait::kMainMenu, {"← →", "Enter", "Esc, затем End: выход"}, {}},
      {KeyWait::kPopupMenu, {"↑ ↓", "открыто на первом", "Enter", "Esc"}, {}},
      {KeyWait::kPopupMenuEnter, {"↑ ↓", "открыто на первом", "Enter"}, {"Esc"}},
      {KeyWait::kBarMenu, {"← →", "открыто на первом", "Enter", "Esc"}, {}},
      {KeyWait::kBarMenuEnter, {"← →", "открыто на первом", "Enter"}, {"Esc"}},
      {KeyWait::kNumberField, {"+ -", "← →", "Enter", "цифры не набираются"}, {"Esc"}},
      {KeyWait::kMapCursor, {"Стрелки", "Enter"}, {}},
      {KeyWait::kTable, {"↑ ↓", "Enter", "Esc"}, {}},
      {KeyWait::kLineEdit, {"Enter"}, {"Esc"}},
      {KeyWait::kPages, {"PgDn PgUp", "Esc"}, {}},
      {KeyWait::kAnswerColumn, {"↑ ↓", "первый", "Enter"}, {"Esc", "Home"}},
      {KeyWait::kAnswerRow, {"← →", "Home", "первый", "Enter"}, {"Esc"}},
      {KeyWait::kAnyKey, {"любую клавишу"}, {"End"}},
  };
  for (const Case& c : cases) {
    const std::string words(KeyWaitHelp(c.wait));
    SCOPED_TRACE(words);
    // Parts are looked for anywhere in the line, so wording around them and their order may change
    // freely.
    for (const std::string& part : c.says) EXPECT_NE(words.find(part), std::string::npos) << part;
    for (const std::string& part : c.saysNot)
      EXPECT_EQ(words.find(part), std::string::npos) << part;
  }
}

}  // namespace
