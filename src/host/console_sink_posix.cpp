#include "host/console_sink_posix.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "host/host_error.h"

namespace corvenda {
namespace {

class DescriptorSink final : public ConsoleSink {
 public:
  DescriptorSink(int fd, std::size_t buffer_size, bool end_on_broken_pipe)
      : fd_(fd), end_on_broken_pipe_(end_on_broken_pipe) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    buffer_.reserve(buffer_size);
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
    if (buffer_.size() >= buffer_.capacity()) Flush();
  }

  void Flush() override {
    WriteOut(buffer_);
    buffer_.clear();
  }

  std::optional<FailureKind> WriteFailure() const override { return failure_; }

 private:
  // After a failed write the output is gone, and the run goes on without
  // it: nothing more is tried.
  void WriteOut(std::string_view rest) {
    while (!rest.empty() && !failure_) {
      const ssize_t written = ::write(fd_, rest.data(), rest.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0 && errno == EPIPE && end_on_broken_pipe_) {
        signal(SIGPIPE, SIG_DFL);
        raise(SIGPIPE);
      }
      if (written <= 0) {
        failure_ = written < 0 ? KindOfHostError(errno) : FailureKind::kDeviceFault;
        break;
      }
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  int fd_;
  bool end_on_broken_pipe_;
  std::optional<FailureKind> failure_;
  std::string buffer_;
};

}  // namespace

std::unique_ptr<ConsoleSink> MakeDescriptorSink(int fd, std::size_t buffer_size,
                                                bool end_on_broken_pipe) {
  return std::make_unique<DescriptorSink>(fd, buffer_size, end_on_broken_pipe);
}

std::unique_ptr<ConsoleSink> MakeReportSink() {
  return MakeDescriptorSink(STDOUT_FILENO, kConsoleBufferSize, true);
}

std::unique_ptr<ConsoleSink> MakeStandardOutputSink() {
  return MakeDescriptorSink(STDOUT_FILENO);
}

// Diagnostics are a few lines: a small buffer keeps the memory that a
// run has for its work.
std::unique_ptr<ConsoleSink> MakeStandardErrorSink() {
  return MakeDescriptorSink(STDERR_FILENO, 4096);
}

}  // namespace corvenda
