// For tests of the host's file services: a file read to its end in small
// pieces, so that a reader's block boundaries are crossed, and a store in
// one go.
#pragma once

#include <memory>
#include <string>

#include "base/text.h"
#include "files/files.h"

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

}  // namespace corvenda
