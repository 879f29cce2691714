// For tests of the host's file services: a file read to its end in small
// pieces, so that a reader's block boundaries are crossed, a store in one
// go, the ways a store can keep its new content, and the few facts of a
// file that each host tells its own way, so that one test of each contract
// runs on both.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/failure_testing.h"
#include "base/text.h"
#include "files/files.h"
#include "files/scratch_dir_testing.h"

namespace corvenda {

inline std::string ReadWhole(InputFile& file) {
  std::string bytes;
  char buffer[7];
  while (std::size_t count = file.Read(buffer, sizeof buffer)) bytes.append(buffer, count);
  return bytes;
}

inline void StoreWhole(FileSystem& files, const std::string& name, const std::string& bytes) {
  std::unique_ptr<StoredFile> stored = files.OpenForStoring(Text(name));
  stored->Write(bytes);
  stored->Commit();
}

// The ways a store keeps its new content until Commit. A POSIX host puts
// it in a file without a name, or, where the file system has no such
// files, in a named one from the start (which the test seam
// CORVENDA_TEST_NO_TMPFILE chooses); Windows has only named ones.
enum class Temporaries { kUnnamed, kNamed };

inline std::vector<Temporaries> TemporaryWays() {
#ifdef _WIN32
  return {Temporaries::kNamed};
#else
  return {Temporaries::kUnnamed, Temporaries::kNamed};
#endif
}

inline const char* NameOf(Temporaries way) {
  return way == Temporaries::kUnnamed ? "unnamed" : "named";
}

inline void PrintTo(Temporaries way, std::ostream* out) { *out << NameOf(way); }

// The stores of this process take temporary files of that way while the
// object lives.
class TemporariesAre {
 public:
  explicit TemporariesAre(Temporaries way) {
#ifndef _WIN32
    if (way == Temporaries::kNamed) setenv("CORVENDA_TEST_NO_TMPFILE", "1", 1);
#else
    static_cast<void>(way);
#endif
  }
  ~TemporariesAre() {
#ifndef _WIN32
    unsetenv("CORVENDA_TEST_NO_TMPFILE");
#endif
  }
  TemporariesAre(const TemporariesAre&) = delete;
  TemporariesAre& operator=(const TemporariesAre&) = delete;
};

// Two stores of one listing at once, as two runs make them, the first
// committed first: what each commit gave, and what the directory holds
// after.
struct TwoStores {
  std::optional<FailureKind> first, second;
  std::string content;
  std::vector<std::string> entries;
};

inline TwoStores StoreTwiceAtOnce(FileSystem& files, const ScratchDir& dir) {
  dir.Write("FILES.BBS", "old\r\n");
  const Text name(dir.DosName("FILES.BBS"));
  std::unique_ptr<StoredFile> first = files.OpenForStoring(name);
  first->Write("first\r\n");
  std::unique_ptr<StoredFile> second = files.OpenForStoring(name);
  second->Write("second\r\n");
  TwoStores stores;
  stores.first = FailureOf([&] { first->Commit(); });
  stores.second = FailureOf([&] { second->Commit(); });
  stores.content = dir.Read("FILES.BBS");
  stores.entries = dir.Entries();
  return stores;
}

// Which file a name leads to on its file system: a replace changes it.
inline std::uint64_t FileIdentity(const std::string& path) {
#ifdef _WIN32
  BY_HANDLE_FILE_INFORMATION information{};
  HANDLE file = CreateFileW(std::filesystem::path(path).wstring().c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  GetFileInformationByHandle(file, &information);
  CloseHandle(file);
  return std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow;
#else
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return 0;
  return static_cast<std::uint64_t>(status.st_ino);
#endif
}

// The file may not be written: the read-only attribute, no write bit.
inline void MakeReadOnly(const std::string& path) {
#ifdef _WIN32
  SetFileAttributesW(std::filesystem::path(path).wstring().c_str(), FILE_ATTRIBUTE_READONLY);
#else
  chmod(path.c_str(), 0444);
#endif
}

// Moves the file's last write a second back, so that a write of the same
// size within the file system's time resolution still shows.
inline void SetWriteTimeBack(const std::string& path) {
  const std::filesystem::path file(path);
  std::filesystem::last_write_time(
      file, std::filesystem::last_write_time(file) - std::chrono::seconds(1));
}

// Sets the file's time of last modification, in seconds since 1970 UTC.
inline void SetModified(const std::string& path, std::int64_t seconds) {
#ifdef _WIN32
  HANDLE file = CreateFileW(std::filesystem::path(path).wstring().c_str(), FILE_WRITE_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // FILETIME counts 100 ns from 1601.
  const std::uint64_t ticks = (static_cast<std::uint64_t>(seconds) + 11644473600u) * 10000000u;
  FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SetFileTime(file, nullptr, nullptr, &time);
  CloseHandle(file);
#else
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
#endif
}

// The moment in local time as the C library tells it, which the file
// system's own conversion must agree with.
inline LocalTime LibraryLocalTime(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  const std::tm* broken = std::localtime(&time);
  if (broken == nullptr) return {};
  return {broken->tm_year + 1900, broken->tm_mon + 1, broken->tm_mday,
          broken->tm_hour,        broken->tm_min,     broken->tm_sec};
}

inline void PrintTo(const LocalTime& time, std::ostream* out) {
  *out << time.year << '-' << time.month << '-' << time.day << ' ' << time.hour << ':'
       << time.minute << ':' << time.second;
}

// A temporary file held as a run that is still writing it holds it: its
// lock, or its handle, shared for reading only.
class WriterHold {
 public:
  explicit WriterHold(const std::string& path) {
#ifdef _WIN32
    handle_ = CreateFileW(std::filesystem::path(path).wstring().c_str(), GENERIC_WRITE | DELETE,
                          FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
#endif
  }
  ~WriterHold() {
    LetGo();
  }
  WriterHold(const WriterHold&) = delete;
  WriterHold& operator=(const WriterHold&) = delete;

  bool holds() const {
#ifdef _WIN32
    return handle_ != INVALID_HANDLE_VALUE;
#else
    return fd_ >= 0;
#endif
  }
  void LetGo() {
#ifdef _WIN32
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
#else
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
#endif
  }

 private:
#ifdef _WIN32
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
  int fd_ = -1;
#endif
};

}  // namespace corvenda
