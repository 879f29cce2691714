// Listings read and told on other threads ahead of their turn, while the
// run works on the areas before them.
//
// Only a listing written plainly is told ahead (ScanPlainListing), and only
// when that is all the run needs of it: none of its entries changes, or
// the run only counts them. Any other is read at its turn: its lines would
// be texts made on one thread and worked on by another, which costs more
// than reading it again.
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
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/text.h"
#include "files/files.h"
#include "run/listing.h"

namespace corvenda {

class LookAhead {
 public:
  // The listings are told with `rule`, for what the run `needs` of them. A
  // listing larger than kWholeListing waits for its turn, so that the
  // threads' memory stays bounded.
  LookAhead(const FileSystem& files, const RewrapRule& rule, const ListingNeeds& needs);
  // Stops the threads once the listing each is reading is done.
  ~LookAhead();
  LookAhead(const LookAhead&) = delete;
  LookAhead& operator=(const LookAhead&) = delete;

  // How many control lines ahead of the run's own may be read: 0 on a host
  // that cannot read ahead, or with fewer than three processors.
  // What a listing told ahead keeps is a count: a long window costs little
  // memory, and lets each thread take several listings at a time.
  long long window() const { return 8 * static_cast<long long>(threads_); }
  // Asks for the listing `name`, of the area of control line `line`, to be
  // read ahead. Lines come in the order of the control file.
  void Expect(long long line, const Text& name);
  // Sets the threads to the listings expected so far.
  void Begin();
  // Called once the run has opened the listing of control line `line` for
  // reading: true when it was told ahead from that same file, unchanged,
  // and `listing` now says what was told. False when the run has to read it
  // itself; a listing not yet begun is then not read ahead at all.
  bool Take(long long line, const FileSystem& files, Listing& listing);

 private:
  struct Job {
    long long line = 0;
    Text name;
    enum class State { kWaiting, kReading, kDone } state = State::kWaiting;
    std::unique_ptr<FileSnapshot> snapshot;
    // Empty when it could not be told ahead.
    std::optional<PlainListing> told;
  };

  void Work();
  // Reads the job's listing, on a thread of its own, into the thread's
  // `bytes`, and tells it.
  void Read(Job& job, std::string& bytes) const;

  const FileSystem& files_;
  const RewrapRule rule_;
  const ListingNeeds needs_;
  const unsigned threads_;

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  bool stopping_ = false;
  // In the order of the control file; a job is the reading thread's alone
  // while it reads.
  std::deque<std::unique_ptr<Job>> jobs_;
  std::vector<std::thread> workers_;
};

}  // namespace corvenda
