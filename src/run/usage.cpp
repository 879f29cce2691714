/*
 * Makes the console screens that tell a user how to run the program, and shows them through the
 * Console the caller passes. Each screen is put together anew from Text pieces at every call and
 * sent piece by piece in order, so nothing is kept between calls. Line ends and colour sequences
 * are ordinary pieces of the text: a colour holds for what is shown after it until another
 * sequence changes it. The release is asked for when a screen is built, so no number is written
 * out here.
 */
#include "run/usage.h"

#include "base/text.h"
#include "run/texts.h"
#include "run/version.h"

namespace corvenda {
namespace {

// Gives one whole screen line. A piece that shares its line with the next one, such as the
// heading's, must be built without this.
Text Line(const char* bytes) { return Text(bytes) + texts::kCrLf; }

}  // namespace

void ShowUsage(Console& console) {
  // These are pieces, not lines. The first sets light grey on black and ends its line; the next
  // three together make the heading, with only the version mark in red (31) before the text
  // returns to light grey (37). A bare kCrLf after a finished line gives an empty one.
  const Text lines[] = {
      texts::kEsc + Text("[37;40m") + texts::kCrLf,
      Text("CorVenda "),
      texts::kEsc + Text("[31m") + VersionMark(),
      texts::kEsc + Text("[37m") + ReleaseNotice() + texts::kCrLf,
      texts::kCrLf,
      Line("     CorVenda is a QuickBBS utility that will search your files listings and"),
      Line("put on a file description on a second line if the definition is too long."),
      texts::kCrLf,
      Line("CorVenda is run with one optional parameter:"),
      texts::kCrLf,
      Line("Corvenda <number of spaces to add on the second line description>"),
      texts::kCrLf,
      Line("     This parameter is important when you use programs such as TallyMark and"),
      Line("want the second line of the file description to me moved over x spaces, in"),
      Line("TallyMark's case the parameter is 5. I would appreciate any ideas or thoughts"),
      Line("on this utility via netmail."),
      texts::kCrLf,
      Line("CorVenda is written and kept by the CorVenda developers."),
  };
  for (const Text& line : lines) console.ShowText(line);
}

// Starts with an empty line to stand apart from the usage screen above it. It sets no colour of
// its own, so after ShowUsage it appears in the light grey left in force there.
void ShowOptions(Console& console) {
  // Plain text, tied to no code: an option, default or exit status that changes elsewhere must be
  // changed here by hand, such as the 79 of --width, which is also the default in Rewriting.
  // Descriptions start after 14 columns; a name that leaves no room, such as --drop-missing, has
  // its description begin on the next row. Rows stay under 80 columns, so that an 80-column screen
  // does not break them.
  const Text lines[] = {
      texts::kCrLf,
      Line("Options, before or after the number:"),
      Line("  --check     tell which listings a run would change, and how many lines;"),
      Line("              store nothing"),
      Line("  --diff      show how a run would change each listing, as a unified diff;"),
      Line("              store nothing"),
      Line("  --all-rows  carry the re-wrap through every row of a long description"),
      Line("  --lines[=C] store each further row as a continuation line of its own:"),
      Line("              spaces, or spaces, C and a space, then the row; such lines"),
      Line("              are joined first"),
      Line("  --join[=C]  join continuation lines (spaces in the first 13 columns, or"),
      Line("              spaces, C, spaces) to the line above before the re-wrap"),
      Line("  --max-lines=N  the most lines a listing may hold (0 for no limit); without"),
      Line("              it 1000 where the default rule re-wraps, none for the other"),
      Line("              modes"),
      Line("  --layout    report the layout each listing is in; store nothing"),
      Line("  --files     report each listing against its area's files: the files no"),
      Line("              entry names, the entries whose file is not there; store nothing"),
      Line("  --add-files add an entry in the listing's own layout for each file no entry"),
      Line("              names, described from its archive's FILE_ID.DIZ, then go on"),
      Line("  --drop-missing"),
      Line("              take out the entries whose file is not there, then go on"),
      Line("  --keep-layout"),
      Line("              re-wrap a listing of another board's layout in that layout;"),
      Line("              a QuickBBS listing is re-wrapped as without it"),
      Line("  --quickbbs  take every listing for QuickBBS and re-wrap it by the rule;"),
      Line("              without it a listing of another layout is left as it is"),
      Line("  --width=N   the last column a row of --keep-layout or a form may reach"),
      Line("              (40 to 255; 79)"),
      Line("  --unwrap    store every entry as one line, its rows joined"),
      Line("  --for=NAME  store each listing as that board's import reads it whole:"),
      Line("              synchronet, mystic, enigma or maximus"),
      Line("  --to=FILE   with --for or --unwrap: store the result beside the listing"),
      Line("              as FILE, and leave the listing as it is"),
      Line("  --quiet     show nothing when all goes well (also -q); a problem is still"),
      Line("              reported, on standard error when output is a file or a pipe"),
      Line("  --color=WHEN"),
      Line("              colour the report of --check and --diff: auto (on a terminal,"),
      Line("              the default; never when NO_COLOR is set), always, never"),
      Line("  --help      this screen (also -h, -? and /?); ? shows the screen above only"),
      Line("  --version   the version line"),
      texts::kCrLf,
      Line("A negative number, -5 among them, is taken as 0."),
      texts::kCrLf,
      Line("Exit status: 0 done, 1 a problem was reported or a listing left as it is,"),
      Line("2 an option was refused. With --check or --diff: 0 nothing would change, 1"),
      Line("some listing would, 2 a problem was reported or an option refused. With"),
      Line("--layout: 0 done, 2 a problem or an option refused. With --files: 0 every"),
      Line("listing matches its files, 1 one does not, 2 a problem or an option refused."),
  };
  // The array takes its length from its entries, so rows can be added or removed with no count to
  // keep in step.
  for (const Text& line : lines) console.ShowText(line);
}

// The caller supplies the full wording without a line end; the red and the CR LF are added here.
void RefuseOption(Console& console, std::string_view words) {
  // Line takes a NUL-terminated string, which a string_view need not be, so the line end is joined
  // on directly.
  console.ShowText(texts::kEsc + Text("[31m") + Text(words) + texts::kCrLf);
}

void ShowVersion(Console& console) {
  // The blank before the mark comes from here, the one before "Release" from ReleaseNotice itself.
  // For 1.00 the line reads "CorVenda v1.00", the beta sign, then " Release 1.00 of" and the date.
  console.ShowText(Text("CorVenda ") + VersionMark() + ReleaseNotice() + texts::kCrLf);
}

}  // namespace corvenda
