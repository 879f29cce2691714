// For tests on Windows: a fresh directory of real files, removed with
// everything in it, read-only files included.
#pragma once

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvenda {

class TestDir {
 public:
  TestDir() {
    static std::atomic<unsigned> dirs{0};
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 1000 && path_.empty(); ++attempt) {
      const std::filesystem::path candidate =
          temp /
          ("corvenda-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(dirs++));
      if (std::filesystem::create_directory(candidate)) path_ = candidate;
    }
    if (path_.empty()) throw std::runtime_error("no test directory could be made");
  }
  ~TestDir() {
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  TestDir(const TestDir&) = delete;
  TestDir& operator=(const TestDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::wstring Wide(const std::string& relative) const { return (path_ / relative).wstring(); }
  // The name the program would use for a file of the tree: the full name,
  // with backslashes.
  std::string DosName(const std::string& relative) const {
    return path_.string() + "\\" + relative;
  }

  void Write(const std::filesystem::path& relative, const std::string& bytes) const {
    std::ofstream(path_ / relative, std::ios::binary) << bytes;
  }
  std::string Read(const std::filesystem::path& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void MakeDir(const std::string& relative) const {
    std::filesystem::create_directories(path_ / relative);
  }
  // The names in a directory of the tree, sorted.
  std::vector<std::string> Entries(const std::string& relative = ".") const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_ / relative)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace corvenda
