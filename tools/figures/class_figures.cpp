/*
 * Measures the time, peak memory and output size of a debrief program on classes of trainees
 * written for the purpose. ClassFigures writes each class as key scripts into a temporary folder,
 * runs the program on it as a child process, first on all cores and then on two, and prints a line
 * per run. All runs share one output folder that the next run clears, so its sizes are read
 * straight after each run.
 */
#include "tools/figures/class_figures.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A day of the fixed script: a weather report, then the break "До завтра" (item 9, its second
// choice) and the report with every first answer, each action's following key included.
const char* const kDay =
    "Right*2 Enter Enter Space Esc Space\n"
    "Right*8 Enter Down Enter Space\n"
    "Enter*6 Space Enter Space Enter Space Enter Space Space Enter Enter Space Space Space\n";

// Trainee i of a class plays seed 100 + i mod scenarios.
void WriteClass(const std::filesystem::path& folder, int trainees, int days, int scenarios) {
  // All trainees press the same keys and differ in the seed line alone. With 30 trainees and 5
  // scenarios the seeds 100 to 104 are each played by six.
  std::filesystem::create_directories(folder);
  std::string keys = "Space Space Space Esc\n";
  for (int d = 0; d < days; ++d) keys += kDay;
  keys += "Esc End\n";
  for (int i = 0; i < trainees; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "trainee-%04d.txt", i + 1);
    std::ofstream(folder / name) << "# seed " << 100 + i % scenarios << "\n" << keys;
  }
}

struct Build {
  double seconds = 0;
  long peakKiB = 0;  // the largest of the debrief and its workers
  int status = -1;
};

Build Debrief(const std::string& debrief, const std::filesystem::path& folder,
              const std::filesystem::path& out, bool twoCores) {
  // Cleared before the clock starts, so removing an earlier run's files is not counted.
  std::filesystem::remove_all(out);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    const std::string in = folder.string();
    const std::string to = out.string();
    // taskset replaces itself with the debrief, so the child waited for is still the debrief, and
    // its workers inherit the two cores. execlp finds taskset through PATH; execl takes debrief as
    // a path and does not search.
    if (twoCores)
      execlp("taskset", "taskset", "-c", "0,1", debrief.c_str(), "--class", in.c_str(), "-o",
             to.c_str(), static_cast<char*>(nullptr));
    else
      execl(debrief.c_str(), debrief.c_str(), "--class", in.c_str(), "-o", to.c_str(),
            static_cast<char*>(nullptr));
    // Reached only when exec failed. _exit leaves the exit handlers inherited from the parent
    // unrun, and 127 is the shell's status for a command not found.
    _exit(127);
  }
  Build build;
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child together with the descendants it has waited for.
  // ru_maxrss is the largest single process, not a sum, and Linux counts it in KiB.
  wait4(pid, &status, 0, &usage);
  build.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  build.peakKiB = usage.ru_maxrss;
  // A child ended by a signal has no exit status and is shown as -1.
  build.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return build;
}

std::uintmax_t FolderBytes(const std::filesystem::path& folder) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) bytes += entry.file_size();
  return bytes;
}

}  // namespace

void ClassFigures(const std::string& debrief) {
  char pattern[] = "/tmp/krenot-class-figures-XXXXXX";
  // mkdtemp writes the folder's name over the X's, so the pattern must be an array of its own and
  // not a literal.
  if (mkdtemp(pattern) == nullptr) return;
  const std::filesystem::path root = pattern;
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);

  WriteClass(root / "thirty", 30, 30, 5);
  for (const bool two : {false, true}) {
    const Build b = Debrief(debrief, root / "thirty", root / "out", two);
    std::printf(
        "30 trainees of 30 days on 5 seeds, on %s: %.2f s, peak memory %ld KiB (the largest "
        "process), index %ju bytes, folder %.1f MB, status %d\n",
        two ? "2 cores (taskset -c 0,1)" : (std::to_string(cores) + " cores").c_str(), b.seconds,
        b.peakKiB, std::filesystem::file_size(root / "out" / "index.html"),
        static_cast<double>(FolderBytes(root / "out")) / 1e6, b.status);
  }
  // Over 10 seeds a hundred trainees share each one; over 1000 each has a seed to himself. The
  // number of scripts stays the same, so the two classes differ only in how many seeds there are.
  for (const int scenarios : {10, 1000}) {
    const std::filesystem::path in = root / ("thousand-" + std::to_string(scenarios));
    WriteClass(in, 1000, 10, scenarios);
    for (const bool two : {false, true}) {
      const Build b = Debrief(debrief, in, root / "out", two);
      std::printf(
          "1,000 trainees of 10 days on %d seeds, on %s: %.1f s, peak memory %ld KiB; index "
          "%ju bytes, class.csv %ju bytes, folder %.0f MB, status %d\n",
          scenarios, two ? "2 cores" : (std::to_string(cores) + " cores").c_str(), b.seconds,
          b.peakKiB, std::filesystem::file_size(root / "out" / "index.html"),
          std::filesystem::file_size(root / "out" / "class.csv"),
          static_cast<double>(FolderBytes(root / "out")) / 1e6, b.status);
    }
  }
  std::filesystem::remove_all(root);
}
