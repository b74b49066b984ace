/*
 * Replays one trainee's recording into a session, then derives both the summary and the HTML page
 * from it. The text is parsed once beforehand to find where it breaks, and the lines before the
 * break go to DebriefScript with the recording's own exercise. A failure to read, to choose the
 * exercise or to replay returns a failed summary before the page is opened.
 */
#include "tools/debrief/class_trainee.h"

#include <vector>

#include "platform/key_script.h"
#include "platform/message_text.h"
#include "program/exercise_setup.h"
#include "program/session_setup.h"
#include "program/tool_output.h"
#include "tools/debrief/session_page.h"

namespace {

// The text before the given line (counted from 1).
std::string_view LinesBefore(std::string_view text, int line) {
  std::size_t end = 0;
  for (int n = 1; n < line && end != std::string_view::npos; ++n) {
    end = text.find('\n', end);
    if (end != std::string_view::npos) ++end;
  }
  return end == std::string_view::npos ? text : text.substr(0, end);
}

TraineeSummary Failed(std::string error) {
  TraineeSummary summary;
  summary.outcome = TraineeSummary::Outcome::kFailed;
  summary.error = std::move(error);
  return summary;
}

}  // namespace

TraineeSummary DebriefTrainee(const TraineeJob& job) {
  const ScriptFile file = ReadScript(job.recording);
  if (file.problem != ScriptFile::Problem::kNone)
    return Failed(ReadProblemText(file, job.recording));
  const ChosenExercise exercise = ChooseExercise(std::nullopt, false, file.text, job.recording);
  if (!exercise.error.empty()) return Failed(exercise.error);

  // A bad line past the seed line cuts the recording short: its days up to there still show.
  std::string_view keys = file.text;
  std::string damage;
  {
    std::vector<ScriptStep> steps;
    std::string error;
    int badLine = 0;
    if (!ParseKeyScript(file.text, steps, error, &badLine)) {
      damage = Escaped(job.recording) + ": " + error;
      // With the first line bad, or no line named (badLine still 0), nothing is left to replay.
      if (badLine <= 1) return Failed(damage);
      // keys is a view into file.text, so file has to outlive it.
      keys = LinesBefore(file.text, badLine);
    }
  }
  SessionDebrief session;
  session.name = job.name;
  session.recording = job.recording;
  std::string error;
  if (!DebriefScript(std::string(keys), std::nullopt, session, error,
                     exercise.file.exercise ? &*exercise.file.exercise : nullptr))
    return Failed(Escaped(job.recording) + ": " + error);

  TraineeSummary summary = Summarize(session);
  summary.outcome =
      damage.empty() ? TraineeSummary::Outcome::kReplayed : TraineeSummary::Outcome::kDamaged;
  summary.error = damage;
  if (exercise.file.exercise) summary.exercise = exercise.file.text;

  PageContext context;
  context.back = "index.html";
  context.className = job.className;
  context.damage = damage;
  ToolOutput out = OutputFile(job.page);
  Put(out, SessionPage(session, Escaped(job.recording), context));
  // A page that cannot be written leaves the outcome and grades as they are; only pageError tells
  // of it.
  if (!Finish(out)) summary.pageError = OutputProblemText(out, "'" + Escaped(job.page) + "'");
  return summary;
}
