// krenot-figures: the performance figures of the game, printed (never checked against limits).
//   bytes the ncursesw backend sends for the commonest screen changes, next to the least a
//   terminal needs for the cells that changed; CPU time while the game waits for a key; time from
//   start to the first drawn frame; peak memory of thirty days played. With --class, the
//   figures of a class's debrief instead (class_figures.h).
// Run from the build folder: build/krenot-figures (it finds krenot-replay beside itself).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "tools/figures/class_figures.h"
#include "tools/figures/least_bytes.h"
#include "tools/figures/pty_game.h"

namespace {

// What the daily report asks of the trainee before the next day: every question answered with its
// first option, then the closing screen's key.
const std::vector<std::string> kReportKeys = {"Enter", "Enter", "Enter", "Enter", "Enter", "Enter",
                                              "Space", "Enter", "Space", "Enter", "Space", "Enter",
                                              "Space", "Space", "Enter", "Enter", "Space", "Space"};

std::string Program() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

bool showBytes = false;

struct Sample {
  std::size_t sent = 0;
  std::size_t least = 0;
};

// The bytes as C would write them, for a look at what the backend sends.
void Show(const std::string& key, const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u == 0x1b) {
      out += "\\e";
    } else if (u < 32 || u == 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    } else {
      out += c;
    }
  }
  std::printf("%s: %zu bytes: %s\n", key.c_str(), bytes.size(), out.c_str());
}

struct Figure {
  const char* name;
  std::vector<Sample> samples;
};

class Session {
 public:
  Session() : game_(Program()) { ok_ = game_.NextWait(last_); }
  bool ok() const { return ok_; }
  PtyGame& game() { return game_; }

  // Sends a key and waits for the game to want the next one; the sample is what it sent.
  Sample Key(const std::string& key) {
    const ShownScreen before = last_.screen;
    game_.Send(key);
    ok_ = ok_ && game_.NextWait(last_);
    if (showBytes) Show(key, last_.sent);
    return Sample{last_.bytes, LeastTerminalBytes(before, last_.screen)};
  }
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) Key(key);
  }

 private:
  PtyGame game_;
  PtyGame::Wait last_;
  bool ok_ = false;
};

const std::vector<std::string> kStartUp = {"Space", "Space", "Space", "Esc"};

std::vector<std::string> Repeat(const std::string& key, int n) {
  return std::vector<std::string>(static_cast<std::size_t>(n), key);
}

void PrintFigure(const Figure& f) {
  std::size_t sent = 0;
  std::size_t least = 0;
  std::size_t most = 0;
  for (const Sample& s : f.samples) {
    sent += s.sent;
    least += s.least;
    most = std::max(most, s.sent);
  }
  const double n = static_cast<double>(f.samples.size());
  std::printf("  %-28s %3zu  %7.1f  %7.1f  %5.2f  %6zu\n", f.name, f.samples.size(),
              static_cast<double>(sent) / n, static_cast<double>(least) / n,
              least == 0 ? 0.0 : static_cast<double>(sent) / static_cast<double>(least), most);
}

void TerminalBytes() {
  Session s;
  s.Keys(kStartUp);
  Figure menu{"main-menu move", {}};
  for (const char* key : {"Right", "Left"})
    for (int i = 0; i < 8; ++i) menu.samples.push_back(s.Key(key));
  // The pop-up menus of items 1 to 4, each opened from the main menu, then left again.
  Figure open{"opening a pop-up menu", {}};
  Figure popup{"pop-up move", {}};
  for (int item = 1; item <= 4; ++item) {
    s.Keys(Repeat("Right", item - 1));
    open.samples.push_back(s.Key("Enter"));
    if (item == 3) {
      for (const char* key : {"Down", "Up"})
        for (int i = 0; i < 5; ++i) popup.samples.push_back(s.Key(key));
    }
    s.Keys({"Esc", "Space"});
  }
  // The map cursor, picking a station for its readings.
  Figure map{"map-cursor move", {}};
  s.Keys({"Right", "Right", "Right", "Enter", "Enter"});
  for (const char* key : {"Right", "Down", "Left", "Up"})
    for (int i = 0; i < 5; ++i) map.samples.push_back(s.Key(key));
  if (!s.ok()) std::printf("  (the game stopped answering: figures incomplete)\n");
  std::printf(
      "Bytes sent to the terminal (ncursesw, TERM=xterm-256color, an 80x25 pty), mean\n"
      "per key, next to the least for the cells that changed:\n");
  std::printf("  %-28s %3s  %7s  %7s  %5s  %6s\n", "", "n", "sent", "least", "ratio", "most");
  for (const Figure* f : {&menu, &open, &popup, &map}) PrintFigure(*f);
}

void IdleCpu() {
  Session s;
  s.Keys(kStartUp);
  const double before = CpuMilliseconds(s.game().pid());
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const double after = CpuMilliseconds(s.game().pid());
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("CPU time while the game waits for a key in the main menu: %.0f ms in %.1f s\n",
              after - before, waited);
}

void StartUpTime() {
  std::vector<double> ms;
  for (int run = 0; run < 7; ++run) {
    PtyGame game(Program());
    PtyGame::Wait first;
    if (!game.NextWait(first)) continue;
    ms.push_back(std::chrono::duration<double, std::milli>(first.at - game.started()).count());
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::printf(
      "Start-up to the first drawn frame (the title): median %.1f ms of %zu runs "
      "(%.1f to %.1f)\n",
      ms[ms.size() / 2], ms.size(), ms.front(), ms.back());
}

std::vector<std::string> ThirtyDays() {
  std::vector<std::string> keys = kStartUp;
  for (int day = 1; day <= 30; ++day) {
    // The break "До завтра": item 9, its second choice; a key for the end-of-day notice, the
    // report's own keys, and the key the game loop waits for after an action.
    for (const char* key : {"Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right",
                            "Enter", "Down", "Enter", "Space"})
      keys.push_back(key);
    keys.insert(keys.end(), kReportKeys.begin(), kReportKeys.end());
    keys.push_back("Space");
  }
  return keys;
}

void ThirtyDayMemory() {
  const std::vector<std::string> keys = ThirtyDays();
  const std::string replay =
      (std::filesystem::path(Program()).parent_path() / "krenot-replay").string();
  char script[] = "/tmp/krenot-figures-XXXXXX";
  const int fd = mkstemp(script);
  if (fd < 0) return;
  {
    std::ofstream out(script);
    for (const std::string& key : keys) out << key << '\n';
    out << "state\n";
  }
  close(fd);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execl(replay.c_str(), replay.c_str(), "--seed", "7", script, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::remove(script);
  std::printf(
      "30 days replayed (krenot-replay, %zu keys): peak memory %ld KiB, %.2f s, status %d\n",
      keys.size(), usage.ru_maxrss, seconds, WIFEXITED(status) ? WEXITSTATUS(status) : -1);

  // The same days on the terminal.
  Session s;
  s.Keys(keys);
  std::ifstream in("/proc/" + std::to_string(s.game().pid()) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0)
      std::printf("30 days played on the terminal (krenot on the pty): peak memory %s\n",
                  line.substr(line.find_first_not_of(" \t", 6)).c_str());
}

void Machine() {
  std::ifstream in("/proc/cpuinfo");
  std::string model = "unknown";
  for (std::string line; std::getline(in, line);)
    if (line.rfind("model name", 0) == 0) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  std::printf("Machine: %ld cores (nproc), %s\n\n", sysconf(_SC_NPROCESSORS_ONLN), model.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--game-child") == 0) return GameChildMain();
  if (argc == 2 && std::strcmp(argv[1], "--class") == 0) {
    Machine();
    ClassFigures((std::filesystem::path(Program()).parent_path() / "krenot-debrief").string());
    return 0;
  }
  showBytes = argc == 2 && std::strcmp(argv[1], "--show-bytes") == 0;
  if (argc > 1 && !showBytes) {
    std::fprintf(stderr, "usage: krenot-figures [--show-bytes | --class]\n");
    return 2;
  }
  Machine();
  TerminalBytes();
  std::printf("\n");
  IdleCpu();
  StartUpTime();
  ThirtyDayMemory();
  return 0;
}
