#include "photo/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kanvik::photo {
namespace {

// One ForEachPart call as the pool's threads see it. The parts are numbered; whoever is free takes
// the next.
struct Job {
  const std::function<void(std::size_t, std::size_t)>* part = nullptr;
  const Work* work = nullptr;
  std::size_t count = 0;
  std::size_t parts = 0;
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> failure;

  void RunParts() {
    for (std::size_t k = next.fetch_add(1); k < parts; k = next.fetch_add(1)) {
      try {
        work->CheckStop();
        (*part)(count * k / parts, count * (k + 1) / parts);
      } catch (...) {
        failure[k] = std::current_exception();
      }
    }
  }
};

// Threads that sleep until a job is offered, then help with it. A helper joins a job only while
// its parts are still being handed out, and the caller waits for every helper that joined, so a
// job never outlives its call.
class Pool {
 public:
  static Pool& Shared() {
    static Pool pool;
    return pool;
  }

  // Runs the job with up to `helpers` pool threads; false when another caller has the pool.
  bool Run(Job& job, std::size_t helpers) {
    std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
    if (!busy.owns_lock()) return false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = &job;
      wanted_ = Start(helpers);
    }
    wake_.notify_all();
    job.RunParts();
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = nullptr;  // helpers not yet in stay out
    left_.wait(lock, [&] { return joined_ == 0; });
    return true;
  }

  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
    }
    wake_.notify_all();
  }

  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

 private:
  Pool() = default;

  // Starts threads until there are `helpers`, or as many as the system gives; returns how many there are.
  std::size_t Start(std::size_t helpers) {
    try {
      while (threads_.size() < helpers) threads_.emplace_back([this] { Help(); });
    } catch (const std::system_error&) {
      // No more threads to be had: the parts are shared among those there are.
    }
    return std::min(helpers, threads_.size());
  }

  void Help() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return closing_ || (job_ != nullptr && wanted_ > 0); });
      if (closing_) return;
      Job* job = job_;
      --wanted_;
      ++joined_;
      lock.unlock();
      job->RunParts();
      lock.lock();
      if (--joined_ == 0) left_.notify_all();
    }
  }

  std::mutex busy_;  // held by the caller whose job the pool runs
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable left_;
  Job* job_ = nullptr;
  std::size_t wanted_ = 0;
  std::size_t joined_ = 0;
  bool closing_ = false;
  std::vector<std::jthread> threads_;  // last, so that they end before the rest goes
};

}  // namespace

void ForEachPart(const Work& work, std::size_t count, std::size_t smallest,
                 const std::function<void(std::size_t, std::size_t)>& part) {
  // A few parts a thread, so that one slow to run leaves its share to the others.
  constexpr std::size_t kPartsPerWorker = 4;
  const auto workers = static_cast<std::size_t>(std::max(1, work.workers));
  const std::size_t most = std::max<std::size_t>(1, count / std::max<std::size_t>(1, smallest));
  Job job;
  job.part = &part;
  job.work = &work;
  job.count = count;
  job.parts = std::min(workers * kPartsPerWorker, most);
  job.failure.resize(job.parts);
  if (count == 0) {
    work.CheckStop();
    return;
  }
  if (workers == 1 || job.parts == 1 || !Pool::Shared().Run(job, std::min(workers, job.parts) - 1)) job.RunParts();
  for (const std::exception_ptr& e : job.failure)
    if (e) std::rethrow_exception(e);
}

}  // namespace kanvik::photo
