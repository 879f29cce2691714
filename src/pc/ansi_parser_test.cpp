/*
 * Checks the parser and the rendition without a screen. Parse runs bytes through an AnsiParser
 * into a Recorder, whose text is compared with the expected events; the rendition test lets a
 * small handler pass its sequences on to Select.
 */
#include "pc/ansi_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace corvenda {
namespace {

// Writes down what the parser hands on: shown bytes as they are, sequences
// as "<final:parameters>", a private one with a leading "?".
class Recorder final : public AnsiParser::Handler {
 public:
  void Show(std::uint8_t byte) override { events += static_cast<char>(byte); }
  void Execute(const AnsiSequence& sequence) override {
    events += '<';
    if (sequence.private_sequence) events += '?';
    events += static_cast<char>(sequence.final_byte);
    events += ':';
    for (int i = 0; i < sequence.count; ++i) {
      if (i > 0) events += ',';
      events += std::to_string(sequence.parameters[static_cast<std::size_t>(i)]);
    }
    events += '>';
  }
  std::string events;
};

// Makes a new parser for each call, so nothing carries over between cases. A sequence that never
// reaches its final byte leaves no mark in the result.
std::string Parse(std::string_view bytes) {
  Recorder recorder;
  AnsiParser parser(recorder);
  for (const char byte : bytes) parser.Put(static_cast<std::uint8_t>(byte));
  return recorder.events;
}

TEST(AnsiParserTest, SplitsTextFromSequences) {
  struct Case {
    const char* what;
    std::string_view bytes;
    const char* events;
  };
  // In the quoted case the semicolon before the quote has opened a second, empty parameter, so p
  // gets 0,0; the semicolon and the m inside the quotes do not count.
  const Case cases[] = {
      {"plain text and line ends", "ab\r\n\xE1", "ab\r\n\xE1"},
      {"a colour", "\x1b[32mCorVenda", "<m:32>CorVenda"},
      {"no parameters", "\x1b[m", "<m:>"},
      {"several parameters", "\x1b[37;40m", "<m:37,40>"},
      {"empty parameters count", "\x1b[;7H", "<H:0,7>"},
      {"a count", "....\x1b[4D", "....<D:4>"},
      {"parameters stop at 9999", "\x1b[123456C", "<C:9999>"},
      {"at most 16 parameters", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17m",
       "<m:1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,1617>"},
      {"a private sequence", "\x1b[?7h", "<?h:7>"},
      {"a quoted string is skipped", "\x1b[0;\"dir;m\"p!", "<p:0,0>!"},
      {"ESC without [ is dropped", "\x1bTrimming", "Trimming"},
      {"ESC ESC [ starts a sequence", "\x1b\x1b[1m", "<m:1>"},
      {"a control byte ends a sequence", "\x1b[3\r\nx", "\r\nx"},
      {"ESC inside a sequence starts a new one", "\x1b[3\x1b[5m", "<m:5>"},
      {"intermediate bytes are passed over", "\x1b[1 q", "<q:1>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.bytes), c.events) << c.what;
}

TEST(AnsiRenditionTest, GivesTheAttributeByte) {
  struct Case {
    std::string_view bytes;
    std::uint8_t attribute;
  };
  // The order of codes need not matter: 8;1 stays 0x00 though bright comes last. 44 alone keeps
  // foreground 7 and gives 0x17, and 31;99 stays red because 99 selects nothing.
  const Case cases[] = {
      {"", 0x07},
      {"\x1b[31m", 0x04},
      {"\x1b[34m", 0x01},
      {"\x1b[37;40m", 0x07},
      {"\x1b[1;32m", 0x0A},
      {"\x1b[44m", 0x17},
      {"\x1b[5m", 0x87},
      {"\x1b[7m", 0x70},
      {"\x1b[8;1m", 0x00},
      {"\x1b[31;1m\x1b[0m", 0x07},
      {"\x1b[31;1m\x1b[m", 0x07},
      {"\x1b[31;99m", 0x04},
  };
  for (const Case& c : cases) {
    // Made anew on each turn, so each case starts from the normal rendition.
    struct Select final : AnsiParser::Handler {
      void Show(std::uint8_t) override {}
      void Execute(const AnsiSequence& sequence) override { rendition.Select(sequence); }
      AnsiRendition rendition;
    } select;
    AnsiParser parser(select);
    for (const char byte : c.bytes) parser.Put(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(select.rendition.attribute(), c.attribute) << c.bytes.substr(1);
  }
}

}  // namespace
}  // namespace corvenda
