/*
 * Carries out the internal subcommands, which turn a recording from the input stream, or a class
 * folder, into a status, a page or a set of pages. Each sets the data folders before any replay
 * starts. The two that read a stream stop at the size limit of a script, and end with a flush, so
 * that their exit status tells whether the answer went out. A recording that fails is still an
 * answer for the status command, whereas the page command reports it on the error stream and
 * returns 2.
 */
#include "tools/class/worker_commands.h"

#include <iostream>
#include <optional>

#include "platform/data_files.h"
#include "platform/key_script.h"
#include "platform/message_text.h"
#include "program/exercise_setup.h"
#include "program/session_setup.h"
#include "program/tool_output.h"
#include "tools/class/status_replay.h"
#include "tools/debrief/class_debrief.h"
#include "tools/debrief/class_workers.h"
#include "tools/debrief/session_page.h"

namespace {

// The whole of in, or nothing past the limit of a script.
std::optional<std::string> ReadAll(std::istream& in) {
  std::string text;
  char buffer[65536];
  // The last read usually comes up short and fails the stream while still delivering bytes, and
  // gcount() keeps those. For 70000 bytes the first read gives 65536 and the second 4464.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) return std::nullopt;
  }
  return text;
}

std::string TooLarge() {
  return "the recording passes the limit of " + std::to_string(kMaxScriptBytes) +
         " bytes of a script";
}

int Written(std::ostream& out) {
  // Without the flush, a write that fails could stay hidden in the buffer until the status had
  // already been chosen.
  out.flush();
  return out ? 0 : kOutputFailedStatus;
}

}  // namespace

int WorkerStatusMain(std::istream& in, std::ostream& out) {
  SetDataDirectories(ToolDataFolders());
  TraineeStatus status;
  if (const std::optional<std::string> recording = ReadAll(in)) {
    status = ReplayStatus(*recording);
  } else {
    status.failure = TooLarge();
  }
  out << StatusJson(status) << '\n';
  return Written(out);
}

int WorkerPageMain(std::istream& in, std::ostream& out, std::ostream& error) {
  SetDataDirectories(ToolDataFolders());
  const std::optional<std::string> recording = ReadAll(in);
  if (!recording) {
    error << "krenot-class: " << TooLarge() << '\n';
    return 2;
  }
  const ChosenExercise exercise = ChooseExercise(std::nullopt, false, *recording, std::nullopt);
  if (!exercise.error.empty()) {
    error << "krenot-class: " << exercise.error << '\n';
    return 2;
  }
  SessionDebrief session;
  std::string problem;
  if (!DebriefScript(*recording, std::nullopt, session, problem,
                     exercise.file.exercise ? &*exercise.file.exercise : nullptr)) {
    error << "krenot-class: " << problem << '\n';
    return 2;
  }
  // The name comes out of the recording, so it is escaped before it goes into HTML; a recording
  // without one gets a general word.
  session.name = Escaped(session.trainee.empty() ? std::string("стажёр") : session.trainee);
  out << SessionPage(session, session.name);
  return Written(out);
}

int WorkerPageMain(std::istream& in, std::ostream& out) {
  return WorkerPageMain(in, out, std::cerr);
}

int WorkerClassMain(const std::string& folder, const std::string& output, std::ostream& error) {
  SetDataDirectories(ToolDataFolders());
  return DebriefClass(folder, output, AvailableCores(), [&error](const std::string& line) {
    error << "krenot-class: " << line << '\n';
  });
}
