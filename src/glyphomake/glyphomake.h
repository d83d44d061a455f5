// glyphomake, the batch puzzle builder: its options, the quotations read from a plain text
// file, and the writing of the quotation source file and the puzzle file with the editor's code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/puzzle_record.h"

// Exit statuses besides 0 (success) and the run-time error numbers of a failed file operation.
constexpr int kExitRefused = 1;  // some quotation was refused, or there was none to write
constexpr int kExitUsage = 2;    // a bad command line, an unreadable input, an existing file

struct MakeOptions {
  std::string author;            // the author's name the files carry
  std::string input;             // the quotation text file; "-" is standard input
  std::string output;            // -o: where and under which base name to write
  std::optional<uint32_t> seed;  // --seed: reproducible substitutions
  bool force = false;            // replace existing files
  bool strict = false;           // write nothing when any quotation is refused
  bool checkOnly = false;        // check the quotations, write nothing
  bool quiet = false;            // no summary line
};

// The outcome of reading the command line.
enum class ArgsResult : uint8_t { Run, Exit0, Usage };

// Reads argv into `options`. Prints --help and --version itself (Exit0), and a usage error with
// a hint at --help to stderr (Usage).
ArgsResult ParseMakeArguments(int argc, char** argv, MakeOptions& options);

// One refusal: where in the text, and why.
struct Refusal {
  int line;
  std::string reason;
};

// A quotation taken as the editor takes it: the typed rows laid out, the description.
struct AcceptedQuotation {
  int line;             // the line of the text where it starts
  SourceRecord record;  // quoteRow1, quoteRow2, lines, rows, columns and description set
};

struct QuotationText {
  std::vector<AcceptedQuotation> accepted;
  std::vector<Refusal> refused;  // in the order of the text
};

// Splits the text into quotation blocks and checks each one with the editor's rules.
QuotationText ReadQuotationText(const std::string& text);

// The two rows a person would type for the quotation `text` (words separated by single spaces):
// as much as fits in the first row of 50, broken at a space, and the rest in the second. False
// when it does not fit in two rows.
bool SplitIntoRows(const std::string& text, std::string& row1, std::string& row2);

// The problem with an author's name for the files' header, or empty when the editor would take it.
std::string AuthorNameProblem(const std::string& name);

// Writes base + ".gsr" and base + ".glp" in the current directory from the quotations, as the
// editor writes them: the header with the author, then each quotation enciphered in turn.
void WriteGlyphogramFiles(const std::string& base, const std::string& author,
                          std::vector<AcceptedQuotation>& quotations);
