// The archive reader over any file: never more than four reads, a crash,
// a hang or an allocation past what the file holds; a description only
// of clean words, and a problem only without one. The same bytes as the
// FILE_ID.DIZ of a good archive, stored and deflated, come back as their
// cleaning gives them; and cleaning a description again changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "archive/archive_reader.h"
#include "archive/description_text.h"
#include "archive/zip_writer_testing.h"
#include "files/memory_input_testing.h"

namespace corvenda {
namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

bool CleanWords(std::string_view words) {
  if (words.size() > kDescriptionBytes) return false;
  if (words.starts_with(' ') || words.ends_with(' ')) return false;
  if (words.find("  ") != std::string_view::npos) return false;
  for (const unsigned char byte : words) {
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// Clean words come through a second cleaning as they are; but dropping
// control bytes can bring a "SAUCE00" near enough to the end to be taken
// for a record.
void CheckCleanedAgain(const std::string& words) {
  if (words.find("SAUCE00") != std::string::npos) return;
  Check(CleanDescription(words) == (DescriptionText{words, false}));
}

void CheckRead(const ArchiveDescription& read) {
  if (read.words) {
    Check(!read.words->empty() && CleanWords(*read.words));
    Check(read.problem == ArchiveProblem::kNone && read.member != DescriptionMember::kNone);
    CheckCleanedAgain(*read.words);
  } else {
    Check(!read.cut);
  }
  Check(ProblemText(read).empty() == (read.problem == ArchiveProblem::kNone));
}

}  // namespace
}  // namespace corvenda

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvenda;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  MemoryInput file(bytes);
  CheckRead(ReadArchiveDescription(file));
  Check(file.reads() <= 4);
  Check(file.handed_out() <= 4 * bytes.size());

  const DescriptionText cleaned = CleanDescription(bytes);
  Check(CleanWords(cleaned.words));
  CheckCleanedAgain(cleaned.words);

  if (bytes.size() <= kMaxDescriptionMember) {
    for (const bool deflated : {false, true}) {
      MemoryInput zip(WriteZip({{"README.TXT", "x"}, {"file_id.diz", bytes, deflated}}).bytes);
      const ArchiveDescription read = ReadArchiveDescription(zip);
      CheckRead(read);
      if (cleaned.words.empty()) {
        Check(read.problem == ArchiveProblem::kNoWords);
      } else {
        Check(read.words == cleaned.words && read.cut == cleaned.cut);
      }
    }
  }
  return 0;
}
