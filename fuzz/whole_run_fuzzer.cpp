// Whole runs of the program on real files: a command tail, a control file
// and up to three listings, in areas A, B and C of a board in a temporary
// directory, taken through RunProgram with the host's own file system.
// Every run ends with a status of 0 or 1 and the screen that says which,
// leaves no temporary file, and leaves each listing either as it was or as
// one or more passes of the re-wrap over it (as many as the control file
// has lines, and after a completed run at least one for each line that
// names the area plainly), read and written by the line format. A listing
// a form wrote, read back by a model of that board's import, holds every
// entry's name and every word of its description, in order.
//
// Under --files, --add-files or --drop-missing each area also holds files:
// those of about half the entries that name a plain DOS name, and two that
// no entry names (one a damaged ZIP). A completed run that edits entries
// leaves each listing it stored matching its directory as a later --files
// run reads it (where it reads as the same layout): every file listed (but
// for names the run said it could not add), and with --drop-missing no
// entry without its file.
//
// The input: its parts separated by two bytes 0x1E (record separator): the
// command tail, the control file (none when the input has no second part),
// then the listings of A, B and C (an area without one has no listing).
// Control lines that could reach outside the board (a "..", a path from the
// root) are not tried.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "base/text.h"
#include "board_imports.h"
#include "files/dos_name.h"
#include "files/files.h"
#include "forms/board.h"
#include "host/keyboard.h"
#include "host/output_stream.h"
#include "host/output_stream_testing.h"
#include "host/stop_request.h"
#include "layouts/entry_names.h"
#include "layouts/layout.h"
#include "layouts/rule_listing.h"
#include "listing/listing.h"
#include "listing/text_file_testing.h"
#include "pc/break_control.h"
#include "pc/console_sink.h"
#include "pc/pc_screen.h"
#include "rewrap/continuation.h"
#include "rewrap/rewrap_rule.h"
#include "run/command_tail.h"
#include "run/options.h"
#include "run/program.h"
#include "run/rule_listings.h"

namespace corvenda {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparator = "\x1e\x1e";
constexpr const char* kAreas[] = {"A", "B", "C"};

class NoKeyboard final : public Keyboard {
 public:
  bool ConsoleIsInteractive() override { return false; }
  void WaitForKey() override { std::abort(); }
};

std::vector<std::string_view> Parts(std::string_view input) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t end = input.find(kSeparator);
    parts.push_back(input.substr(0, end));
    if (end == std::string_view::npos) return parts;
    input.remove_prefix(end + kSeparator.size());
  }
}

// Whether every area the control file may name lies inside the board, read
// as the program reads it, without its NULs.
bool StaysOnTheBoard(std::string_view control) {
  std::string content;
  for (const char byte : control) {
    if (byte != 0) content.push_back(byte);
  }
  if (content.find("..") != std::string::npos) return false;
  bool line_start = true;
  for (const char byte : content) {
    if (line_start && (byte == ' ' || byte == '\\' || byte == '/')) return false;
    line_start = byte == '\r' || byte == '\n';
  }
  return true;
}

// The lines of a file as the line format gives them; nothing for a file
// with a line over the limit.
std::optional<std::vector<std::string>> LinesOf(std::string_view bytes) {
  ReferenceLines read = ReadReferenceLines(bytes);
  if (read.too_long) return std::nullopt;
  return std::move(read.lines);
}

// The lines of a listing that a run takes: not none, not over the limit.
std::optional<std::vector<std::string>> ListingLines(const std::string& bytes, int max_lines) {
  auto lines = LinesOf(bytes);
  if (!lines || lines->empty() ||
      (max_lines != 0 && lines->size() > static_cast<std::size_t>(max_lines)))
    return std::nullopt;
  return lines;
}

// The entries of the lines: each continuation line of the form taken up by
// the line above, unless it is the first or stands under an empty line.
std::vector<Text> JoinedEntries(const std::vector<std::string>& lines,
                                std::optional<RuleContinuation> form) {
  std::vector<Text> entries;
  for (const std::string& line : lines) {
    const std::optional<std::string_view> text =
        form ? ContinuationText(line, *form) : std::nullopt;
    if (text && !entries.empty() && !entries.back().Empty()) {
      JoinContinuation(entries.back(), *text);
    } else {
      entries.emplace_back(line);
    }
  }
  return entries;
}

// How many control lines name the area by its plain name, in either case.
std::size_t PlainMentions(std::string_view control, char area) {
  std::size_t mentions = 0;
  if (const auto lines = LinesOf(control)) {
    for (const std::string& line : *lines) {
      const std::string path = line.substr(0, line.find(' '));
      mentions += path.size() == 1 && (path[0] == area || path[0] == area - 'A' + 'a');
    }
  }
  return mentions;
}

// One pass of a run over the listing, or nothing where the run refuses it.
std::optional<std::string> Pass(const std::string& listing, Real indent, const Options& options) {
  // The rule's own limit, unless one is given.
  const int max_lines = options.max_lines.value_or(kDefaultMaxLines);
  const auto lines = ListingLines(listing, max_lines);
  if (!lines) return std::nullopt;
  const RewrapRule rule(indent, options.all_rows, options.joined(), options.lines);
  // A listing of LF line ends keeps them, between its rows too.
  const bool lf = ReadReferenceLines(listing).ended_by_lf;
  std::string stored;
  try {
    std::vector<Text> entries = JoinedEntries(*lines, options.joined());
    for (Text& entry : entries) {
      rule.Apply(entry);
      for (const char byte : entry.Bytes()) {
        if (!(lf && byte == '\r')) stored += byte;
      }
      // A last line that ends in an LF among CR line ends is stored
      // without a line end, which would be read as bytes of it.
      if (&entry == &entries.back() && !lf && entry.Bytes().ends_with('\n')) break;
      stored += lf ? "\n" : "\r\n";
    }
  } catch (const Failure&) {
    return std::nullopt;
  }
  // Stored as more lines than a listing may hold, it stays as it was.
  const auto stored_lines = LinesOf(stored);
  if (max_lines != 0 && stored_lines && stored_lines->size() > static_cast<std::size_t>(max_lines))
    return std::nullopt;
  return stored;
}

// Whether the default rule is for the listing as first read: a QuickBBS
// listing, or continuation lines the options name; --quickbbs takes every
// listing for the rule's.
bool IsTheRules(const std::string& listing, const Options& options) {
  if (options.quickbbs) return true;
  const ReferenceLines read = ReadReferenceLines(listing);
  const std::vector<std::string_view> lines(read.lines.begin(), read.lines.end());
  return !LeftByRule(ReadForRule(lines), options);
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWhole(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

using testing::ImportedEntry;
using testing::WordsOf;

// Each line of an unwrapped listing an entry: its name, then the words of
// its fields and description.
std::vector<ImportedEntry> ReadUnwrapped(std::string_view listing) {
  std::vector<ImportedEntry> entries;
  for (const std::string& line : ReadReferenceLines(listing).lines) {
    const std::size_t name_end = std::min(line.find(' '), line.size());
    entries.push_back({line.substr(0, name_end), WordsOf(std::string_view(line).substr(name_end))});
  }
  return entries;
}

std::vector<ImportedEntry> Imported(const Options& options, std::string_view stored) {
  if (!options.form) return ReadUnwrapped(stored);
  switch (*options.form) {
    case Board::kSynchronet: return testing::ImportSynchronet(stored);
    case Board::kMystic: return testing::ImportMystic(stored);
    case Board::kEnigma: return testing::ImportEnigma(stored);
    case Board::kMaximus: return testing::ImportMaximus(stored);
  }
  return {};
}

// White space other than spaces at the ends of a word is no part of it to
// an import (Synchronet's pattern skips it before a row's text, the forms
// trim it off rows): the words compared go without it.
void TrimWords(std::vector<ImportedEntry>& entries) {
  for (ImportedEntry& entry : entries) {
    for (std::string& word : entry.words) {
      const std::size_t first = word.find_first_not_of("\t\v\f");
      word = first == std::string::npos
                 ? std::string()
                 : word.substr(first, word.find_last_not_of("\t\v\f") - first + 1);
    }
    std::erase(entry.words, std::string());
  }
}

// The entries of a listing as the layout reader finds them, with the words
// the form's board keeps: the description's words from the first line's
// description on, then those of each continuation line; Maximus and
// --unwrap keep the fields after the name as words too. A date layout's
// one-space lines hold the long description alone, which the first line's
// short one sums up. Nothing for a listing with a line that is neither
// an entry nor a continuation line: the forms leave titles and rules out,
// or keep them as comments, and what an import makes of them is not held
// here.
std::optional<std::vector<ImportedEntry>> EntriesOf(const std::string& listing,
                                                    const Options& options) {
  const ReferenceLines read = ReadReferenceLines(listing);
  if (read.too_long) return std::nullopt;
  const std::vector<std::string_view> lines(read.lines.begin(), read.lines.end());
  // Read as the run reads it: against the layout a form of rows writes
  // (Maximus and --unwrap write none).
  const std::optional<FormShape>& shape = ShapeOf(options.form.value_or(Board::kMaximus));
  const Layout layout = ReadLayout(lines, shape ? &shape->layout : nullptr);
  const bool fields_kept = !options.form || *options.form == Board::kMaximus;
  const bool long_ones = layout.continuation.style == ContinuationStyle::kOneSpace;
  std::vector<ImportedEntry> entries;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    const LineReading& reading = layout.lines[k];
    if (reading.role == LineRole::kOther) return std::nullopt;
    const std::size_t text = std::min(reading.text, line.size());
    if (reading.role == LineRole::kContinuation) {
      for (std::string& word : WordsOf(line.substr(text))) entries.back().words.push_back(word);
      continue;
    }
    const std::size_t name_end = std::min(line.find(' '), line.size());
    ImportedEntry entry{std::string(line.substr(0, name_end)), {}};
    if (fields_kept) entry.words = WordsOf(line.substr(name_end, text - std::min(name_end, text)));
    const bool continued =
        k + 1 < lines.size() && layout.lines[k + 1].role == LineRole::kContinuation;
    if (!(long_ones && continued)) {
      for (std::string& word : WordsOf(line.substr(text))) entry.words.push_back(word);
    }
    entries.push_back(std::move(entry));
  }
  TrimWords(entries);
  return entries;
}

// Whether the import's `read` is the listing's `entry`, read whole. ENiGMA
// shows no description for one that begins with either text it takes to
// mean none.
bool ReadsWhole(const ImportedEntry& entry, const ImportedEntry& read, const Options& options) {
  if (read == entry) return true;
  if (options.form != Board::kEnigma || read.name != entry.name || !read.words.empty()) {
    return false;
  }
  std::string description;
  for (const std::string& word : entry.words) {
    description += (description.empty() ? "" : " ") + word;
  }
  return description.starts_with("No description available") ||
         description.starts_with("No ID File Found For This Archive File.");
}

// Aborts unless `stored`, a form's result over `listing`, reads back by
// the board's import as every entry of the listing with every word.
void ExpectEveryEntryRead(const std::string& listing, std::string_view stored,
                          const Options& options) {
  std::optional<std::vector<ImportedEntry>> entries = EntriesOf(listing, options);
  if (!entries) return;
  // Maximus shows an entry whose name begins with a "-" or a byte from 127
  // as a comment, as it stands.
  if (options.form == Board::kMaximus) {
    std::erase_if(*entries, [](const ImportedEntry& entry) {
      return entry.name.front() == '-' || static_cast<unsigned char>(entry.name.front()) >= 127;
    });
  }
  std::vector<ImportedEntry> read = Imported(options, stored);
  TrimWords(read);
  if (read.size() != entries->size()) std::abort();
  for (std::size_t k = 0; k < read.size(); ++k) {
    if (!ReadsWhole((*entries)[k], read[k], options)) std::abort();
  }
}

// The file a --to wrote beside the listing, if any.
std::optional<std::string> WrittenBeside(const fs::path& area, std::string_view to) {
  for (const auto& entry : fs::directory_iterator(area)) {
    if (SameIgnoringAsciiCase(entry.path().filename().string(), to)) return ReadWhole(entry.path());
  }
  return std::nullopt;
}

// A name of up to eight letters, digits, '_' or '-', a dot and up to three
// more: one that any run may add, in any layout with room for it.
bool IsPlainDosName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot > 8 || name.size() - dot - 1 > 3 ||
      name.size() == dot + 1) {
    return false;
  }
  for (std::size_t k = 0; k < name.size(); ++k) {
    const auto byte = static_cast<unsigned char>(name[k]);
    if (k != dot && !std::isalnum(byte) && byte != '_' && byte != '-') return false;
  }
  return true;
}

constexpr const char* kNewFiles[] = {"NEWFILE1.ZIP", "newfile2.txt"};

// The files of an area beside its listing: those of the entries of plain
// names whose bytes add up to an even number, and two the listing lacks.
void PutAreaFiles(const fs::path& area, const std::string& listing, std::string_view to) {
  for (const std::string& line : ReadReferenceLines(listing).lines) {
    const std::string name = line.substr(0, line.find_first_of(" \t"));
    if (!IsPlainDosName(name) || SameIgnoringAsciiCase(name, "FILES.BBS") || SameIgnoringAsciiCase(name, to)) continue;
    unsigned sum = 0;
    for (const char byte : name) sum += static_cast<unsigned char>(byte);
    if (sum % 2 == 0) WriteWhole(area / name, "bytes");
  }
  WriteWhole(area / kNewFiles[0], std::string("PK\x03\x04", 4) + "damaged");
  WriteWhole(area / kNewFiles[1], "a new file");
}

// A board directory of this process, on a memory file system where there
// is one, so that storing costs no disk flushes.
const fs::path& BoardRoot() {
  static const fs::path root = [] {
    std::error_code error;
    const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm")
                                                              : fs::temp_directory_path();
    std::string pattern = (base / "corvenda-whole-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return root;
}

// Runs the program over the board in the current directory with `tail`:
// its status, and what its report and its diagnostics said.
struct RunOutcome {
  int status = -1;
  std::string out, report, errors;
};

RunOutcome RunOnBoard(std::string_view tail) {
  RunOutcome outcome;
  MemorySink sink;
  MemoryOutputStream errors;
  MemoryOutputStream report;
  {
    MemoryBreakControl breaks;
    PcScreen screen(sink, breaks);
    auto files = MakeHostFileSystem();
    NoKeyboard keyboard;
    MemoryStopRequest stop;
    MemorySink error_sink;
    PcScreen error_screen(error_sink, breaks);
    Host host{*files, screen, keyboard, stop, report, errors, error_screen};
    outcome.status = RunProgram(tail, host);
  }
  outcome.out = sink.bytes();
  outcome.report = report.bytes();
  outcome.errors = errors.bytes();
  return outcome;
}

// What the lines of `said` that begin with `prefix` say before `middle`,
// where that ends the line or goes on to what follows.
std::vector<std::string> NamesSaid(std::string_view said, std::string_view prefix, std::string_view middle) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at < said.size()) {
    const std::size_t end = std::min(said.find('\n', at), said.size());
    const std::string_view line = said.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with(prefix)) continue;
    const std::string_view rest = line.substr(prefix.size());
    const std::size_t found = rest.find(middle);
    if (found != std::string_view::npos) names.emplace_back(rest.substr(0, found));
  }
  return names;
}

// The names of the entries of a listing that name files, as the layout
// reader finds them.
std::vector<std::string> FileEntryNames(const std::string& listing) {
  const ReferenceLines read = ReadReferenceLines(listing);
  const std::vector<std::string_view> lines(read.lines.begin(), read.lines.end());
  std::vector<std::string> names;
  for (const FileEntry& entry : FileEntriesOf(lines, ReadLayout(lines))) names.emplace_back(entry.name);
  return names;
}

// Whether two listings read as the same layout: one that a run's edits
// take down to fewer than five entries with its fields reads as another,
// where a title before the first of them may be an entry.
bool SameLayout(const std::string& a, const std::string& b) {
  const ReferenceLines read_a = ReadReferenceLines(a), read_b = ReadReferenceLines(b);
  const Layout layout_a = ReadLayout(std::vector<std::string_view>(read_a.lines.begin(), read_a.lines.end()));
  const Layout layout_b = ReadLayout(std::vector<std::string_view>(read_b.lines.begin(), read_b.lines.end()));
  return layout_a.fields == layout_b.fields && layout_a.continuation.style == layout_b.continuation.style;
}

// Aborts unless each listing that a completed run of `options` stored
// matches its directory as --files reads it afterwards, over a control
// file that names each area once: every file listed but those the run
// said it could not add, and with --drop-missing no entry without its file.
void ExpectListingsMatchTheirFiles(const fs::path& root, const std::vector<std::string>& before,
                                   const Options& options, std::string_view said) {
  std::string control;
  for (std::size_t area = 0; area < before.size(); ++area) control += std::string(kAreas[area]) + "\r\n";
  WriteWhole(root / "FLSEARCH.CTL", control);
  // A listing that cannot be read (an empty one) is a problem there too.
  const RunOutcome files = RunOnBoard("--files");
  for (std::size_t area = 0; area < before.size(); ++area) {
    const std::string after = ReadWhole(root / kAreas[area] / "FILES.BBS");
    if (after == before[area] || !SameLayout(before[area], after)) continue;
    const std::string listing = std::string(kAreas[area]) + "\\FILES.BBS";
    const std::vector<std::string> refused = NamesSaid(said, "corvenda: " + listing + ": ", ": not added, ");
    if (options.add_files) {
      for (const std::string& name : NamesSaid(files.report, listing + ": ", " not listed")) {
        // The listing's count ("2 files not listed") has a space; no file
        // of the area does.
        if (name.find(' ') != std::string::npos) continue;
        if (std::find(refused.begin(), refused.end(), name) == refused.end()) std::abort();
      }
    }
    // The mode's own work may make a line an entry (the rule takes the
    // spaces off a line it re-wraps): only the entries read before are
    // held to their files.
    if (options.drop_missing) {
      const std::vector<std::string> entries = FileEntryNames(before[area]);
      for (const std::string& at : NamesSaid(files.report, listing + " line ", " not in the directory")) {
        const std::string name = at.substr(std::min(at.find(": ") + 2, at.size()));
        if (std::find(entries.begin(), entries.end(), name) != entries.end()) std::abort();
      }
    }
  }
}

void RemoveBoard() {
  std::error_code ignored;
  fs::remove_all(BoardRoot(), ignored);
}

}  // namespace
}  // namespace corvenda

// Crash reports go where the fuzzer was started, not onto the board, which
// is emptied for every input and removed at exit (a crash leaves it, with
// the input's board in it).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace corvenda;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string variable = std::string("CORVENDA_DRIVE_") + letter;
    unsetenv(variable.c_str());
  }
  bool prefix_given = false;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0) prefix_given = true;
  }
  if (!prefix_given) {
    static std::string prefix = "-artifact_prefix=" + fs::current_path().string() + "/";
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(prefix.data());
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
  }
  BoardRoot();
  std::atexit(RemoveBoard);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvenda;
  const std::vector<std::string_view> parts =
      Parts(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parts.size() > 2 + std::size(kAreas)) return -1;
  if (parts.size() >= 2 && !StaysOnTheBoard(parts[1])) return -1;

  const fs::path& root = BoardRoot();
  for (const auto& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
  if (parts.size() >= 2) WriteWhole(root / "FLSEARCH.CTL", parts[1]);
  const Options options = ReadOptions(parts[0]);
  const bool area_files = !options.refused() && (options.files || options.edits_entries());
  std::vector<std::string> listings;
  for (std::size_t area = 0; area + 2 < parts.size(); ++area) {
    fs::create_directory(root / kAreas[area]);
    listings.emplace_back(parts[area + 2]);
    WriteWhole(root / kAreas[area] / "FILES.BBS", listings.back());
    if (area_files) PutAreaFiles(root / kAreas[area], listings.back(), options.to);
  }

  const fs::path started_in = fs::current_path();
  fs::current_path(root);
  // Standard error takes what the report of --check and --diff on a file
  // does not, and the refusal of an option.
  const RunOutcome run = RunOnBoard(parts[0]);
  const int status = run.status;
  fs::current_path(started_in);

  // The screen says how the run ended: " Done", the usage screen after a
  // report or asked for, or the version line.
  const std::string& out = run.out;
  const std::string_view usage_end = "CorVenda is written and kept by the CorVenda developers.\r\n";
  const bool done = out.ends_with("\x1b[31m Done\x1b[0m\r\n");
  const bool usage = out.ends_with(usage_end);
  const bool version = out.ends_with(" Release 1.00 of 22 December 2026\r\n");
  const bool help = out.ends_with("listing matches its files, 1 one does not, 2 a problem or an option refused.\r\n");
  const bool diagnosed = run.errors.starts_with("corvenda: ") && run.errors.ends_with("\n");
  // --check and --diff end with their summary, or nothing on a board where
  // nothing would change; they say 1 when something would, 2 after a report.
  // The number is read before the usage screen, the options or the version
  // line is shown: a tail whose number cannot be held is a problem, which
  // is reported as --quiet says even where help was asked for.
  std::optional<Real> number;
  try {
    if (!options.refused()) number = ReadSecondLineIndent(NormalizeCommandTail(options.rest));
  } catch (const Failure&) {
  }
  const bool number_failed = !options.refused() && !number;
  if (options.refused()) {
    // One line, in the words of the refusal: the unknown word, or what is
    // wrong with an option the program knows; red where colour is asked for.
    const std::string said = "corvenda: " + options.refusal_words();
    const std::string line = options.colour == ColourChoice::kAlways
                                 ? "\x1b[31m" + said + "\x1b[0m\n"
                                 : said + "\n";
    if (status != 2 || run.errors != line) std::abort();
  } else if (!options.stores()) {
    if (status == 2 ? !diagnosed : status > 1 || !run.errors.empty()) std::abort();
  } else if ((options.keep_layout || options.rewrites()) && status == 1 && done && diagnosed) {
    // A listing without room for its text within the width, or with an
    // entry the form cannot hold whole, is kept and named; the run goes on
    // to its end.
  } else if (options.quiet && number_failed) {
    if (status != 1 || !diagnosed || !out.empty()) std::abort();
  } else if (options.quiet && !options.help && !options.version && !usage) {
    // --quiet shows nothing, and a problem goes to standard error.
    if (status == 0 ? !out.empty() : status != 1 || !diagnosed) std::abort();
  } else if (status == 0 ? !(done || usage || version || help) : status != 1 || !usage) {
    std::abort();
  }

  // A tail that gives no indent fails before any area, and so does a
  // refused option; --check and --diff store nothing.
  const std::optional<Real> indent = options.stores() ? number : std::nullopt;
  // A run that stores went through every area.
  const bool completed =
      options.stores() && status == 0 && (done || (options.quiet && out.empty()));
  // The control file's lines as the line format reads them: a file
  // without a CR has LF lines.
  const std::size_t control_lines =
      parts.size() >= 2 ? ReadReferenceLines(parts[1]).lines.size() : 0;
  // A listing stays as it was only where the run ended early or the re-wrap
  // leaves it so: a completed run makes a pass for each line that names it
  // plainly, and maybe more for lines that name it otherwise.
  // Entries added and taken out are held to the directory instead.
  if (options.stores() && options.edits_entries()) {
    if (completed) {
      fs::current_path(root);
      ExpectListingsMatchTheirFiles(root, listings, options, run.errors);
      fs::current_path(started_in);
    }
    return 0;
  }
  for (std::size_t area = 0; area < listings.size(); ++area) {
    // A listing the rule is not for is re-flowed by --keep-layout, which
    // the passes of the rule do not model, and left byte for byte by the
    // rule; only the rule's own are held to its passes.
    if (!options.rewrites() && !IsTheRules(listings[area], options)) {
      if (!options.keep_layout && ReadWhole(root / kAreas[area] / "FILES.BBS") != listings[area]) {
        std::abort();
      }
      continue;
    }
    // A board's form is a re-writing of its own, and --to leaves the
    // listing alone. What a form stored, the listing or the file beside
    // it, or the listing a completed run found already in the form, reads
    // back whole.
    if (options.rewrites()) {
      const fs::path area_path = root / kAreas[area];
      const std::string now = ReadWhole(area_path / "FILES.BBS");
      std::optional<std::string> stored;
      if (!options.to.empty()) {
        if (now != listings[area]) std::abort();
        stored = WrittenBeside(area_path, options.to);
      } else if (now != listings[area] ||
                 (completed && PlainMentions(parts[1], kAreas[area][0]) > 0)) {
        stored = now;
      }
      if (stored) ExpectEveryEntryRead(listings[area], *stored, options);
      continue;
    }
    const std::string now = ReadWhole(root / kAreas[area] / "FILES.BBS");
    const std::size_t at_least = done ? PlainMentions(parts[1], kAreas[area][0]) : 0;
    std::string passed = listings[area];
    std::size_t passes = 0;
    while (now != passed && indent && passes < control_lines) {
      const std::optional<std::string> next = Pass(passed, *indent, options);
      if (!next || *next == passed) break;
      passed = *next;
      ++passes;
    }
    if (now != passed) std::abort();
    if (passes < at_least) {
      // Fewer passes than that only where one more would change nothing.
      const std::optional<std::string> next =
          indent ? Pass(passed, *indent, options) : std::nullopt;
      if (!next || *next != passed) std::abort();
    }
  }
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().filename().string().find(".corvenda-") != std::string::npos) std::abort();
  }
  return 0;
}
