#pragma once

// The end-of-day report to the sanitary-epidemiological station: the trainee's five answers,
// scored against the ending day's world, and the day's and the mean grade.
void DailyReport();
