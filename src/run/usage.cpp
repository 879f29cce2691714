#include <string>

#include "run/run.h"

namespace corvenda {
namespace {

Text Line(const char* bytes) { return Text(bytes) + texts::kCrLf; }

Text Notice() { return Text(" Release 1.00 of 22 December 2026"); }

}  // namespace

void Run::ShowUsage() {
  const Text lines[] = {
      texts::kEsc + Text("[37;40m") + texts::kCrLf,
      Text("CorVenda "),
      texts::kEsc + Text("[31mv1.00\xE1"),
      texts::kEsc + Text("[37m") + Notice() + texts::kCrLf,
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
  for (const Text& line : lines) console_.ShowText(line);
}

void Run::ShowVersion() {
  console_.ShowText(Text("CorVenda v1.00\xE1") + Notice() + texts::kCrLf);
}

}  // namespace corvenda
