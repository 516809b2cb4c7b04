#include "toolsupport/threads/worker_pool.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <new>

namespace toolsupport {
namespace {

constexpr unsigned kMostThreads = 256;
// A helper's stack: deep enough for the picture libraries that load on the helpers.
constexpr size_t kHelperStack = size_t{4} << 20;
// How long a thread out of work watches for more before it sleeps. A watching thread gives its
// core up every few microseconds to any thread waiting for one: with a thread a core, one that
// woke (a reader, the caller) would otherwise wait for a watcher's whole time slice.
constexpr auto kWatchTime = std::chrono::microseconds(1000);

void PauseBriefly() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// The processors this process may run on (a taskset or a container can give fewer than the
// machine has).
unsigned CoreCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}

}  // namespace

unsigned WorkerThreadCount() {
  const unsigned cores = std::min(CoreCount(), kMostThreads);
  const char* text = std::getenv("VANT_THREADS");
  if (text == nullptr || *text < '1' || *text > '9') return cores;
  char* end = nullptr;
  const unsigned long asked = std::strtoul(text, &end, 10);
  if (*end != '\0') return cores;
  return asked < cores ? static_cast<unsigned>(asked) : cores;
}

class WorkerPool::Batch {
 public:
  Batch(size_t count, Piece work) : pieces(count), body(std::move(work)) {}
  const size_t pieces;
  const Piece body;
  size_t taken = 0;     // pieces handed to a thread
  size_t finished = 0;  // pieces that have run
  bool dropped = false;
  std::exception_ptr failure;
};

void WorkerPool::BriefLock::lock() {
  constexpr unsigned kTries = 200;
  for (unsigned turn = 0; turn < kTries; ++turn) {
    if (mutex_.try_lock()) return;
    PauseBriefly();
  }
  mutex_.lock();
}

struct WorkerPool::HelperStart {
  WorkerPool* pool;
  unsigned thread;
};

WorkerPool::WorkerPool(unsigned threads) {
  threads = std::clamp(threads, 1u, kMostThreads);
  // Helpers start with every signal blocked, so that signals keep going to the program's thread.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  // Stacks of kHelperStack bytes: the C library keeps the stacks of threads that ended for the
  // next ones while they take 40 MB together, and unmaps the rest one by one as each ends.
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kHelperStack);
  helpers_.reserve(threads - 1);
  for (unsigned t = 1; t < threads; ++t) {
    pthread_t helper;
    auto* start = new (std::nothrow) HelperStart{this, t};
    if (start == nullptr || pthread_create(&helper, &attributes, &WorkerPool::RunHelper, start) != 0) {
      // Fewer helpers than asked for do the same work, only later.
      delete start;
      break;
    }
    helpers_.push_back(helper);
  }
  pthread_attr_destroy(&attributes);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void* WorkerPool::RunHelper(void* start) {
  const std::unique_ptr<HelperStart> own(static_cast<HelperStart*>(start));
  own->pool->HelperLoop(own->thread);
  return nullptr;
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<BriefLock> lock(mutex_);
    stopped_ = ending_ = true;
    queue_.clear();
    queued_.fetch_add(1, std::memory_order_release);
  }
  workQueued_.notify_all();
  pieceDone_.notify_all();
  for (pthread_t helper : helpers_) pthread_join(helper, nullptr);
}

WorkerPool::BatchHandle WorkerPool::Submit(size_t pieces, Piece body, Place place) {
  auto batch = std::make_shared<Batch>(pieces, std::move(body));
  size_t wake = 0;
  {
    std::lock_guard<BriefLock> lock(mutex_);
    if (stopped_ || pieces == 0) return batch;
    if (place == Place::Ahead) {
      queue_.push_front(batch);
    } else {
      queue_.push_back(batch);
    }
    queued_.fetch_add(1, std::memory_order_release);
    // Helpers watching take pieces at once; as many sleeping ones as there are pieces left for
    // them wake (the others would wake to find nothing to take).
    wake = pieces > watchingHelpers_ ? pieces - watchingHelpers_ : 0;
  }
  if (wake >= helpers_.size()) {
    workQueued_.notify_all();
  } else {
    for (size_t p = 0; p < wake; ++p) workQueued_.notify_one();
  }
  return batch;
}

WorkerPool::BatchHandle WorkerPool::TakePiece(const Batch* only, size_t& piece) {
  if (stopped_) return nullptr;
  auto place = queue_.begin();
  if (only != nullptr) {
    place = std::find_if(queue_.begin(), queue_.end(), [only](const BatchHandle& b) { return b.get() == only; });
  }
  if (place == queue_.end()) return nullptr;
  BatchHandle batch = *place;
  piece = batch->taken++;
  if (batch->taken == batch->pieces) queue_.erase(place);
  return batch;
}

void WorkerPool::RunPiece(Batch& batch, size_t piece, unsigned thread, Guard& lock) {
  lock.unlock();
  std::exception_ptr failure;
  try {
    batch.body(piece, thread);
  } catch (...) {
    failure = std::current_exception();
  }
  lock.lock();
  if (failure && !batch.failure) batch.failure = failure;
  ++batch.finished;
  // Whoever waits for a batch has taken every piece it could: it waits for the batch's end only.
  if (Settled(batch)) {
    settled_.fetch_add(1, std::memory_order_release);
    pieceDone_.notify_all();
  }
}

bool WorkerPool::WatchFor(const std::atomic<uint64_t>& counter, uint64_t seen, Guard& lock) {
  lock.unlock();
  const auto until = std::chrono::steady_clock::now() + kWatchTime;
  bool changed = false;
  for (unsigned turn = 1; !changed; ++turn) {
    changed = counter.load(std::memory_order_acquire) != seen;
    if (turn % 64 == 0) {
      if (std::chrono::steady_clock::now() >= until) break;
      std::this_thread::yield();
    }
    PauseBriefly();
  }
  lock.lock();
  return changed;
}

void WorkerPool::HelperLoop(unsigned thread) {
  Guard lock(mutex_);
  while (!ending_) {
    size_t piece = 0;
    if (BatchHandle batch = TakePiece(nullptr, piece)) {
      RunPiece(*batch, piece, thread, lock);
      continue;
    }
    ++watchingHelpers_;
    const bool queued = WatchFor(queued_, queued_.load(std::memory_order_relaxed), lock);
    --watchingHelpers_;
    if (!queued) workQueued_.wait(lock, [this] { return ending_ || (!stopped_ && !queue_.empty()); });
  }
}

bool WorkerPool::Wait(const BatchHandle& batch, const StopQuery& stop, unsigned pollMilliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto poll = std::chrono::milliseconds(std::max(pollMilliseconds, 1u));
  auto nextPoll = Clock::now() + poll;
  Guard lock(mutex_);
  while (!Settled(*batch)) {
    size_t piece = 0;
    if (TakePiece(batch.get(), piece)) {
      RunPiece(*batch, piece, 0, lock);
    } else if (!WatchFor(settled_, settled_.load(std::memory_order_relaxed), lock) && !Settled(*batch)) {
      pieceDone_.wait_until(lock, nextPoll);
    }
    if (stop && !stopped_ && Clock::now() >= nextPoll) {
      lock.unlock();
      const bool stopNow = stop();
      lock.lock();
      if (stopNow) {
        stopped_ = true;
        queue_.clear();
      }
      nextPoll = Clock::now() + poll;
    }
  }
  if (batch->failure) std::rethrow_exception(batch->failure);
  return batch->finished == batch->pieces;
}

bool WorkerPool::Settled(const Batch& batch) const {
  return batch.finished == batch.pieces || ((stopped_ || batch.dropped) && batch.finished == batch.taken);
}

void WorkerPool::Drop(const BatchHandle& batch) {
  Guard lock(mutex_);
  batch->dropped = true;
  std::erase(queue_, batch);
  pieceDone_.wait(lock, [&] { return Settled(*batch); });
}

void WorkerPool::Stop() {
  std::lock_guard<BriefLock> lock(mutex_);
  stopped_ = true;
  queue_.clear();
  settled_.fetch_add(1, std::memory_order_release);
  pieceDone_.notify_all();
}

bool WorkerPool::Stopped() const {
  std::lock_guard<BriefLock> lock(mutex_);
  return stopped_;
}

}  // namespace toolsupport
