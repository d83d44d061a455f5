// glyphomake: reads a plain text file of quotations and writes the quotation source file and
// the puzzle file that the editor of glypho would have written for them. It never takes the
// terminal; its messages go to stderr in the usual "glyphomake: FILE:LINE: ..." form.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "editor/editor.h"
#include "glyphomake/glyphomake.h"
#include "platform/dir_search.h"
#include "puzzle/puzzle_file.h"
#include "screen/file_name.h"
#include "screen/screen.h"

namespace {

void Complain(const std::string& message) {
  std::fprintf(stderr, "glyphomake: %s\n", message.c_str());
}

bool ReadWholeInput(const std::string& path, std::string& text) {
  if (path == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    text = all.str();
    return !std::cin.bad();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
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

  const std::string label = options.input == "-" ? "<stdin>" : options.input;
  std::string text;
  if (!ReadWholeInput(options.input, text)) {
    Complain(label + ": " + std::strerror(errno));
    return kExitUsage;
  }
  struct stat inputInfo {};
  const bool inputIsFile = options.input != "-" && stat(options.input.c_str(), &inputInfo) == 0;

  QuotationText read = ReadQuotationText(text);
  for (const Refusal& r : read.refused) {
    Complain(label + ":" + std::to_string(r.line) + ": " + r.reason + "; skipped");
  }
  const size_t total = read.accepted.size() + read.refused.size();
  const int status = read.refused.empty() ? 0 : kExitRefused;
  if (total == 0) {
    Complain(label + ": no quotations found (see glyphomake --help for the format)");
    return kExitRefused;
  }

  if (options.checkOnly) {
    if (!options.quiet) {
      std::printf("%s: %zu of %zu quotations accepted\n", label.c_str(), read.accepted.size(),
                  total);
    }
    return status;
  }
  if (read.accepted.empty()) {
    Complain("no quotation was accepted; nothing written");
    return kExitRefused;
  }
  if (options.strict && !read.refused.empty()) {
    Complain("--strict: " + std::to_string(read.refused.size()) +
             " quotations refused; nothing written");
    return kExitRefused;
  }

  std::string folder;
  std::string base;
  SplitOutput(options.output.empty() ? options.input : options.output, folder, base);
  if (options.output.empty()) folder.clear();  // beside the user, not beside the input
  if (base.empty()) {
    Complain("'" + (options.output.empty() ? options.input : options.output) +
             "' gives no base name for the files; name them with --output NAME");
    return kExitUsage;
  }
  if (!folder.empty() && chdir(folder.c_str()) != 0) {
    Complain(folder + ": " + std::strerror(errno));
    return kExitUsage;
  }

  const std::string sourceName = SourceNameFor(base);
  const std::string puzzleName = PuzzleNameFor(base);
  for (const std::string& name : {sourceName, puzzleName}) {
    const std::string existing = FindExistingName(name);
    if (existing.empty()) continue;
    if (inputIsFile && SameFile(inputInfo, existing)) {
      Complain(folder + existing + " is the quotation file itself; choose another --output");
      return kExitUsage;
    }
    if (!options.force) {
      Complain(folder + existing + " exists already; use --force to replace it");
      return kExitUsage;
    }
  }

  if (options.seed) UseFixedEncipherSeed(*options.seed);
  WriteGlyphogramFiles(base, StripTrailing(options.author, ' '), read.accepted);

  const size_t count = read.accepted.size();
  if (count > static_cast<size_t>(kMaxListedGlyphograms)) {
    Complain("warning: the player lists only the first 200 of the " + std::to_string(count) +
             " Glyphograms");
  }
  if (!options.quiet) {
    std::printf("%s%s and %s%s: %zu Glyphogram%s by %s\n", folder.c_str(), sourceName.c_str(),
                folder.c_str(), puzzleName.c_str(), count, count == 1 ? "" : "s",
                StripTrailing(options.author, ' ').c_str());
  }
  return status;
}
