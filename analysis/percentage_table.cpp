/*
 * Lets the trainee edit a table of the sources and turns the percentages into multipliers.
 * PercentageTable lays out a heading, one row per source with its contents from World, and a note.
 * AskEmissionPercentages hands that table to EditTable and then reads the values back by line
 * number, so the two functions must agree on which line a source stands.
 */
#include "analysis/percentage_table.h"

#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "console/number_entry.h"
#include "console/scoped_screen.h"
#include "console/text_layout.h"
#include "world/rounding.h"

namespace {

// Line 1 is the heading, lines 2..16 the sources, line 17 the note.
constexpr int kFirstSourceLine = 2;
constexpr int kStartPercentage = 100;

void AddLine(TableSpec& table, const std::string& text, bool editable) {
  TableLine& line = table.lines[++table.count];
  line.text = text;
  line.editable = editable;
  // Heading and note stay out of the cursor's way.
  line.skip = !editable;
}

TableSpec PercentageTable() {
  TableSpec table;
  table.title = " ПАСПОРТНЫЕ ВЫБРОСЫ (Г/КУБ.М) ИСТОЧНИКОВ ЗАГРЯНЕНИЯ";
  table.header = " ПРОЦ-ТЫ";
  table.width = 4;
  table.decimals = 0;
  table.frame = {1, 5, 80, 23};
  std::string heading = "│ ИСТОЧ.│";
  for (int j = 1; j <= kIngredientCount; ++j) heading += World.ingredients[j].name + "│";
  AddLine(table, heading, false);
  for (int i = 1; i <= kSourceCount; ++i) {
    std::string row = "│" + FormatInt(i, 4) + "   │";
    for (int j = 1; j <= kIngredientCount; ++j)
      row += FormatReal(World.sources[i].gasContent[j], 7, 3) + "   │";
    AddLine(table, row, true);
    // Values share the index of their line, so AddLine has to run first: source 1 gets values[2],
    // source 15 values[16].
    table.values[table.count] = kStartPercentage;
  }
  AddLine(table, " СЧИТАЯ ПАСПОРТНЫЕ ДАННЫЕ ЗА 100%,УКАЖИТЕ НОВЫЕ ПРОЦЕНТЫ", false);
  return table;
}

}  // namespace

EmissionScale AskEmissionPercentages() {
  TableSpec table = PercentageTable();
  {
    const ScopedScreen saved;
    EditTable(table, kNoKeys, kEscOnly);
  }
  EmissionScale scale;
  for (int i = 1; i <= kSourceCount; ++i)
    scale[i] = RoundToInt(table.values[kFirstSourceLine + i - 1]) / 100.0;
  return scale;
}
