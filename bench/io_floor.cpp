// The I/O that a run costs at the least, for comparison with a whole run:
// each listing named on the command line is read whole, written to a new
// file beside it, flushed to disk and renamed over itself. "PATH=SIZE"
// writes SIZE bytes instead of the listing's own size (the size a run gives
// it); with --read-only the listings are only read, and with --directories
// they are read and the directory that holds each is listed too (the names
// alone, as a listing's files are compared by them).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool Replace(const std::string& path, long size, bool read_only) {
  int in = open(path.c_str(), O_RDONLY);
  if (in < 0) return false;
  static char buffer[1 << 16];
  if (read_only) {
    // Read whole into memory of its own, as a program that works on the
    // content must, and nothing else.
    struct stat status;
    if (fstat(in, &status) != 0) return false;
    std::vector<char> whole(static_cast<std::size_t>(status.st_size));
    std::size_t at = 0;
    for (ssize_t got; at < whole.size() && (got = read(in, whole.data() + at, whole.size() - at)) > 0;) {
      at += static_cast<std::size_t>(got);
    }
    close(in);
    return at == whole.size();
  }
  std::vector<char> content;
  for (ssize_t got; (got = read(in, buffer, sizeof buffer)) > 0;) {
    content.insert(content.end(), buffer, buffer + got);
  }
  close(in);
  if (size >= 0) content.resize(static_cast<std::size_t>(size), ' ');
  std::string temp = path + ".floor";
  int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (out < 0) return false;
  bool ok = write(out, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
            fsync(out) == 0;
  ok = close(out) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  std::string dir = path.substr(0, path.find_last_of('/') + 1) + ".";
  int directory = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (directory >= 0) {
    fsync(directory);
    close(directory);
  }
  return ok;
}

// The names of the directory that holds the listing at `path`, each taken
// into memory of its own.
bool ListDirectory(const std::string& path) {
  const std::string dir = path.substr(0, path.find_last_of('/') + 1) + ".";
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return false;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(listing)) names.emplace_back(entry->d_name);
  closedir(listing);
  return !names.empty();
}

}  // namespace

int main(int argc, char** argv) {
  bool read_only = false, directories = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--read-only" || argument == "--directories") {
      read_only = true;
      directories = directories || argument == "--directories";
      continue;
    }
    long size = -1;
    const std::size_t equals = argument.rfind('=');
    if (equals != std::string::npos) {
      size = std::stol(argument.substr(equals + 1));
      argument.resize(equals);
    }
    if (!Replace(argument, size, read_only) || (directories && !ListDirectory(argument))) {
      std::perror(argv[i]);
      return 1;
    }
  }
  return 0;
}
