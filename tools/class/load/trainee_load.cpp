/*
 * Simulates many trainees pressing keys against one lesson and measures the server's answers. A
 * dispatcher thread keeps a heap of jobs ordered by due time and moves each due job to a ready
 * queue; worker threads take jobs from there, do one blocking join or key request, and schedule
 * that trainee's next job. A trainee has at most one job in circulation, so its state needs no
 * lock, and each worker writes its own tally, merged after the threads have ended. Only requests
 * that begin inside the measuring window enter the key figures. At its end the dispatcher stops
 * first, then the workers.
 */
#include "tools/class/load/trainee_load.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <queue>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "tools/class/load/api_client.h"

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// A realistic mix of a dispatcher's keys: mostly walking the menus, some choosing and leaving,
// now and then a figure.
std::string RandomToken(std::mt19937& rng) {
  static const std::pair<const char*, int> kMix[] = {
      {"Right", 25}, {"Left", 12}, {"Down", 16}, {"Up", 10}, {"Enter", 15},
      {"Esc", 8},    {"Space", 8}, {"1", 2},     {"2", 2},   {"5", 2}};
  int total = 0;
  for (const auto& [token, weight] : kMix) total += weight;
  // The weights add up to 100, so pick runs from 0 to 99 and the walk subtracts each weight
  // passed: 40 leaves 15 after Right and 3 after Left, which falls in Down.
  int pick = std::uniform_int_distribution<int>(0, total - 1)(rng);
  for (const auto& [token, weight] : kMix) {
    if (pick < weight) return token;
    pick -= weight;
  }
  return "Space";
}

// Covers all threads of this process since it started, so Run takes the difference of two
// readings.
double ToolCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Trainee {
  std::unique_ptr<httplib::Client> client;
  std::string token;
  bool joined = false;
  bool done = false;
  // The front of pending is the key with this number, so the two must move together.
  std::int64_t acked = 0;                                    // the keys the server holds
  std::deque<std::pair<std::string, std::int64_t>> pending;  // pressed, not yet acknowledged
  Clock::time_point start;                                   // of its game
  Clock::time_point nextKey;
  std::mt19937 rng;
};

// What one client thread saw; merged at the end.
struct Tally {
  std::vector<double> ack;
  std::vector<double> lag;
  std::map<std::string, std::size_t> errors;
  std::map<std::string, std::size_t> joinErrors;
  std::size_t requests = 0;
  std::size_t keysAcked = 0;
  std::size_t joined = 0;
};

struct Job {
  Clock::time_point due;
  std::size_t trainee;
  // With std::greater this turns the priority queue round, so the earliest due job is on top.
  bool operator>(const Job& other) const { return due > other.due; }
};

class Load {
 public:
  // The plan is held by reference and has to outlive the object.
  explicit Load(const LoadPlan& plan) : plan_(plan), trainees_(plan.trainees) {}

  LoadResult Run() {
    const double cpuBefore = ToolCpuSeconds();
    const Clock::time_point begin = Clock::now();
    std::size_t threads = plan_.clientThreads;
    // A kept-alive connection waits on its thread between keys, as a browser's does.
    if (threads == 0) {
      // Without keep-alive, 1000 trainees get 250 threads, 100 get the floor of 64, and 10000 the
      // ceiling of 1024.
      threads =
          plan_.keepAlive ? plan_.trainees : std::clamp<std::size_t>(plan_.trainees / 4, 64, 1024);
    }
    // Sized before any worker starts, since each keeps a reference to its own element.
    tallies_.resize(threads);
    // Without a ramp everybody joins first, unmeasured; with one, the joins are spread over it.
    for (std::size_t i = 0; i < trainees_.size(); ++i) {
      Trainee& trainee = trainees_[i];
      // The seed depends only on the trainee's overall index, so the same index draws the same
      // random sequence in every run.
      trainee.rng.seed(static_cast<unsigned>(plan_.firstIndex + i) * 2654435761u + 17u);
      trainee.client = MakeClient(plan_.url, LoopbackSource(plan_.firstIndex + i), plan_.keepAlive);
      // With a ramp of 10 seconds and 200 trainees, trainee 50 joins at 2.5 seconds; without one,
      // all are due at once. No thread runs yet, so the heap is filled without its lock.
      const double offset =
          plan_.ramp * static_cast<double>(i) / static_cast<double>(trainees_.size());
      heap_.push({begin + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(offset)),
                  i});
    }
    // A far end keeps the dispatcher going until the real window is known; the default time point
    // would already lie in the past and end it at once.
    measureUntil_ = begin + std::chrono::hours(24);
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t) workers.emplace_back([this, t] { Work(t); });
    std::thread dispatcher([this] { Dispatch(); });
    Clock::time_point from;
    // Trainees who have joined press keys during this wait, but Measured rejects those requests
    // because measureSet_ is still false.
    if (plan_.ramp <= 0) {
      // Wait for the joins, then measure.
      while (joinsLeft() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      from = Clock::now();
    } else {
      from = begin +
             std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(plan_.ramp));
    }
    {
      std::lock_guard lock(heapMutex_);
      measureFrom_ = from;
      measureUntil_ = from + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(plan_.seconds));
      // Set after both times, so a worker that reads true without the lock also sees the window.
      measureSet_ = true;
    }
    // The dispatcher may be sleeping toward the old end and has to work out its wait again.
    heapCv_.notify_one();
    dispatcher.join();
    {
      std::lock_guard lock(readyMutex_);
      // Only now may the workers leave: the dispatcher has ended, so ready_ gets no more jobs.
      stopping_ = true;
    }
    readyCv_.notify_all();
    for (std::thread& worker : workers) worker.join();

    LoadResult result;
    result.clientThreads = threads;
    result.measuredSeconds = plan_.seconds;
    std::vector<double> ack, lag;
    // The workers have been joined, so the tallies are read without a lock. Samples are gathered
    // raw, and each summary covers all threads together.
    for (Tally& tally : tallies_) {
      ack.insert(ack.end(), tally.ack.begin(), tally.ack.end());
      lag.insert(lag.end(), tally.lag.begin(), tally.lag.end());
      for (const auto& [what, n] : tally.errors) result.errors[what] += n;
      for (const auto& [what, n] : tally.joinErrors) result.joinErrors[what] += n;
      result.requests += tally.requests;
      result.keysAcked += tally.keysAcked;
      result.joined += tally.joined;
    }
    result.ack = Summarize(std::move(ack));
    result.lag = Summarize(std::move(lag));
    result.wallSeconds = Ms(Clock::now() - begin) / 1000;
    result.toolCpuSeconds = ToolCpuSeconds() - cpuBefore;
    return result;
  }

 private:
  std::size_t joinsLeft() const { return trainees_.size() - joinsDone_.load(); }

  // Judged by when a request began, so one that starts just before the end counts even if its
  // answer comes later.
  bool Measured(Clock::time_point at) const {
    return measureSet_.load() && at >= measureFrom_ && at < measureUntil_;
  }

  // Hands each trainee to a client thread when its next request is due.
  void Dispatch() {
    std::unique_lock lock(heapMutex_);
    while (true) {
      // Checked before the heap, so jobs still due when the window closes are left where they are.
      if (Clock::now() >= measureUntil_) return;
      if (heap_.empty()) {
        heapCv_.wait_until(lock, measureUntil_);
        continue;
      }
      const Job top = heap_.top();
      if (top.due > Clock::now()) {
        // Wakes for the top job, for the end of the window, or when Schedule adds a job that may
        // be due sooner.
        heapCv_.wait_until(lock, std::min(top.due, measureUntil_));
        continue;
      }
      heap_.pop();
      {
        // This is the one place that holds both mutexes, heap before ready; code that took them
        // the other way round could deadlock.
        std::lock_guard readyLock(readyMutex_);
        ready_.push_back(top);
      }
      readyCv_.notify_one();
    }
  }

  void Schedule(Clock::time_point due, std::size_t trainee) {
    {
      std::lock_guard lock(heapMutex_);
      heap_.push({due, trainee});
    }
    heapCv_.notify_one();
  }

  void Work(std::size_t index) {
    Tally& tally = tallies_[index];
    while (true) {
      Job job;
      {
        std::unique_lock lock(readyMutex_);
        readyCv_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
        // Leaves only when stopping and the queue is empty, so jobs already handed over are still
        // carried out. Their follow-ups go to a heap nobody reads any more.
        if (ready_.empty()) return;
        job = ready_.front();
        ready_.pop_front();
      }
      Trainee& trainee = trainees_[job.trainee];
      const Clock::time_point next =
          trainee.joined ? SendKeys(trainee, job.due, tally) : Join(trainee, job.trainee, tally);
      // A trainee that is done gets no further job and so drops out of the run.
      if (!trainee.done) Schedule(next, job.trainee);
    }
  }

  Clock::time_point Join(Trainee& trainee, std::size_t i, Tally& tally) {
    char name[32];
    std::snprintf(name, sizeof(name), "Стажёр %05zu", plan_.firstIndex + i + 1);
    const ApiReply reply =
        Send(*trainee.client, "POST", "/api/join", "", json{{"code", plan_.code}, {"name", name}});
    const Clock::time_point now = Clock::now();
    if (reply.status == 200 && reply.body.is_object() && reply.body.contains("token")) {
      trainee.token = reply.body["token"].get<std::string>();
      trainee.joined = true;
      trainee.start = now;
      // The first key falls at random within one mean gap, 0 to 500 ms at 2 keys a second, so
      // trainees who join together do not press in step. The pace must be above zero.
      trainee.nextKey = now + std::chrono::milliseconds(std::uniform_int_distribution<int>(
                                  0, static_cast<int>(1000 / plan_.keysPerSecond))(trainee.rng));
      ++tally.joined;
      ++joinsDone_;
      return trainee.nextKey;
    }
    const std::string what = reply.status ? std::to_string(reply.status) : reply.error;
    // Counts attempts, not trainees, and regardless of the window: one trainee refused three times
    // adds three.
    ++tally.joinErrors[what];
    if (reply.status == 429 || reply.status == 0) {
      return now + std::chrono::seconds(std::max(1, reply.retryAfter));
    }
    trainee.done = true;
    // Giving up counts as finished too; otherwise Run would wait forever for this join.
    ++joinsDone_;
    return now;
  }

  Clock::time_point SendKeys(Trainee& trainee, Clock::time_point due, Tally& tally) {
    Clock::time_point began = Clock::now();
    // The keys pressed by now, each about 1/pace after the one before (half to one and a half).
    const double meanMs = 1000 / plan_.keysPerSecond;
    // At 2 keys a second the gaps run from 250 to 750 ms.
    std::uniform_real_distribution<double> gap(0.5 * meanMs, 1.5 * meanMs);
    // Catches up on every key that fell due while the last request was under way. Times follow the
    // planned presses, not the sending, so a slow server makes batches larger without slowing the
    // pace.
    while (trainee.nextKey <= began) {
      trainee.pending.emplace_back(
          RandomToken(trainee.rng),
          std::chrono::duration_cast<std::chrono::milliseconds>(trainee.nextKey - trainee.start)
              .count());
      trainee.nextKey += std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double, std::milli>(gap(trainee.rng)));
    }
    if (trainee.pending.empty()) return trainee.nextKey;
    json keys = json::array();
    // Keys beyond 500 stay pending and go out in the next request.
    for (std::size_t k = 0; k < trainee.pending.size() && k < 500; ++k) {
      keys.push_back(json::array({trainee.pending[k].first, trainee.pending[k].second}));
    }
    const ApiReply reply = Send(*trainee.client, "POST", "/api/keys", trainee.token,
                                json{{"from", trainee.acked}, {"keys", keys}});
    const Clock::time_point now = Clock::now();
    const bool measured = Measured(began);
    if (measured) {
      ++tally.requests;
      // Lateness against the job's due time, which for a retry is the end of its wait rather than
      // the moment of the key press.
      tally.lag.push_back(std::max(0.0, Ms(began - due)));
    }
    std::int64_t acked = trainee.acked;
    if (reply.body.is_object() && reply.body.contains("acked") &&
        reply.body["acked"].is_number_integer()) {
      // Taken from any reply that carries the number, so progress named in an error reply counts
      // as well.
      acked = reply.body["acked"].get<std::int64_t>();
    }
    if (reply.status == 200) {
      if (measured) tally.ack.push_back(Ms(now - began));
    } else if (measured) {
      ++tally.errors[reply.status ? std::to_string(reply.status) : reply.error];
    }
    // The keys the server holds leave the page's store; any others stay to be sent again.
    while (trainee.acked < acked && !trainee.pending.empty()) {
      trainee.pending.pop_front();
      ++trainee.acked;
      if (measured) ++tally.keysAcked;
    }
    // If the server holds more than was pending, the count jumps to the server's; it never moves
    // back.
    trainee.acked = std::max(trainee.acked, acked);
    switch (reply.status) {
      case 200:
        // Leftover keys go out at once. Otherwise the next key's time is used even if it has
        // already passed: a key due at 100 ms with a reply at 130 starts at least 30 ms late, and
        // that shows in lag.
        return trainee.pending.empty() ? trainee.nextKey : now;
      case 410:
      case 401:
        // These two statuses end the trainee for good; the others lead to another attempt after a
        // wait.
        trainee.done = true;
        return now;
      case 429:
        return now + std::chrono::seconds(std::max(1, reply.retryAfter));
      default:
        return now + std::chrono::seconds(1);
    }
  }

  const LoadPlan& plan_;
  std::vector<Trainee> trainees_;
  std::vector<Tally> tallies_;
  std::atomic<std::size_t> joinsDone_{0};
  std::atomic<bool> measureSet_{false};
  Clock::time_point measureFrom_{};
  Clock::time_point measureUntil_{};

  std::mutex heapMutex_;
  std::condition_variable heapCv_;
  // Guarded by heapMutex_ once the threads run, as is the window's end when the dispatcher reads
  // it.
  std::priority_queue<Job, std::vector<Job>, std::greater<>> heap_;
  std::mutex readyMutex_;
  std::condition_variable readyCv_;
  std::deque<Job> ready_;
  bool stopping_ = false;
};

}  // namespace

LoadResult RunLoad(const LoadPlan& plan) {
  // The temporary lives until Run returns, and Run joins its threads before that, so none of them
  // outlasts the object or the plan.
  return Load(plan).Run();
}
