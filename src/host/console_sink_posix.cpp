#include "host/console_sink_posix.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace corvenda {
namespace {

// Console text comes one byte per call; this much is gathered before the
// bytes are written out.
constexpr std::size_t kBufferSize = 64 * 1024;

class DescriptorSink final : public ConsoleSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    buffer_.reserve(kBufferSize);
  }
  ~DescriptorSink() override { Flush(); }
  DescriptorSink(const DescriptorSink&) = delete;
  DescriptorSink& operator=(const DescriptorSink&) = delete;

  // The buffer never grows past what it was given at the start, so output
  // takes no memory: a fatal notice still goes out when memory has run out.
  void Write(std::string_view bytes) override {
    if (buffer_.size() + bytes.size() > buffer_.capacity()) Flush();
    if (bytes.size() > buffer_.capacity()) {
      WriteOut(bytes);
      return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferSize) Flush();
  }

  void Flush() override {
    WriteOut(buffer_);
    buffer_.clear();
  }

 private:
  void WriteOut(std::string_view rest) {
    while (!rest.empty()) {
      const ssize_t written = ::write(fd_, rest.data(), rest.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;  // the output is gone; the run goes on without it
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  int fd_;
  std::string buffer_;
};

}  // namespace

std::unique_ptr<ConsoleSink> MakeDescriptorSink(int fd) {
  return std::make_unique<DescriptorSink>(fd);
}

std::unique_ptr<ConsoleSink> MakeStandardOutputSink() {
  return MakeDescriptorSink(STDOUT_FILENO);
}

}  // namespace corvenda
