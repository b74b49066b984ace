/*
 * Checks the text form of a screen's colours in both directions: the writer turns attribute cells
 * into a legend of one-character keys and a grid of them, and the reader turns that back. A test
 * builds cells by column and row, writes them, and compares the text or reads it back and compares
 * cell by cell. Passing an old legend to the writer shows which keys are kept.
 */
#include "tools/image_builder/colour_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Columns and rows count from 1: At(1, 1) is 0 and At(80, 25) is 24 * 80 + 79 = 1999, the last
// cell.
std::size_t At(std::size_t column, std::size_t row) {
  return (row - 1) * kLayerColumns + (column - 1);
}

ColourLayer Read(const std::string& text) {
  ColourLayer layer;
  const std::string problem = ReadColourLayer("layer.attr", text, layer);
  EXPECT_EQ(problem, "");
  return layer;
}

// Cells of one attribute with a few others set.
ColourCells Cells(std::uint8_t ground,
                  const std::vector<std::pair<std::size_t, std::uint8_t>>& set) {
  ColourCells cells;
  cells.fill(ground);
  for (const auto& [cell, attribute] : set) cells[cell] = attribute;
  return cells;
}

}  // namespace

TEST(ColourLayer, WritesALegendWithNamedColoursAndEveryRowInFull) {
  // In an attribute the low four bits are the foreground, the next three the background, and the
  // top bit blinks: 0x9E is 14 on 1, blinking. Row 1 meets the three colours in the order of their
  // keys a, b and c.
  const ColourCells cells = Cells(0x07, {{At(1, 1), 0x9E}, {At(80, 25), 0x1F}, {At(2, 1), 0x1F}});
  const std::optional<std::string> text = WriteColourLayer(cells, 80, {"A test screen."});
  ASSERT_TRUE(text);
  const std::string expected =
      "# A test screen.\n"
      "# The format is described in tools/image_builder/image_source.h.\n"
      "# key  foreground  background\n"
      "key a 14 1 blink   # yellow on blue, blinking\n"
      "key b 15 1   # white on blue\n"
      "key c  7 0   # light grey on black\n"
      "default c\n"
      "grid\n";
  ASSERT_EQ(text->substr(0, expected.size()), expected);
  const std::string grid = text->substr(expected.size());
  EXPECT_EQ(grid.substr(0, 81), "ab" + std::string(78, 'c') + "\n");
  EXPECT_EQ(grid.size(), 25u * 81u) << "25 rows of 80 keys";
  EXPECT_EQ(grid.substr(grid.size() - 3), "cb\n");
}

TEST(ColourLayer, WhatIsWrittenReadsBackCellForCell) {
  // Ninety-four attributes spread over the screen, every third of them blinking.
  ColourCells every{};
  for (std::size_t cell = 0; cell < every.size(); ++cell) {
    // 7 and 94 have no common factor, so 94 cells in a row take all the values 0 to 93. Setting
    // the top bit keeps them distinct, as they are below 0x80.
    const std::size_t n = cell * 7 % 94;
    every[cell] = static_cast<std::uint8_t>(n % 3 == 0 ? n | 0x80 : n);
  }
  const struct {
    const char* what;
    ColourCells cells;
    std::size_t columns;
  } cases[] = {
      {"one colour", Cells(0x17, {}), 80},
      {"blinking and plain", Cells(0x8E, {{At(5, 5), 0x0E}, {At(6, 5), 0xF0}}), 80},
      {"ninety-four colours, every key", every, 80},
      {"the title's forty columns", Cells(0x27, {{At(40, 25), 0x4F}}), 40},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> text = WriteColourLayer(c.cells, c.columns, {});
    ASSERT_TRUE(text) << c.what;
    const ColourLayer back = Read(*text);
    for (std::size_t row = 1; row <= kLayerRows; ++row) {
      // Just the columns that were written are compared; for the forty-column case the rest of the
      // row says nothing.
      for (std::size_t column = 1; column <= c.columns; ++column)
        ASSERT_EQ(back.cells[At(column, row)], c.cells[At(column, row)])
            << c.what << " at " << column << "," << row;
    }
  }
}

TEST(ColourLayer, ARewrittenLayerKeepsTheKeysOfTheOldOne) {
  const ColourLayer old = Read(
      "key x 14 1\n"
      "key y  7 0\n"
      "key z  4 0   # gone from the new screen\n"
      "default y\n"
      "grid\n"
      "xz\n");
  // 0x1E is the old x, yellow on blue, and 0x07 the old y; 0x4F is new and takes a, a letter the
  // old legend leaves free.
  const ColourCells cells = Cells(0x07, {{At(1, 1), 0x4F}, {At(2, 1), 0x1E}});
  const std::optional<std::string> text = WriteColourLayer(cells, 80, {}, old.legend);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("key x 14 1   # yellow on blue\n"
                       "key y  7 0   # light grey on black\n"
                       "key a 15 4   # white on red\n"
                       "default y\n"),
            std::string::npos)
      << *text;
  EXPECT_EQ(text->find("key z"), std::string::npos) << "a colour no longer shown loses its key";
  EXPECT_NE(text->find("grid\nax" + std::string(78, 'y') + "\n"), std::string::npos) << *text;

  // The old keys are spent even when their colours are gone: a new colour never takes one.
  const ColourLegend reserved{{{'a', 0x4F}, {'b', 0x1E}}, 'a'};
  const std::optional<std::string> other = WriteColourLayer(Cells(0x07, {}), 80, {}, reserved);
  ASSERT_TRUE(other);
  EXPECT_NE(other->find("key c  7 0"), std::string::npos) << *other;
  EXPECT_NE(other->find("default c\n"), std::string::npos) << "the old default's colour is gone";
}

TEST(ColourLayer, TheDefaultIsTheCommonestColour) {
  ColourCells cells = Cells(0x1F, {});
  // 1001 of the 2000 cells, against 999 for the other colour: the smallest majority.
  for (std::size_t cell = 0; cell < 1001; ++cell) cells[cell] = 0x70;
  const std::optional<std::string> text = WriteColourLayer(cells, 80, {});
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("key a  0 7   # black on light grey\n"
                       "key b 15 1   # white on blue\n"
                       "default a\n"),
            std::string::npos)
      << *text;
}

TEST(ColourLayer, MoreColoursThanKeysOrNoColumnsWriteNothing) {
  ColourCells cells{};
  // Cell n takes attribute n and the cells after them stay 0, so there are 95 colours; clearing
  // cell 94 below removes one and leaves 94.
  for (std::size_t cell = 0; cell < 95; ++cell) cells[cell] = static_cast<std::uint8_t>(cell);
  EXPECT_FALSE(WriteColourLayer(cells, 80, {}));
  cells[94] = 0;
  EXPECT_TRUE(WriteColourLayer(cells, 80, {})) << "94 colours take every key";
  EXPECT_FALSE(WriteColourLayer(cells, 0, {}));
}
