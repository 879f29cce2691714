#include "run/look_ahead.h"

#include <algorithm>
#include <utility>

#include "host/processors.h"

namespace corvenda {
namespace {

// A few threads, one processor left to the run, which does little more than
// take what they read. Measured on a board of 200 areas: one thread alone
// is slower than none, as the run waits for each listing in turn; more
// than four gain nothing more, as they begin to wait for each other in the
// kernel.
unsigned ThreadsFor(const FileSystem& files) {
  if (!files.ReadsAhead()) return 0;
  const unsigned processors = UsableProcessors();
  return processors < 3 ? 0 : std::min(processors - 1, 4u);
}

}  // namespace

LookAhead::LookAhead(const FileSystem& files, const RewrapRule& rule, const ListingNeeds& needs)
    : files_(files),
      rule_(rule),
      needs_(needs),
      threads_(ThreadsFor(files)) {}

LookAhead::~LookAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void LookAhead::Expect(long long line, const Text& name) {
  if (threads_ == 0) return;
  auto job = std::make_unique<Job>();
  job->line = line;
  job->name = name;
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
}

void LookAhead::Begin() {
  bool expected = false;
  {
    std::lock_guard lock(mutex_);
    expected = !jobs_.empty();
  }
  if (!expected) return;
  work_.notify_all();
  // The threads start with the first listings to read, and a thread that
  // cannot be started leaves the others to do it.
  if (workers_.empty()) {
    try {
      for (unsigned i = 0; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
    } catch (const std::exception&) {
      if (workers_.empty()) {
        std::lock_guard lock(mutex_);
        jobs_.clear();
      }
    }
  }
}

bool LookAhead::Take(long long line, const FileSystem& files, Listing& listing) {
  std::unique_lock lock(mutex_);
  while (!jobs_.empty() && jobs_.front()->line < line && jobs_.front()->state != Job::State::kReading) {
    jobs_.pop_front();
  }
  if (jobs_.empty() || jobs_.front()->line != line) return false;
  if (jobs_.front()->state == Job::State::kWaiting) {
    jobs_.pop_front();
    return false;
  }
  Job& front = *jobs_.front();
  done_.wait(lock, [&front] { return front.state == Job::State::kDone; });
  std::unique_ptr<Job> job = std::move(jobs_.front());
  jobs_.pop_front();
  if (!job->told || !files.Matches(*job->snapshot)) return false;
  listing.count = job->told->count;
  listing.known_changes = job->told->changes;
  return true;
}

void LookAhead::Work() {
  std::string bytes;
  std::unique_lock lock(mutex_);
  for (;;) {
    const auto waiting = [this] {
      return std::find_if(jobs_.begin(), jobs_.end(), [](const std::unique_ptr<Job>& job) {
        return job->state == Job::State::kWaiting;
      });
    };
    work_.wait(lock, [&] { return stopping_ || waiting() != jobs_.end(); });
    if (stopping_) return;
    Job& job = **waiting();
    job.state = Job::State::kReading;
    lock.unlock();
    Read(job, bytes);
    lock.lock();
    job.state = Job::State::kDone;
    done_.notify_all();
  }
}

void LookAhead::Read(Job& job, std::string& bytes) const {
  std::unique_ptr<FileSnapshot> snapshot = files_.ReadAhead(job.name, kWholeListing, bytes);
  if (!snapshot) return;
  std::optional<PlainListing> told =
      ScanPlainListing(bytes, rule_, needs_.counts_only ? kListingCapacity : 0);
  if (!told) return;
  job.snapshot = std::move(snapshot);
  job.told = told;
}

}  // namespace corvenda
