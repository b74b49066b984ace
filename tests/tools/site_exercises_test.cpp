// The names of the browser build's exercises (program/site_exercises.h).
#include "program/site_exercises.h"

#include <gtest/gtest.h>

// Letters means the ASCII ones: a Cyrillic word is refused like a dot, a slash or a percent sign,
// and so is the empty name.
TEST(SiteExercises, ANameIsLettersDigitsDashesAndUnderscores) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"first-accident", true},
      {"Calm_Day_2", true},
      {"7", true},
      {"-", true},
      {"", false},
      {"a.toml", false},
      {"../data", false},
      {"a/b", false},
      {"a b", false},
      {"авария", false},
      {"a\n", false},
      {"a%2F", false},
      {"a\\b", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSiteExerciseName(c.name), c.plain);
  }
  // The explicit length keeps the zero byte in the view; as a C string this would be just "a", a
  // good name.
  EXPECT_FALSE(IsSiteExerciseName(std::string_view("a\0b", 3)));
}

// What is left after the cut must itself be a good name: "two.names" fails on its dot and ".toml"
// leaves nothing. The suffix is matched by case.
TEST(SiteExercises, AFileIsNamedWithoutItsFolderAndTomlSuffix) {
  const struct {
    const char* path;
    std::optional<std::string> name;
  } cases[] = {
      {"exercises/calm-day.toml", "calm-day"},
      {"/a/b.c/x_1.toml", "x_1"},
      {"calm.toml", "calm"},
      {"exercises/.toml", std::nullopt},
      {"exercises/calm.TOML", std::nullopt},
      {"exercises/calm.toml.bak", std::nullopt},
      {"exercises/two.names.toml", std::nullopt},
      {"exercises/тихий.toml", std::nullopt},
      {"exercises/", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SiteExerciseName(c.path), c.name);
  }
}
