#include "run/look_ahead.h"

#include <algorithm>
#include <new>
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
      threads_(ThreadsFor(files)),
      window_(2 * static_cast<long long>(threads_)) {}

LookAhead::~LookAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void LookAhead::Expect(long long line, const Text& name) {
  if (window_ == 0) return;
  auto job = std::make_unique<Job>();
  job->line = line;
  job->name = name;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  work_.notify_one();
  // The threads start with the first listing to read, and a thread that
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

bool LookAhead::Take(long long line, const FileSystem& files, std::unique_ptr<Listing>& listing) {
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
  if (!job->listing || !files.Matches(*job->snapshot)) return false;
  std::swap(listing, job->listing);
  try {
    spare_.push_back(std::move(job->listing));
  } catch (const std::bad_alloc&) {
    // Not kept for reuse, then.
  }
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
    std::unique_ptr<Listing> listing = SpareListing();
    lock.unlock();
    Read(job, std::move(listing), bytes);
    lock.lock();
    job.state = Job::State::kDone;
    done_.notify_all();
  }
}

std::unique_ptr<Listing> LookAhead::SpareListing() {
  if (spare_.empty()) return nullptr;
  std::unique_ptr<Listing> listing = std::move(spare_.back());
  spare_.pop_back();
  return listing;
}

void LookAhead::Read(Job& job, std::unique_ptr<Listing> listing, std::string& bytes) const {
  std::unique_ptr<FileSnapshot> snapshot = files_.ReadAhead(job.name, kWholeListing, bytes);
  if (!snapshot) return;
  // Any failure here (a line too long, too many lines, no memory) is left
  // for the run to meet at the listing's turn, where it is reported.
  try {
    if (!listing) listing = std::make_unique<Listing>();
    if (!ReadWholeListing(bytes, rule_, needs_, *listing)) return;
  } catch (...) {
    return;
  }
  job.snapshot = std::move(snapshot);
  job.listing = std::move(listing);
}

}  // namespace corvenda
