// glyphomake: reads a plain text file of quotations and writes the quotation source file and
// the puzzle file that the editor of glypho would have written for them. It never takes the
// terminal; its messages go to stderr in the usual "glyphomake: FILE:LINE: ..." form.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>

#include "editor/editor.h"
#include "glyphomake/glyphomake.h"
#include "platform/base/shown_name.h"
#include "platform/files/dir_search.h"
#include "platform/files/record_file.h"
#include "puzzle/puzzle_file.h"
#include "screen/edit_field.h"
#include "screen/file_name.h"
#include "screen/screen.h"

namespace {

// Names in the message are shown with their control characters escaped.
void Complain(const std::string& message) {
  std::fprintf(stderr, "glyphomake: %s\n", ShownName(message).c_str());
}

// Opens the input for reading as a stream; -1 after saying why it cannot be read, with the exit
// status in `status`. Folders and devices other than a terminal are refused: a device such as
// /dev/zero never ends.
int OpenInput(const std::string& path, const std::string& label, int& status) {
  int fd = 0;
  if (path != "-") {
    do {
      fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      Complain(label + ": " + std::strerror(errno));
      status = kExitNoInput;
      return -1;
    }
  }
  struct stat info {};
  const char* problem = nullptr;
  if (fstat(fd, &info) != 0) {
    problem = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    problem = "is a folder, not a file of quotations";
  } else if ((S_ISCHR(info.st_mode) && isatty(fd) == 0) || S_ISBLK(info.st_mode)) {
    problem = "is a device, not a file of quotations";
  }
  if (problem != nullptr) {
    Complain(label + ": " + problem);
    if (fd != 0) close(fd);
    status = kExitNoInput;
    return -1;
  }
  return fd;
}

// Where the files go: the folder part of -o (or none) and the base name, the text before the
// first full stop of the last part, as the editor takes a typed name.
void SplitOutput(const std::string& output, std::string& folder, std::string& base) {
  const size_t slash = output.rfind('/');
  folder = slash == std::string::npos ? std::string() : output.substr(0, slash + 1);
  base = StripExtension(slash == std::string::npos ? output : output.substr(slash + 1));
}

bool SameFile(const struct stat& a, const std::string& name) {
  struct stat b {};
  return stat(name.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The description of a fortune file's entries without an attribution: its base name, up to
// the first character a description does not take, its first letter a capital.
std::string FortuneDescriptionFor(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string text;
  for (char c : StripExtension(name)) {
    if (!FieldAccepts(static_cast<uint8_t>(c), FieldCharacters::Full)) break;
    text += c;
  }
  text = StripTrailing(text.substr(0, kDescriptionMax), ' ');
  if (IsAllBlank(text)) return "Fortune";
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

std::string Plural(size_t n, const std::string& word) {
  if (n == 1) return "1 " + word;
  return std::to_string(n) + " " +
         (word.ends_with("y") ? word.substr(0, word.size() - 1) + "ies" : word + "s");
}

// Everything read so far: the counts, and the quotations kept for writing.
struct Tally {
  size_t blocks = 0;
  size_t accepted = 0;
  size_t refused = 0;
  std::vector<AcceptedQuotation> kept;  // at most kMaxWrittenGlyphograms
  size_t chosen = 0;  // the ones a file would hold: min(accepted, kMaxWrittenGlyphograms)
};

// How many accepted quotations are kept in memory: none when nothing will be written or
// solved (--check without --rate, --verify, --give or --sort), the first --max when they are
// written as they came, else as many as a file holds (--shuffle and --sort choose among them).
size_t KeptMost(const MakeOptions& options) {
  if (options.checkOnly && !UsesSolver(options)) return 0;
  if (options.max && !options.shuffle && options.sort == SortOrder::None) {
    return std::min(*options.max, kMaxWrittenGlyphograms);
  }
  return kMaxWrittenGlyphograms;
}

// Keeps an accepted quotation: the first ones, or with --shuffle a uniform random choice of
// them (a reservoir), never more than kMaxWrittenGlyphograms, and only the `most` first of
// them without --shuffle.
void Keep(Tally& tally, const SourceRecord& record, int line, size_t input, bool shuffle,
          size_t most, std::mt19937& random) {
  const size_t seen = tally.accepted - 1;  // the ones before this
  tally.chosen = std::min(tally.accepted, kMaxWrittenGlyphograms);
  if (most == 0) return;
  size_t at = tally.kept.size();
  if (at >= kMaxWrittenGlyphograms) {
    if (!shuffle) return;
    at = std::uniform_int_distribution<size_t>(0, seen)(random);
    if (at >= kMaxWrittenGlyphograms) return;
  } else if (at >= most) {
    return;
  }
  AcceptedQuotation q;
  q.line = line;
  q.input = input;
  q.record = record;
  q.figures = RateGlyphogram(q.record);
  q.difficulty = q.figures.raw;
  q.score = q.figures.score;
  if (at == tally.kept.size()) {
    tally.kept.push_back(std::move(q));
  } else {
    tally.kept[at] = std::move(q);
  }
}

void ReportRefusal(const std::string& label, const QuotationBlock& block, const BlockVerdict& v,
                   bool fortune) {
  const std::string shown = ShownName(label);
  std::string text = "glyphomake: " + shown + ":" + std::to_string(block.firstLine) + ": " +
                     (fortune ? "entry skipped" : "quotation refused, skipped") + " (" +
                     Plural(v.reasons.size(), "reason") + "):\n";
  for (const std::string& reason : v.reasons) text += "  " + shown + ":" + reason + "\n";
  for (const std::string& hint : v.hints) text += "  hint: " + hint + "\n";
  std::fputs(text.c_str(), stderr);
}

void ReportFoldings(const std::string& label, const BlockVerdict& v) {
  for (const std::string& f : v.foldings) {
    std::fprintf(stderr, "glyphomake: %s:%s (warning: --fold)\n", ShownName(label).c_str(),
                 f.c_str());
  }
}

void PrintRating(const std::string& label, const AcceptedQuotation& q) {
  const DifficultyFigures& f = q.figures;
  std::string text;
  for (int i = 0; i < q.record.rows; ++i) text += (i > 0 ? " / " : "") + q.record.lines[i];
  std::string solver;
  if (f.solved) {
    solver = ", " + std::to_string(f.nodes) + " nodes, " +
             (f.undecidable ? std::string("not decidable") : Plural(f.readings, "reading"));
  }
  std::printf(
      "%s:%d: difficulty %d (%.2f): %d symbols, %d used once, %d short words, %d pattern "
      "words, distance %.2f%s: %s\n",
      label.c_str(), q.line, f.score, f.raw, f.symbols, f.once, f.shortWords, f.patternWords,
      f.distance, solver.c_str(), text.c_str());
}

// The solver on every kept quotation: its givens (--give), its verdict and its difficulty.
void SolveKept(const MakeOptions& options, Tally& tally) {
  for (AcceptedQuotation& q : tally.kept) {
    const std::vector<std::string> words = QuotationWords(q.record);
    Verdict v;
    if (options.give || options.giveAuto) {
      q.givens = ChooseGivens(words, options.give.value_or(0), options.giveAuto, options.limits, v);
    } else {
      v = VerifyQuotation(words, "", options.limits);
    }
    q.kind = v.kind;
    q.verdict = DescribeVerdict(v, options.limits);
    q.figures = RateGlyphogram(q.record, &v, &options.limits);
    q.difficulty = q.figures.raw;
    q.score = q.figures.score;
  }
}

// --verify: one line per quotation, then the count of each kind.
void PrintVerdicts(const std::vector<std::string>& labels, const Tally& tally) {
  size_t unique = 0, several = 0, undecidable = 0;
  for (const AcceptedQuotation& q : tally.kept) {
    std::string givens;
    for (const char c : q.givens) givens += std::string(givens.empty() ? "" : " ") + c;
    std::printf("%s:%d: %s%s\n", labels[q.input].c_str(), q.line, q.verdict.c_str(),
                givens.empty() ? "" : ("; given: " + givens).c_str());
    switch (q.kind) {
      case VerdictKind::Unique:
        ++unique;
        break;
      case VerdictKind::Several:
        ++several;
        break;
      case VerdictKind::Undecidable:
        ++undecidable;
        break;
    }
  }
  std::printf("verify: %zu unique, %zu with several readings, %zu not decidable\n", unique, several,
              undecidable);
}

// What the inputs gave: their names in messages, the counts and the quotations kept.
struct InputsRead {
  std::vector<std::string> labels;  // one per input, "<stdin>" for "-"
  Tally tally;
};

// Reads and checks the blocks of input `n`, reporting each refusal and folding: the exit status
// when the input cannot be read or is not text.
std::optional<int> ReadInput(const MakeOptions& options, size_t n, std::mt19937& random,
                             InputsRead& reading) {
  const std::string& input = options.inputs[n];
  const std::string label = input == "-" ? "<stdin>" : input;
  reading.labels.push_back(label);
  Tally& tally = reading.tally;
  int status = 0;
  const int fd = OpenInput(input, label, status);
  if (fd < 0) return status;

  BlockReader reader;
  reader.lines.fd = fd;
  reader.fortune = options.fortune;
  if (options.fortune) {
    reader.fallbackDescription =
        options.description ? *options.description : FortuneDescriptionFor(input);
  }
  QuotationBlock block;
  SourceRecord checked;  // the typed rows and layout of the block accepted last
  BlockResult result;
  while ((result = ReadBlock(reader, block)) == BlockResult::Block) {
    ++tally.blocks;
    BlockVerdict v = CheckBlock(block, options.fold, options.fortune, checked);
    const bool listed = !options.fortune || options.verbose || v.accepted;
    if (!options.quiet && listed) ReportFoldings(label, v);
    if (!v.accepted) {
      ++tally.refused;
      if (listed) ReportRefusal(label, block, v, options.fortune);
      continue;
    }
    ++tally.accepted;
    Keep(tally, checked, block.firstLine, n, options.shuffle, KeptMost(options), random);
  }
  if (fd != 0) close(fd);
  if (result == BlockResult::NotText) {
    char where[64];
    std::snprintf(where, sizeof where, "%llu",
                  static_cast<unsigned long long>(reader.lines.badByteAt));
    Complain(label + ": not a text file (a control byte at offset " + where + "); nothing written");
    return kExitNotText;
  }
  if (result == BlockResult::Failed) {
    Complain(label + ": " + std::strerror(reader.lines.error));
    return kExitNoInput;
  }
  return std::nullopt;
}

// Read and check: every input in turn. The exit status when the run ends here.
std::optional<int> ReadAndCheck(const MakeOptions& options, std::mt19937& random,
                                InputsRead& reading) {
  for (size_t n = 0; n < options.inputs.size(); ++n) {
    if (const std::optional<int> status = ReadInput(options, n, random, reading)) return status;
  }
  if (reading.tally.blocks == 0) {
    Complain(reading.labels[0] + ": no " + (options.fortune ? "entries" : "quotations") +
             " found (see glyphomake --help for the format)");
    return kExitRefused;
  }
  return std::nullopt;
}

// Choose and order: what is written, and in which order (--shuffle, --sort, --max).
void ChooseAndOrder(const MakeOptions& options, std::mt19937& random, Tally& tally) {
  std::vector<AcceptedQuotation>& chosen = tally.kept;
  if (tally.accepted > tally.chosen) {
    Complain("warning: " + std::to_string(tally.chosen) + " of the " +
             std::to_string(tally.accepted) + " accepted " +
             (options.fortune ? "entries" : "quotations") + " kept (" +
             (options.shuffle ? "chosen at random" : "the first") + "): a file holds at most " +
             std::to_string(kMaxWrittenGlyphograms));
  }
  auto byDifficulty = [&options](const AcceptedQuotation& a, const AcceptedQuotation& b) {
    return options.sort == SortOrder::Easy ? a.difficulty < b.difficulty
                                           : a.difficulty > b.difficulty;
  };
  if (options.shuffle) std::shuffle(chosen.begin(), chosen.end(), random);
  if (options.max && options.shuffle && chosen.size() > *options.max) chosen.resize(*options.max);
  if (options.sort != SortOrder::None) {
    std::stable_sort(chosen.begin(), chosen.end(), byDifficulty);
  }
  if (options.max && chosen.size() > *options.max) chosen.resize(*options.max);
}

// "12 quotations" or "1 entry": what was read.
std::string CountsRead(const MakeOptions& options, const Tally& tally) {
  return Plural(tally.blocks, options.fortune ? "entry" : "quotation");
}

const char* RefusedWord(const MakeOptions& options) {
  return options.fortune ? "skipped" : "refused";
}

// --strict --verify: true, having said so, when a kept quotation is not unique. A run with
// --check fails on it too, though it would write nothing anyway.
bool StrictVerifyFails(const MakeOptions& options, const Tally& tally) {
  if (!options.strict || !options.verify) return false;
  const size_t unfair = static_cast<size_t>(
      std::count_if(tally.kept.begin(), tally.kept.end(),
                    [](const AcceptedQuotation& q) { return q.kind != VerdictKind::Unique; }));
  if (unfair == 0) return false;
  Complain("--strict --verify: " + std::to_string(unfair) + " of " +
           Plural(tally.kept.size(), "Glyphogram") +
           " have more than one reading or are not decidable; nothing written");
  return true;
}

// Report: the ratings, the summary of --check, and what leaves nothing to write. The exit
// status when the run ends here.
std::optional<int> Report(const MakeOptions& options, const InputsRead& reading, int status) {
  const Tally& tally = reading.tally;
  if (options.rate) {
    for (const AcceptedQuotation& q : tally.kept) PrintRating(reading.labels[q.input], q);
  }
  if (options.verify) PrintVerdicts(reading.labels, tally);
  const std::string counts = CountsRead(options, tally);
  if (options.checkOnly) {
    if (!options.quiet) {
      const std::vector<std::string>& labels = reading.labels;
      const std::string where =
          labels.size() == 1 ? labels[0] : std::to_string(labels.size()) + " files";
      std::printf("%s: %zu of %s accepted, %zu %s\n", where.c_str(), tally.accepted, counts.c_str(),
                  tally.refused, RefusedWord(options));
    }
    return StrictVerifyFails(options, tally) ? kExitRefused : status;
  }
  if (tally.kept.empty()) {
    Complain("no " + std::string(options.fortune ? "entry" : "quotation") +
             " was accepted; nothing written");
    return kExitRefused;
  }
  if (options.strict && tally.refused > 0) {
    Complain("--strict: " + std::to_string(tally.refused) + " of " + counts + " " +
             RefusedWord(options) + "; nothing written");
    return kExitRefused;
  }
  if (StrictVerifyFails(options, tally)) return kExitRefused;
  return std::nullopt;
}

// Where the files go: the folder as the user named it (entered by ResolveNames), the base name
// and the two file names in it.
struct Target {
  std::string folder;
  std::string base;
  std::string sourceName;
  std::string puzzleName;
};

// The files that may not be replaced: an input itself, one that exists without --force. The
// exit status when the run ends here.
std::optional<int> CheckExisting(const MakeOptions& options, const Target& target) {
  for (const std::string& name : {target.sourceName, target.puzzleName}) {
    const std::string existing = FindExistingName(name);
    if (existing.empty()) continue;
    for (const std::string& input : options.inputs) {
      struct stat inputInfo {};
      if (input != "-" && stat(input.c_str(), &inputInfo) == 0 && SameFile(inputInfo, existing)) {
        Complain(target.folder + existing + " is an input file itself; choose another --output");
        return kExitCantWrite;
      }
    }
    if (!options.force) {
      Complain(target.folder + existing + " exists already; use --force to replace it");
      return kExitCantWrite;
    }
  }
  return std::nullopt;
}

// Resolve names: the files' folder (entered) and names, and whether both may be replaced. The
// exit status when the run ends here.
std::optional<int> ResolveNames(const MakeOptions& options, Target& target) {
  const std::string& named = options.output.empty() ? options.inputs[0] : options.output;
  SplitOutput(named, target.folder, target.base);
  if (options.output.empty()) target.folder.clear();  // beside the user, not beside the input
  if (target.base.empty()) {
    Complain("'" + named + "' gives no base name for the files; name them with --output NAME");
    return kExitUsage;
  }
  if (!target.folder.empty() && chdir(target.folder.c_str()) != 0) {
    Complain(target.folder + ": " + std::strerror(errno));
    return kExitCantWrite;
  }
  target.sourceName = SourceNameFor(target.base);
  target.puzzleName = PuzzleNameFor(target.base);
  if (const std::optional<int> status = CheckExisting(options, target)) return status;

  // Both files must be writable before either is written: a puzzle file's name taken by a
  // device, a FIFO, a folder, a link that leads nowhere or a write-protected file ends the run
  // with its run-time error before a new source file is written beside it.
  RequireReplaceable(target.sourceName);
  RequireReplaceable(target.puzzleName);
  // A target that an editor holds, or that another program keeps locked past the bounded wait,
  // is named, and neither file is written.
  for (const std::string& name : {target.sourceName, target.puzzleName}) {
    if (!FileFreeForReplacing(name)) {
      Complain(target.folder + FindExistingName(name) +
               " is in use by another program; nothing written");
      return kExitCantWrite;
    }
  }
  return std::nullopt;
}

// Write: both files, then the summary line.
void Write(const MakeOptions& options, const Target& target, Tally& tally) {
  if (options.seed) UseFixedEncipherSeed(*options.seed);
  const std::string author = StripTrailing(options.author, ' ');
  // Ctrl-C or a kill while the files are written takes effect once both are complete, so that
  // no temporary file is left behind (a run-time error removes its own).
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stops, signal);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &stops, &before);
  WriteGlyphogramFiles(target.base, author, tally.kept);
  sigprocmask(SIG_SETMASK, &before, nullptr);

  const size_t count = tally.kept.size();
  if (count > static_cast<size_t>(kMaxListedGlyphograms)) {
    Complain("warning: the player lists only the first 200 of the " + std::to_string(count) +
             " Glyphograms");
  }
  if (!options.quiet) {
    const char* folder = target.folder.c_str();
    std::printf("%s%s and %s%s: %s by %s (%s read, %zu %s)\n", folder, target.sourceName.c_str(),
                folder, target.puzzleName.c_str(), Plural(count, "Glyphogram").c_str(),
                author.c_str(), CountsRead(options, tally).c_str(), tally.refused,
                RefusedWord(options));
  }
}

// The generator of --shuffle and of the choice among more quotations than a file holds: from
// --seed (apart from the substitutions' generator), else from the system.
void SeedChoices(const MakeOptions& options, std::mt19937& random) {
  if (options.seed) {
    std::seed_seq seq{*options.seed, 0x5348u};
    random.seed(seq);
  } else {
    std::random_device device;
    random.seed(device());
  }
}

}  // namespace

int main(int argc, char** argv) {
  MakeOptions options;
  switch (ParseMakeArguments(argc, argv, options)) {
    case ArgsResult::Exit0:
      return 0;
    case ArgsResult::Usage:
      return kExitUsage;
    case ArgsResult::Run:
      break;
  }
  RemoveTemporaryFilesAtExit();
  std::mt19937 random;
  SeedChoices(options, random);

  InputsRead reading;
  if (const std::optional<int> status = ReadAndCheck(options, random, reading)) return *status;
  const int status = reading.tally.refused > 0 && !options.fortune ? kExitRefused : 0;
  if (UsesSolver(options)) SolveKept(options, reading.tally);
  ChooseAndOrder(options, random, reading.tally);
  if (const std::optional<int> ended = Report(options, reading, status)) return *ended;
  Target target;
  if (const std::optional<int> ended = ResolveNames(options, target)) return *ended;
  Write(options, target, reading.tally);
  return status;
}
