/*
 * Runs the debrief of a whole class from folder to finished pages. The folder's entries are split
 * into recordings and skipped files, the output folder is checked and made, and each recording
 * becomes a job for a worker. Workers hand their summaries back as text, which is parsed into
 * trainees at the job's index. The summaries are then grouped into scenarios for the index and the
 * CSV, and last the stale pages of an earlier run are removed.
 */
#include "tools/debrief/class_debrief.h"

#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "platform/message_text.h"
#include "program/tool_output.h"
#include "tools/debrief/class_csv.h"
#include "tools/debrief/class_folder.h"
#include "tools/debrief/class_index.h"
#include "tools/debrief/class_scenarios.h"
#include "tools/debrief/class_summary.h"
#include "tools/debrief/class_trainee.h"
#include "tools/debrief/class_workers.h"
#include "tools/debrief/page_output.h"

namespace {

// Success is judged by Finish alone; a failure is said with the path escaped, and the caller sets
// the status.
bool WritePage(const std::string& page, const std::string& path,
               const std::function<void(const std::string&)>& say) {
  ToolOutput out = OutputFile(path);
  Put(out, page);
  if (Finish(out)) return true;
  say(OutputProblemText(out, "'" + Escaped(path) + "'"));
  return false;
}

}  // namespace

int DebriefClass(const std::string& folder, const std::string& output, int jobs,
                 const std::function<void(const std::string&)>& say) {
  std::vector<ClassFile> files = ClassFiles(folder);
  std::vector<ClassFile> skipped;
  std::vector<ClassFile> recordings;
  // Unreadable files go with the recordings, so they count as trainees and their error reaches the
  // index. The entries are moved out, so files must not be used after this.
  for (ClassFile& f : files)
    (f.kind == ClassFile::Kind::kSkipped ? skipped : recordings).push_back(std::move(f));
  if (recordings.empty()) {
    say("no recordings in '" + Escaped(folder) +
        "' (a recording begins with its seed line, # seed N)");
    return 2;
  }
  std::vector<std::string> earlier;
  // Checked before the folder is made, so a refusal leaves nothing behind. The names put in
  // earlier are the candidates for removal at the end.
  if (const std::optional<std::string> problem = ClassOutputProblem(output, earlier)) {
    say(*problem);
    return 2;
  }
  std::error_code ec;
  // A folder that already exists is no error here; a missing parent is, since one level at most is
  // made.
  std::filesystem::create_directory(output, ec);
  if (ec) {
    say("cannot make the folder '" + Escaped(output) + "': " + ec.message());
    return kOutputFailedStatus;
  }

  std::vector<std::string> fileNames;
  for (const ClassFile& f : recordings) fileNames.push_back(f.name);
  const std::vector<std::string> names = TraineeNames(fileNames);
  const std::string className = Escaped(folder);
  const std::size_t width = std::to_string(recordings.size()).size();
  std::vector<ClassTrainee> trainees(recordings.size());
  std::vector<TraineeJob> work(recordings.size());
  for (std::size_t i = 0; i < recordings.size(); ++i) {
    std::string number = std::to_string(i + 1);
    // Numbers are padded to one width: with 120 recordings the seventh page is t007.html.
    number.insert(0, width - number.size(), '0');
    trainees[i].name = names[i];
    trainees[i].recording = recordings[i].path;
    trainees[i].page = "t" + number + ".html";
    work[i] = {recordings[i].path, names[i], output + "/" + trainees[i].page, className};
  }
  // Only each trainee's summary stays here, read as its worker ends.
  RunInWorkers(
      recordings.size(), jobs,
      [&](std::size_t i) {
        // An unreadable file has nothing to replay; its note travels back as the error of an
        // otherwise default summary.
        if (recordings[i].kind == ClassFile::Kind::kUnreadable) {
          TraineeSummary unread;
          unread.error = recordings[i].note;
          return SummaryText(unread);
        }
        return SummaryText(DebriefTrainee(work[i]));
      },
      [&](std::size_t i, JobResult&& result) {
        std::optional<TraineeSummary> summary = ParseSummary(result.text);
        // The trainee keeps its place even when the worker's text cannot be parsed, with an error
        // naming the recording.
        if (!summary) {
          summary.emplace();
          summary->error = Escaped(trainees[i].recording) + ": " +
                           (result.failure.empty() ? "its worker sent no summary" : result.failure);
        }
        trainees[i].summary = std::move(*summary);
      });

  int status = 0;
  for (ClassTrainee& t : trainees) {
    // The rest of the class still shows; the index lists the error too.
    if (!t.summary.error.empty()) say(t.summary.error);
    // With the name cleared the index shows no link, and an earlier run's page under that name is
    // not counted as written, so it is removed below.
    if (t.summary.outcome == TraineeSummary::Outcome::kFailed) t.page.clear();
    if (!t.summary.pageError.empty()) {
      say(t.summary.pageError);
      status = kOutputFailedStatus;
    }
  }
  const std::vector<Scenario> scenarios = GroupByScenario(trainees);
  // Names are noted even when the write fails, so the clean-up leaves those files alone.
  std::set<std::string> written;
  const auto put = [&](const std::string& name, const std::string& text) {
    written.insert(name);
    if (!WritePage(text, output + "/" + name, say)) status = kOutputFailedStatus;
  };
  put(kClassIndexName, ClassIndex(className, trainees, scenarios, skipped));
  put(std::string(kClassCsvName), ClassCsv(trainees, scenarios));
  for (const ClassTrainee& t : trainees) written.insert(t.page);
  // An earlier class's pages that this one did not write again would link to nothing.
  for (const std::string& name : earlier)
    if (!written.count(name)) std::filesystem::remove(output + "/" + name, ec);
  return status;
}
