#include <cstdio>
#include <string>

#include "base/failure.h"
#include "rewrap/rewrap.h"

// Until the run driver exists: re-wraps standard input line by line.
int main() {
  std::string line;
  int c;
  while ((c = std::getchar()) != EOF) {
    if (c != '\n') { line.push_back(static_cast<char>(c)); continue; }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    corvenda::Text out = corvenda::RewrapEntry(corvenda::Text(line), 5);
    std::fwrite(out.Bytes().data(), 1, out.Bytes().size(), stdout);
    std::fputs("\r\n", stdout);
    line.clear();
  }
}
