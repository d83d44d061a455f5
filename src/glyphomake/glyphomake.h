// glyphomake, the batch puzzle builder: its options, the quotations read from plain text files
// or fortune files as a stream, the checks with every reason for a refusal, the folding of
// typographic characters, the difficulty rating, and the writing of the quotation source file
// and the puzzle file with the editor's code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "puzzle/puzzle_record.h"
#include "solver/solver.h"

// Exit statuses besides 0 (success) and the run-time error numbers of a failed file operation
// (2 to 160, see platform/run_error.h), which none of these equals.
constexpr int kExitRefused = 1;     // some quotation was refused, or there was none to write
constexpr int kExitUsage = 64;      // a bad command line
constexpr int kExitNotText = 65;    // the input is not text (binary, NUL bytes)
constexpr int kExitNoInput = 66;    // the input cannot be opened or read, or is no file
constexpr int kExitCantWrite = 73;  // the files exist already, or their folder cannot be entered

// At most this many Glyphograms go into one pair of files; further accepted quotations are
// counted and left out (--max and --shuffle choose others), so memory stays bounded.
constexpr size_t kMaxWrittenGlyphograms = 10000;

enum class SortOrder : uint8_t { None, Easy, Hard };

struct MakeOptions {
  std::string author;               // the author's name the files carry
  std::vector<std::string> inputs;  // the quotation text file ("-" is standard input), or
                                    // with --fortune one or more fortune files
  std::string output;               // -o: where and under which base name to write
  std::optional<uint32_t> seed;     // --seed: reproducible substitutions and shuffle
  bool force = false;               // replace existing files
  bool strict = false;              // write nothing when any quotation is refused
  bool checkOnly = false;           // check the quotations, write nothing
  bool quiet = false;               // no summary line, no folding warnings
  bool verbose = false;             // -v: list the skipped fortune entries
  bool fold = false;                // --fold: typographic characters to what the editor takes
  bool fortune = false;             // --fortune: the inputs are fortune files
  std::optional<std::string> description;  // --description: for entries without attribution
  std::optional<size_t> max;               // --max N
  bool shuffle = false;                    // --shuffle
  bool rate = false;                       // --rate: print each difficulty
  SortOrder sort = SortOrder::None;        // --sort easy|hard
  bool verify = false;                     // --verify: report each quotation's readings
  std::optional<size_t> give;              // --give N: N given letters in the saved position
  bool giveAuto = false;                   // --give auto: the fewest that leave one reading
  SolverLimits limits;                     // --words, --nodes, --time-limit
};

// The solver runs (on every accepted quotation) for --verify, --give, --rate and --sort.
inline bool UsesSolver(const MakeOptions& o) {
  return o.verify || o.give || o.giveAuto || o.rate || o.sort != SortOrder::None;
}

// Reads argv into `options`. Prints --help and --version itself (Exit0), and a usage error with
// a hint at --help to stderr (Usage).
ArgsResult ParseMakeArguments(int argc, char** argv, MakeOptions& options);

// --- Reading lines as a stream.

// Lines longer than this cannot hold a quotation: only this much of them is kept.
constexpr size_t kLineKeepMax = 1024;

// A reader of text lines from a file descriptor, a buffer at a time: memory stays the same
// whatever the input, a line longer than kLineKeepMax is cut (its whole length counted), and a
// NUL byte, or control characters making more than one byte in 16 (after the first 256), mark
// the input as not text.
struct LineReader {
  int fd = -1;
  std::array<char, 65536> buffer;
  size_t begin = 0;  // the unread part of the buffer
  size_t end = 0;
  bool atEnd = false;      // the descriptor gave its end
  int lineNumber = 0;      // of the line read last
  uint64_t offset = 0;     // bytes consumed so far
  int error = 0;           // errno of a failed read
  uint64_t controls = 0;   // control characters met so far
  uint64_t badByteAt = 0;  // where the input was found not to be text (with notText)
  bool notText = false;
};

enum class LineResult : uint8_t { Line, End, NotText, Failed };

// The next line without its line end, and its whole length in bytes; a byte order mark at the
// start of the input is dropped.
LineResult ReadTextLine(LineReader& reader, std::string& line, size_t& length);

// --- Quotation blocks and their checks.

// One line of a quotation block as it stood in the input.
struct BlockLine {
  int number = 0;
  std::string text;   // at most kLineKeepMax bytes
  size_t length = 0;  // the whole line's length in bytes
  size_t skip = 0;    // the bytes that open it and are not its content (dashes, indent)
};

// A quotation block: the quotation's lines and its description line, or a fortune entry with
// its attribution (or none, and the default description).
struct QuotationBlock {
  int firstLine = 0;
  std::vector<BlockLine> quotation;  // at most kBlockLinesMax kept
  int quotationLines = 0;            // every line, kept or not
  size_t quotationLength = 0;        // every byte of the quotation lines
  bool hasDescription = false;
  BlockLine description;            // the text after the dashes
  std::string fallbackDescription;  // fortune entries without an attribution take this
};
constexpr size_t kBlockLinesMax = 64;

struct DifficultyFigures {
  int symbols = 0;           // distinct symbols (the key list)
  int once = 0;              // symbols that stand only once
  int shortWords = 0;        // words of one to three symbols
  int patternWords = 0;      // words in which a symbol repeats
  double distance = 0;       // of the letter frequencies from English, 0 to 1
  bool solved = false;       // the solver's figures below are set
  uint64_t nodes = 0;        // the solver's effort: candidate words tried
  size_t readings = 0;       // dictionary readings found (with its givens)
  bool undecidable = false;  // a bound was hit with fewer than two readings, or words outside
  double raw = 0;            // the sum before rounding
  int score = 1;             // 1 (easy) to 10 (hard)
};

// What the solver found: one reading, several, or no answer (words outside the dictionary, a
// bound hit).
enum class VerdictKind : uint8_t { Unique, Several, Undecidable };

// A quotation taken as the editor takes it: the typed rows laid out, the description.
struct AcceptedQuotation {
  int line = 0;         // the line of the text where it starts
  size_t input = 0;     // which input file
  SourceRecord record;  // quoteRow1, quoteRow2, lines, rows, columns and description set
  double difficulty = 0;
  int score = 0;
  std::string givens;         // the plain characters given in the puzzle's saved position (--give)
  DifficultyFigures figures;  // its difficulty's figures
  VerdictKind kind = VerdictKind::Undecidable;  // the solver's verdict (with the givens)
  std::string verdict;                          // the solver's verdict, as --verify prints it
};

// What became of a block: accepted, or refused with every reason; the foldings made.
struct BlockVerdict {
  bool accepted = false;
  std::vector<std::string> reasons;   // "LINE:COLUMN: ..." or "LINE: ...", in order
  std::vector<std::string> hints;     // what to change, one per kind of fault
  std::vector<std::string> foldings;  // "LINE:COLUMN: ... folded to ..."
};

// Checks a block with the editor's rules (and folds it first with `fold`). An accepted
// quotation's typed rows, layout and description go into `record`, whose other fields are not
// touched (so that one record serves every block without being cleared).
BlockVerdict CheckBlock(const QuotationBlock& block, bool fold, bool fortune, SourceRecord& record);

// Reads the blocks of a quotation text file: quotation lines, then a line that starts with a
// dash and holds the description; blank lines between blocks, # comments, a backslash at the
// start of a line to begin a quotation line with a dash or #.
struct BlockReader {
  LineReader lines;
  bool fortune = false;  // entries between % lines, an optional "-- Name" attribution last
  std::string fallbackDescription;
  bool pendingEnd = false;
};
enum class BlockResult : uint8_t { Block, End, NotText, Failed };
BlockResult ReadBlock(BlockReader& reader, QuotationBlock& block);

// The two rows a person would type for the quotation `text` (words separated by single spaces):
// as much as fits in the first row of 50, broken at a space, and the rest in the second. False
// when it does not fit in two rows.
bool SplitIntoRows(const std::string& text, std::string& row1, std::string& row2);

// The problem with an author's name for the files' header, or empty when the editor would take it.
std::string AuthorNameProblem(const std::string& name);

// The problem with a description given on the command line, or empty.
std::string DescriptionProblem(const std::string& text);

// A name for a character in messages: the character itself and its code, "\"’\" (U+2019)", or
// "byte 0xE9" for a byte that is no UTF-8. `at` moves past it.
std::string NameOfCharacter(const std::string& text, size_t& at);

// --- Folding.

// The next character of `text` at `at` (moved past it): its code point, or -1 for a byte that
// is not part of valid UTF-8.
int32_t NextCodePoint(const std::string& text, size_t& at);

// What --fold puts in place of code point `cp` in a quotation (`quotation`) or a description:
// the replacement text (empty to drop it, kFoldToSpace where dropping would join two words), or
// nullptr when the character is kept as it is.
extern const char kFoldToSpace[];
const char* FoldedText(int32_t cp, bool quotation);

// --- Readings.

// What the solver made of a quotation with its given letters.
struct Verdict {
  VerdictKind kind = VerdictKind::Undecidable;
  size_t readings = 0;               // dictionary readings found
  bool orMore = false;               // the readings bound was hit: that many or more
  std::string rival;                 // the best reading other than the quotation's own
  std::string differs;               // the quotation's letters on whose symbols they differ
  std::vector<std::string> outside;  // words not in the dictionary (with no letter given)
  int ownRank = 0;                   // where the quotation's own reading ranks (1 the best),
                                     // 0 when the readings found do not hold it
  SolveResult solved;                // the search itself (empty when words were outside)
};

// The words of a laid-out quotation (its display lines, not enciphered).
std::vector<std::string> QuotationWords(const SourceRecord& record);

// The verdict on the quotation `words` with the characters `givens` given.
Verdict VerifyQuotation(const std::vector<std::string>& words, const std::string& givens,
                        const SolverLimits& limits);

// The letters to give: `count` of them by the rule (the symbols that split the rival readings
// most, then the most frequent), or with `automatic` the fewest found that leave one reading.
// `verdict` is the verdict with those givens.
std::string ChooseGivens(const std::vector<std::string>& words, size_t count, bool automatic,
                         const SolverLimits& limits, Verdict& verdict);

// One line of --verify: "unique", "N readings: ..." or "not decidable: ...".
std::string DescribeVerdict(const Verdict& verdict, const SolverLimits& limits);

// Sets the given letters (plain characters of `givens`) of an enciphered Glyphogram as a
// player's entered letters: in the key entries and in the board cells that show them.
void ApplyGivens(const std::string& givens, PuzzleRecord& record);

// --- Difficulty.

// The difficulty of a laid-out quotation, enciphered or not: from its display lines and, when
// it has a key list, the letters behind the symbols; with `verdict`, the solver's effort and
// the number of readings too.
DifficultyFigures RateGlyphogram(const SourceRecord& record, const Verdict* verdict = nullptr,
                                 const SolverLimits* limits = nullptr);

// --- Writing.

// Writes base + ".gsr" and base + ".glp" in the current directory from the quotations, as the
// editor writes them: the header with the author, then each quotation enciphered in turn.
// The puzzle file holds each quotation's givens as its saved position.
void WriteGlyphogramFiles(const std::string& base, const std::string& author,
                          std::vector<AcceptedQuotation>& quotations);

// Registers removal of the temporary files of a write that a run-time error ends.
void RemoveTemporaryFilesAtExit();
