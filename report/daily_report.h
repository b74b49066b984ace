#pragma once

class GameWatcher;

// The end-of-day report to the sanitary-epidemiological station: the trainee's five answers,
// scored against the ending day's world, and the day's and the mean grade; the watcher is told
// of the scored report before its closing key is read.
void DailyReport(GameWatcher& watcher);
