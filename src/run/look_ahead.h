// Listings read and taken apart on other threads ahead of their turn, while
// the run works on the areas before them.
//
// What it gives is only ever what the run would have read itself: a listing
// read ahead is used only when the file that the run opens at its turn is,
// unchanged, the file it was read from (FileSystem::Matches). Reading ahead
// changes nothing the run does or reports; a listing that cannot be read
// ahead, for whatever reason, is read at its turn as it always was.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/text.h"
#include "files/files.h"
#include "run/listing.h"

namespace corvenda {

class LookAhead {
 public:
  // The listings are taken apart with `rule`, for what the run `needs` of
  // them, as the run itself would do it. A listing larger than
  // kWholeListing waits for its turn, so that the listings waiting take a
  // bounded amount of memory.
  LookAhead(const FileSystem& files, const RewrapRule& rule, const ListingNeeds& needs);
  // Stops the threads once the listing each is reading is done.
  ~LookAhead();
  LookAhead(const LookAhead&) = delete;
  LookAhead& operator=(const LookAhead&) = delete;

  // How many control lines ahead of the run's own are worth reading: 0 on
  // a host that cannot read ahead, or with fewer than three processors.
  long long window() const { return window_; }
  // Asks for the listing `name`, of the area of control line `line`, to be
  // read ahead. Lines come in the order of the control file.
  void Expect(long long line, const Text& name);
  // Called once the run has opened the listing of control line `line` for
  // reading: true when it was read ahead from that same file, unchanged,
  // and `listing` is now that listing (the run's own goes back for reuse).
  // False when the run has to read it itself; a listing not yet begun is
  // then not read ahead at all.
  bool Take(long long line, const FileSystem& files, std::unique_ptr<Listing>& listing);

 private:
  struct Job {
    long long line = 0;
    Text name;
    enum class State { kWaiting, kReading, kDone } state = State::kWaiting;
    std::unique_ptr<FileSnapshot> snapshot;
    // Empty when it could not be read ahead.
    std::unique_ptr<Listing> listing;
  };

  void Work();
  // Reads the job's listing into `listing`, on a thread of its own, by way
  // of the thread's `bytes`.
  void Read(Job& job, std::unique_ptr<Listing> listing, std::string& bytes) const;
  std::unique_ptr<Listing> SpareListing();

  const FileSystem& files_;
  const RewrapRule rule_;
  const ListingNeeds needs_;
  const unsigned threads_;
  const long long window_;

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  bool stopping_ = false;
  // In the order of the control file; a job is the reading thread's alone
  // while it reads.
  std::deque<std::unique_ptr<Job>> jobs_;
  std::vector<std::unique_ptr<Listing>> spare_;
  std::vector<std::thread> workers_;
};

}  // namespace corvenda
