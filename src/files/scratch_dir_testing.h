// For tests: a fresh directory of real files, removed with everything in it,
// whatever protection a test put on its files and directories.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvenda {

class ScratchDir {
 public:
  ScratchDir() : root_(MakeFreshDir()) {}
  ~ScratchDir() {
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      Unprotect(*it);
    }
    Unprotect(std::filesystem::directory_entry(root_, ignored));
    std::filesystem::remove_all(root_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string path() const { return root_.string(); }
  // Joined as bytes: a relative name may hold bytes that are no character
  // of the host's narrow code page.
  std::string operator/(const std::string& relative) const {
    return root_.string() + "/" + relative;
  }
  // A file of the tree by its host name, for names that need more than the
  // host's narrow characters.
  std::filesystem::path Native(const std::filesystem::path& relative) const {
    return root_ / relative;
  }
  std::wstring Wide(const std::string& relative) const { return (root_ / relative).wstring(); }
  // The name the program would use for a file of the tree: the full name,
  // with backslashes.
  std::string DosName(const std::string& relative) const {
    std::string name = *this / relative;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
  }

  std::filesystem::path Write(const std::filesystem::path& relative,
                              const std::string& bytes) const {
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
    return root_ / relative;
  }
  std::string Read(const std::filesystem::path& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string MakeDir(const std::string& relative) const {
    std::filesystem::create_directories(root_ / relative);
    return *this / relative;
  }
  // The names in a directory of the tree, sorted.
  std::vector<std::string> Entries(const std::string& relative = ".") const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / relative)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  static std::filesystem::path MakeFreshDir() {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
#ifdef _WIN32
    static std::atomic<unsigned> dirs{0};
    for (int attempt = 0; attempt < 1000; ++attempt) {
      const std::filesystem::path candidate =
          temp /
          ("corvenda-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(dirs++));
      if (std::filesystem::create_directory(candidate)) return candidate;
    }
    throw std::runtime_error("no scratch directory could be made");
#else
    std::string pattern = (temp / "corvenda-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
#endif
  }

  // Undoes whatever protection a test put on the tree, so that it can go.
  static void Unprotect(const std::filesystem::directory_entry& entry) {
#ifdef _WIN32
    SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
#else
    std::error_code ignored;
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
      chmod(entry.path().c_str(), 0700);
    }
#endif
  }

  std::filesystem::path root_;
};

}  // namespace corvenda
