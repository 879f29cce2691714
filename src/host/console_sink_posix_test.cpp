/*
 * Runs descriptor sinks against a real pipe and reads back what has arrived, to see which bytes
 * the sink holds, when it lets them go and how it takes a closed reader.
 */
#include "host/console_sink_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace corvenda {
namespace {

class Pipe {
 public:
  Pipe() {
    EXPECT_EQ(pipe(fds_), 0);
    // Drain() reads until nothing is left; with the write end still open, a blocking read would
    // wait there forever.
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    CloseReader();
    close(fds_[1]);
  }
  int writer() const { return fds_[1]; }
  void CloseReader() {
    if (fds_[0] >= 0) close(fds_[0]);
    // The mark keeps the destructor from closing the same descriptor again.
    fds_[0] = -1;
  }
  // Everything in the pipe so far.
  std::string Drain() {
    std::string out;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds_[0], buffer, sizeof buffer)) > 0) {
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(DescriptorSinkTest, PassesEveryByteInOrder) {
  Pipe pipe;
  std::string sent;
  // 20 rounds of 256 values make 5120 bytes, too few to fill the default buffer, so they leave
  // when the sink is destroyed.
  for (int round = 0; round < 20; ++round) {
    for (int byte = 0; byte < 256; ++byte) sent += static_cast<char>(byte);
  }
  std::string received;
  {
    auto sink = MakeDescriptorSink(pipe.writer());
    for (const char byte : sent) {
      sink->Write(std::string_view(&byte, 1));
      received += pipe.Drain();
    }
  }
  received += pipe.Drain();
  EXPECT_EQ(received, sent);
}

TEST(DescriptorSinkTest, HoldsSmallWritesUntilFlushed) {
  Pipe pipe;
  auto sink = MakeDescriptorSink(pipe.writer());
  sink->Write("ab");
  sink->Write("c");
  EXPECT_EQ(pipe.Drain(), "");
  sink->Flush();
  EXPECT_EQ(pipe.Drain(), "abc");
  sink->Flush();
  EXPECT_EQ(pipe.Drain(), "");
}

TEST(DescriptorSinkTest, AGoneReaderIsNoConcern) {
  Pipe pipe;
  auto sink = MakeDescriptorSink(pipe.writer());
  pipe.CloseReader();
  // These bytes fit the buffer, so the failing write comes at Flush().
  sink->Write(std::string(10000, 'x'));
  sink->Flush();
  sink->Write("more");
  sink->Flush();
  SUCCEED();
}

}  // namespace
}  // namespace corvenda
