/*
 * Checks the program that works out concentrations over the city from the sources' emissions.
 * Scripted keys pass through three menus in turn: the emissions as in the passport or scaled by
 * percentages, the weather of a moment or a forecast, and the result as a table of squares or for
 * one point. The keys then run out, ScriptEnded is thrown and the screen is read back. Changes to
 * World come after StartWindyDay, which sets the known wind, and before the program is called.
 * Shown values are compared with a stored screen, with another run or with a sum worked out here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/field_tables.h"
#include "analysis/programs.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "encoding/cp866.h"
#include "run/selections.h"
#include "tests/analysis/analysis_test_support.h"
#include "world/dispersion.h"
#include "world/weather.h"
#include "world/world_state.h"

namespace {

// Keys of the three menus and their questions.
const std::string kPassport = "Enter ";
// The first Enter picks the moment of today, "+" turns the hour from 00 to 01, and the other two
// confirm the hour and the minutes. This is minute 60, the time passed to WeatherAt and
// ExpectedField below.
const std::string kOneOClock = "Enter + Enter Enter ";  // a moment of today: 01:00
const std::string kSquares = "Down Enter ";
const std::string kPoint = "Enter Enter ";  // the map cursor's first cell, X 17, Y 11

// Rows of the squares table: window 5..75 from row outputTop + 3; square (ix, iy) on window row
// (ix - 1) * 2 + iy + 4, ingredient j from window column 16 + (j - 1) * 11.
int SquareRow(int outputTop, int ix, int iy) {
  // The window starts three rows below outputTop, so its row r is screen row outputTop + 2 + r.
  // For outputTop 10 and square (2, 2) the window row is 8 and the screen row 20.
  return outputTop + 2 + (ix - 1) * 2 + iy + 4;
}
int ValueColumn(int j) {
  // Window column 16 is screen column 20, because the window starts at column 5. Ingredient 2 is
  // then at column 31.
  return 20 + (j - 1) * 11;
}

// The squares table's 30 values as shown, square by square.
std::vector<std::string> ShownSquares(int outputTop) {
  std::vector<std::string> shown;
  for (int ix = 1; ix <= 3; ++ix)
    for (int iy = 1; iy <= 2; ++iy)
      for (int j = 1; j <= kIngredientCount; ++j)
        shown.push_back(Harness::Text(ValueColumn(j), SquareRow(outputTop, ix, iy), 8));
  return shown;
}

// The field worked out here from the dilution factors of the weather at minute t: each source's
// passport emission, source k's times its own share.
Real ExpectedField(Real x, Real y, int t, int j, int k = 0, Real share = 1) {
  // Dispersion is given only the point, so the weather of minute t has to be set first. Sources
  // are numbered from 1, so the default k of 0 matches none of them and all count in full.
  WeatherAt(t);
  const DilutionFactors factors = Dispersion(x, y);
  Real sum = 0;
  for (int i = 1; i <= kSourceCount; ++i)
    sum += World.sources[i].emission[j] * factors[i] * (i == k ? share : 1);
  return sum;
}

// The caller passes outputTop because it depends on the keys: 10 after the passport, 11 after the
// percentages. The values are copied while the Harness still exists, so two runs can be compared
// afterwards.
std::vector<std::string> SquaresAfter(const std::string& condition, int outputTop) {
  Harness h(condition + kOneOClock + kSquares);
  StartWindyDay();
  EXPECT_THROW(FieldFromEmissions(), ScriptEnded);
  return ShownSquares(outputTop);
}

}  // namespace

TEST(FieldFromEmissions, TheSquaresTable) {
  Harness h(kPassport + kOneOClock + kSquares);
  StartWindyDay();
  World.ingredients[1].mpc = 0.02;  // so that some values show red
  EXPECT_THROW(FieldFromEmissions(), ScriptEnded);
  ExpectGoldenScreen("program1_squares");
}

TEST(FieldFromEmissions, PercentagesOfZeroSwitchOffAndOfHundredKeepThePassport) {
  const std::vector<std::string> passport = SquaresAfter(kPassport, 10);
  int nonZero = 0;
  // Counts the values that are not zero. If the wind carried nothing over the squares, the
  // comparisons below would hold for any percentages.
  for (const std::string& value : passport) nonZero += value != "  0.0000";
  ASSERT_GT(nonZero, 5) << "the wind has to carry something over the squares";

  // Enter on the heading line closes the table at once with every percentage at 100.
  EXPECT_EQ(SquaresAfter("Down Enter Enter ", 11), passport);

  std::string zeros = "Down Enter ";
  // The table opens on its heading line, so the first Down reaches source 1 and each further round
  // the next one. Every round opens the line, types 0 and confirms it.
  for (int i = 1; i <= kSourceCount; ++i) zeros += "Down Enter 0 Enter ";
  zeros += "Esc ";
  for (const std::string& value : SquaresAfter(zeros, 11)) EXPECT_EQ(value, "  0.0000");
}

// Scaling source 4 by 0.13 in the expected sum, with the others in full, shows both the rounding
// and that no other source is touched.
TEST(FieldFromEmissions, APercentageIsRoundedAndScalesOnlyItsOwnSource) {
  // Source 4 is on table line 5; 12.5 % counts as 13 %.
  Harness h("Down Enter Down*4 Enter \"12.5\" Enter Esc " + kOneOClock + kSquares);
  StartWindyDay();
  EXPECT_THROW(FieldFromEmissions(), ScriptEnded);
  int telling = 0;
  for (int ix = 1; ix <= 3; ++ix) {
    for (int iy = 1; iy <= 2; ++iy) {
      // The value of a square is taken at its centre: X 5, 15 and 25, Y 5 and 15.
      const Real x = (ix - 1) * 10 + 5;
      const Real y = (iy - 1) * 10 + 5;
      for (int j = 1; j <= kIngredientCount; ++j) {
        const Real expected = ExpectedField(x, y, 60, j, 4, 0.13);
        // The table shows four decimals, so rounding alone can shift a value by 0.00005; the
        // tolerance is just above that.
        EXPECT_NEAR(ShownNumber(ValueColumn(j), SquareRow(11, ix, iy), 8), expected, 0.00006);
        // Counts the values where 12 % and 13 % lie more than 0.0002 apart, well beyond the
        // tolerance. Without one of these the test would pass with either rounding.
        telling += std::fabs(expected - ExpectedField(x, y, 60, j, 4, 0.12)) > 0.0002;
      }
    }
  }
  EXPECT_GT(telling, 0) << "12 % and 13 % must give different numbers somewhere";
}

TEST(FieldFromEmissions, RedOnlyStrictlyAboveTheMpc) {
  const struct {
    bool justBelowTheValue;
    int attribute;
  } cases[] = {{false, 0x0E}, {true, 0x04}};
  for (const auto& c : cases) {
    Harness h(kPassport + kOneOClock + kSquares);
    StartWindyDay();
    EmissionScale passport;
    for (int i = 1; i <= kSourceCount; ++i) passport[i] = 1;
    WeatherAt(60);
    // The limit has to equal the table's own value to the last bit, so it comes from
    // FieldFromScaledEmissions with every share at 1. A sum added up in another way could differ
    // slightly and turn the equal case red. The point (15, 15) is the centre of square (2, 2).
    const Real value = FieldFromScaledEmissions(15, 15, passport)[1];
    ASSERT_GT(value, 0);
    // In the second case the limit is the nearest smaller number that can be represented, the
    // least excess that must show red.
    World.ingredients[1].mpc = c.justBelowTheValue ? std::nextafter(value, 0.0) : value;
    EXPECT_THROW(FieldFromEmissions(), ScriptEnded);
    EXPECT_EQ(Harness::Attr(ValueColumn(1) + 7, SquareRow(10, 2, 2)), c.attribute);
    EXPECT_EQ(Harness::Attr(ValueColumn(1) + 8, SquareRow(10, 2, 2)), 0x0E) << "the rule";
  }
}

// One day ahead uses weather point 4, two days point 5 and four days point 6. A report for that
// point or a later one is enough: report 6 allows a forecast for one day, but report 4 does not
// allow one for two.
TEST(FieldFromEmissions, AForecastNeedsAReportAtLeastAsFarAhead) {
  const struct {
    int days;
    int report;  // the one report taken today, 0 for none
    int point;   // the weather point used, 0 when refused
    const char* refusal;
  } cases[] = {
      {1, 0, 0, "завтра"},  {1, 4, 4, ""}, {1, 5, 4, ""}, {1, 6, 4, ""},
      {2, 4, 0, "3 суток"}, {2, 5, 5, ""}, {2, 6, 5, ""}, {4, 4, 0, "6 суток"},
      {4, 5, 0, "6 суток"}, {4, 6, 6, ""},
  };
  for (const auto& c : cases) {
    std::string keys = kPassport + "Down Enter ";
    for (int d = 1; d < c.days; ++d) keys += "+ ";
    Harness h(keys + "Enter");
    StartWindyDay();
    // Each forecast point gets its own number as wind speed, so the speed found afterwards names
    // the point that was used. The current speed is set to 0 below, and after a refusal it must
    // still be 0.
    for (int k = 4; k <= 6; ++k) World.weatherSeries.windSpeed[k] = k;
    if (c.report != 0) World.meteoReportTaken[c.report] = 1;
    World.weather.windSpeed = 0;
    EXPECT_THROW(FieldFromEmissions(), ScriptEnded);
    const std::string box = Harness::Text(7, 11, 40);
    if (c.point == 0) {
      EXPECT_EQ(box, PadRight(std::string("ВЫ не запрашивали прогноза на ") + c.refusal, 40))
          << c.days << " days, report " << c.report;
      EXPECT_EQ(World.weather.windSpeed, 0);
    } else {
      EXPECT_EQ(Harness::Text(13, 11, 10), "ВЫ ХОТИТЕ ") << "the output menu";
      EXPECT_EQ(World.weather.windSpeed, c.point) << c.days << " days, report " << c.report;
    }
  }
}

// Choosing the second item of a menu puts the next window one row lower, and the shifts add up:
// the output menu is at row 10 with two first items, at 11 with one second item and at 12 with
// two.
TEST(FieldFromEmissions, MenusMoveDownWithTheSecondItems) {
  const struct {
    std::string condition, weather;
    int weatherTop, outputTop;
  } cases[] = {
      {kPassport, kOneOClock, 8, 10},
      {kPassport, "Down Enter Enter ", 8, 11},
      {"Down Enter Esc ", kOneOClock, 9, 11},
      {"Down Enter Esc ", "Down Enter Enter ", 9, 12},
  };
  for (const auto& c : cases) {
    Harness h(c.condition + c.weather);
    StartWindyDay();
    // The forecast for one day needs this report; without it a refusal would appear in place of
    // the output menu.
    World.meteoReportTaken[4] = 1;
    EXPECT_THROW(FieldFromEmissions(), ScriptEnded);
    EXPECT_EQ(Harness::Text(11, c.weatherTop, 2), "╔П");
    EXPECT_EQ(Harness::Text(12, c.outputTop, 2), "╔В");
  }
}

// The minutes stay blank until the hour is confirmed, which is why one more Enter turns "00 час
// мин" into "00 час 00 мин". The question about days starts at 1.
TEST(FieldFromEmissions, TheQuestionsOfMomentAndDays) {
  const struct {
    std::string keys;
    int column, row;
    const char* text;
  } cases[] = {
      {"Down Enter Esc Enter", 14, 11, "Укажите нужное Вам время 00 час    мин"},
      {"Down Enter Esc Enter Enter", 14, 11, "Укажите нужное Вам время 00 час 00 мин"},
      {kPassport + "Down Enter", 14, 11, "УКАЖИТЕ НУЖНЫЕ ВАМ СУТКИ 1 "},
  };
  for (const auto& c : cases) {
    Harness h(c.keys);
    StartWindyDay();
    EXPECT_THROW(FieldFromEmissions(), ScriptEnded);
    EXPECT_EQ(Harness::Text(c.column, c.row, TextLength(c.text)), c.text) << c.keys;
    EXPECT_EQ(Harness::Attr(c.column, c.row), 0x0E);
  }
}

// The script stops with the table open. The heading is in row 6 and sources 1 to 15 fill rows 7 to
// 21, each starting at 100 %.
TEST(FieldFromEmissions, ThePercentageTable) {
  Harness h("Down Enter");
  StartWindyDay();
  EXPECT_THROW(FieldFromEmissions(), ScriptEnded);
  EXPECT_EQ(Harness::Text(1, 5, 52), "╔ ПАСПОРТНЫЕ ВЫБРОСЫ (Г/КУБ.М) ИСТОЧНИКОВ ЗАГРЯНЕНИЯ");
  EXPECT_EQ(Harness::Text(67, 5, 8), " ПРОЦ-ТЫ");
  EXPECT_EQ(Harness::Text(2, 6, 64),
            "│ ИСТОЧ.│ОКСИД СЕРЫ│ДИОКС.АЗОТ│ОКСИД УГЛ.│НЕОРГ.ПЫЛЬ│АММИАК    │");
  EXPECT_EQ(Harness::Text(2, 7, 69),
            "│   1   │  5.100   │  0.900   │  0.400   │  7.000   │  2.200   │= 100");
  EXPECT_EQ(Harness::Text(2, 21, 69),
            "│  15   │ 24.400   │  0.000   │  3.900   │  4.000   │  0.000   │= 100");
  EXPECT_EQ(Harness::Text(2, 22, 56), " СЧИТАЯ ПАСПОРТНЫЕ ДАННЫЕ ЗА 100%,УКАЖИТЕ НОВЫЕ ПРОЦЕНТЫ");
  EXPECT_EQ(Harness::Text(66, 22, 5), "     ") << "the note has no value";
}

// The second Enter of kPoint accepts the map cursor where it starts, so the point is X 17, Y 11.
// Each name takes ten columns, which puts the values at column 31 in all five rows.
TEST(FieldFromEmissions, ThePointResult) {
  Harness h(kPassport + kOneOClock + kPoint);
  StartWindyDay();
  EXPECT_THROW(FieldFromEmissions(), ScriptEnded);
  EXPECT_EQ(CursorX, 17);
  EXPECT_EQ(CursorY, 11);
  // The box: columns 7..60, rows 12..21, its lines from column 9 of row 13.
  EXPECT_EQ(Harness::Text(7, 12, 2), "╔═");
  EXPECT_EQ(Harness::Text(60, 21, 1), "╝");
  EXPECT_EQ(Harness::Text(9, 13, 47), "      При заданных вами условиях в точке города");
  EXPECT_EQ(Harness::Text(9, 14, 32), "    с координатами X= 17 И Y= 11");
  EXPECT_EQ(Harness::Text(9, 15, 49), "    концентрации ингредиентов окажутся следующими");
  for (int j = 1; j <= kIngredientCount; ++j) {
    EXPECT_EQ(Harness::Text(9, 15 + j, 22), "         " + World.ingredients[j].name + " - ");
    EXPECT_NEAR(ShownNumber(31, 15 + j, 6), ExpectedField(17, 11, 60, j), 0.00006);
  }
  // A zero field would also agree with the expected sums above, so the first ingredient has to be
  // present at this point.
  EXPECT_GT(ShownNumber(31, 16, 6), 0) << "a plume reaches the point";
}
