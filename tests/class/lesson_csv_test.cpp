/*
 * Compares the CSV made from the sample lesson with exact rows: the header, a row for each filed
 * day, and a single row for a trainee without one. It also checks the quoting and the apostrophe
 * that keeps a name from being taken for a formula.
 */
#include "tools/class/lesson_csv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/class/lesson_sample.h"

namespace {

// Splits only at CR LF, so a lone line feed inside a quoted name stays within its row.
std::vector<std::string> Rows(const std::string& csv) {
  std::vector<std::string> rows;
  std::size_t from = 0;
  for (std::size_t end = csv.find("\r\n"); end != std::string::npos;
       from = end + 2, end = csv.find("\r\n", from))
    rows.push_back(csv.substr(from, end - from));
  EXPECT_EQ(from, csv.size()) << "the last row ends in CR LF";
  return rows;
}

TEST(LessonCsv, ARowPerTraineeAndFiledDayUnderARussianHeader) {
  const std::vector<std::string> rows = Rows(LessonCsv(SampleLesson()));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0],
            "\xEF\xBB\xBFСтажёр;День;Оценка;Средняя;Пункт 1;Пункт 2;Пункт 3;Пункт 4;Пункт 5;"
            "Ожидания");
  EXPECT_EQ(rows[1], "\"Анна \"\"Ш\"\"; Петрова\";1;60,00;60,00;12,00;4,50;;;;1 из 2");
  // The average is the day's running one, (60 + 80) / 2 = 70; unfiled items stay empty, unlike a
  // filed zero.
  EXPECT_EQ(rows[2], "\"Анна \"\"Ш\"\"; Петрова\";2;80,00;70,00;0,00;;;;;1 из 2");
}

TEST(LessonCsv, TextThatASpreadsheetWouldRunIsWrittenAsText) {
  const std::vector<std::string> rows = Rows(LessonCsv(SampleLesson()));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[3], "\"'=HYPERLINK(\"\"x\"\")\";;;;;;;;;0 из 1");  // no day filed yet
  EXPECT_EQ(rows[4], "'@Борис;;;;;;;;;");                           // not replayed yet

  struct Case {
    std::string name, cell;
  };
  for (const Case& c : std::vector<Case>{{"+7 900", "'+7 900"},
                                         {"-1", "'-1"},
                                         {"\tx", "'\tx"},
                                         {"a\nb", "\"a\nb\""},
                                         {"Иванов, И.", "\"Иванов, И.\""},
                                         {"Иванов", "Иванов"}}) {
    LessonResults lesson = SampleLesson();
    // Without an exercise the expectations column goes, leaving eight separators instead of nine.
    lesson.exerciseName.clear();
    // The third trainee is not replayed, so the name is the only filled cell.
    lesson.trainees = {lesson.trainees[2]};
    lesson.trainees[0].name = c.name;
    const std::vector<std::string> one = Rows(LessonCsv(lesson));
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[1], c.cell + ";;;;;;;;") << c.name;  // no expectations column for a seed
  }
}

}  // namespace
