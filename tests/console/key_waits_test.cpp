// What the toolkit tells the terminal it waits for at each of its key reads: the frame shown
// before the read carries it, and the script's end leaves the last one with the terminal.
#include <gtest/gtest.h>

#include <functional>

#include "console/boxes.h"
#include "console/city_map.h"
#include "console/console.h"
#include "console/main_menu.h"
#include "console/number_entry.h"
#include "console/popup_menu.h"
#include "console/screen_image.h"
#include "console/text_window.h"
#include "tests/support/harness.h"
#include "world/scenario.h"

namespace {

// Two items fill the two inner rows of the frame, 6 and 7.
MenuSpec TwoItems() {
  return MakeMenu("ВОПРОС", {20, 5, 50, 8}, {"Первый", "Второй"});
}

BarMenuSpec TwoNames() {
  return MakeBarMenuOfNames("", {16, 8, 72, 10}, {"15 минут ", "30 минут "});
}

TableSpec OneValue() {
  TableSpec table;
  table.title = "ВЫБРОСЫ, %";
  table.count = 2;
  table.lines[1] = TableLine{"Завод 1", true, false};
  table.lines[2] = TableLine{"Готово", false, false};
  table.values[1] = 100;
  table.width = 6;
  table.decimals = 1;
  table.frame = {10, 4, 50, 8};
  return table;
}

// Sets up the scenario before drawing it, and leaves the map on the screen for PickOnMap to work
// over.
void City() {
  InitScenario();
  SetWindow(kWholeScreen);
  ShowMap(nullptr);
}

}  // namespace

TEST(KeyWaits, EachReadOfTheToolkitSaysWhatItWaitsFor) {
  struct Case {
    const char* name;
    const char* keys;  // what is pressed before the read looked at
    std::function<void()> run;
    KeyWait wait;
  };
  // No script here gets its control to return, so each call runs out of keys at a read and throws
  // ScriptEnded with the frame of that read on the terminal.
  const Case cases[] = {
      {"the main menu, moved along", "Right Left",
       [] { MainMenu(TwoNames(), kNoKeys, kEnterOrEsc); }, KeyWait::kMainMenu},
      {"a pop-up menu left with Esc", "Down", [] { PopupMenu(TwoItems(), kNoKeys, kEnterOrEsc); },
       KeyWait::kPopupMenu},
      {"a pop-up menu that must be answered", "",
       [] { PopupMenu(TwoItems(), kNoKeys, kEnterOnly); }, KeyWait::kPopupMenuEnter},
      {"a bar menu left with Esc", "Right", [] { BarMenu(TwoNames(), kNoKeys, kEnterOrEsc); },
       KeyWait::kBarMenu},
      {"a bar menu that must be answered", "", [] { BarMenu(TwoNames(), kNoKeys, kEnterOnly); },
       KeyWait::kBarMenuEnter},
      {"a number field, digits typed", "+ Left 5",
       [] {
         // The plus turns 07 into 08, Left goes to the tens and the typed 5 changes nothing; only
         // Enter ends this field, so it is still waiting.
         EnterNumber(7, {30, 5, 2, 0, 24, kNoKeys, kEnterOnly, false});
       },
       KeyWait::kNumberField},
      {"a table", "Down",
       [] {
         TableSpec table = OneValue();
         EditTable(table, kNoKeys, kEscOnly);
       },
       KeyWait::kTable},
      {"a value retyped in a table", "Enter 4",
       [] {
         TableSpec table = OneValue();
         EditTable(table, kNoKeys, kEscOnly);
       },
       KeyWait::kLineEdit},
      {"the map cursor", "Up Left",
       [] {
         City();
         PickOnMap(kPickStation);
       },
       KeyWait::kMapCursor},
      {"the refusal of a wrong pick", "Enter",
       [] {
         City();
         PickOnMap(kPickStation);
       },
       KeyWait::kAnyKey},
      {"the map cursor again after the refusal", "Enter Space",
       [] {
         // Space dismisses the refusal and picking goes on, so PickOnMap has not returned when the
         // keys run out.
         City();
         PickOnMap(kPickStation);
       },
       KeyWait::kMapCursor},
      {"a message box", "", [] { MessageBox("", "Текст"); }, KeyWait::kAnyKey},
      {"an information box", "",
       [] {
         InfoBox(MakeInfoBox({10, 5, 40, 8}, "ЗАГОЛОВОК", {"строка"}));
       },
       KeyWait::kAnyKey},
      {"the instruction pages", "PgDn", [] { ShowInstructions(); }, KeyWait::kPages},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(c.keys);
    SetWindow(kWholeScreen);
    EXPECT_THROW(c.run(), ScriptEnded);
    EXPECT_EQ(h.terminal().Wait(), c.wait);
  }
}

TEST(KeyWaits, AFrameShownWithoutAReadSaysTheGameIsAtWork) {
  Harness h("Space");
  // Uses up the only key. The wait it names would still stand if the next frame did not replace it
  // with kBusy.
  ReadKey(KeyWait::kDroppedKey);
  PresentScreen();
  EXPECT_EQ(h.terminal().Wait(), KeyWait::kBusy);
  EXPECT_THROW(ReadKey(), ScriptEnded);
  EXPECT_EQ(h.terminal().Wait(), KeyWait::kAnyKey) << "a read that names nothing";
}

TEST(KeyWaits, TheSecondCodeOfAnExtendedKeyShowsNoFrame) {
  Harness h("Down");
  // Down arrives as two codes, 0 and then kKeyDown. The first read shows the frame; the second
  // names another wait, yet neither the count of frames nor the wait may change.
  EXPECT_EQ(ReadKeyByte(KeyWait::kMapCursor), 0);
  const int presents = h.terminal().Presents();
  EXPECT_EQ(ReadKeyByte(KeyWait::kAnyKey), kKeyDown);
  EXPECT_EQ(h.terminal().Presents(), presents);
  EXPECT_EQ(h.terminal().Wait(), KeyWait::kMapCursor);
}
