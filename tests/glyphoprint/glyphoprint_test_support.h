// Test support for glyphoprint: running the built programs and poppler's tools in the test's
// scratch directory, puzzle files made with glyphomake from a small text, and the PDF read back
// as its page count, its text and its pages as grey pixels.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "glyphoprint/glyphoprint.h"
#include "test_support/file_contents.h"

// Five Glyphograms: one line, the 30 accepted characters (three lines of keys), and plain ones.
constexpr const char* kQuotations =
    "Look before you leap.\n"
    "-- Aesop\n"
    "\n"
    "The quick brown fox jumps over the lazy dog. Why? It's well-known.\n"
    "-- A pangram with marks\n"
    "\n"
    "Well done is better than well said.\n"
    "-- Benjamin Franklin\n"
    "\n"
    "A house divided against itself cannot stand.\n"
    "-- Abraham Lincoln\n"
    "\n"
    "Brevity is the soul of wit.\n"
    "-- William Shakespeare\n";
constexpr int kQuotationCount = 5;

inline std::string BinPath(const std::string& program) {
  return std::string(GLYPHO_BIN_DIR) + "/" + program;
}

inline std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char ch : word) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

struct CommandRun {
  int status = -1;     // the exit status; -1 when it did not exit normally
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs `command` through the shell, in the current directory, with its standard error kept
// apart from its standard output.
inline CommandRun RunCommand(const std::string& command) {
  CommandRun run;
  char errorsName[] = "/tmp/glyphoprint-test-err-XXXXXX";
  const int errorsFd = mkstemp(errorsName);
  if (errorsFd < 0) return run;
  close(errorsFd);
  FILE* pipe = popen((command + " 2>" + errorsName).c_str(), "r");
  if (pipe != nullptr) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::ifstream errors(errorsName, std::ios::binary);
  run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  unlink(errorsName);
  return run;
}

// glyphoprint with these arguments, after the environment settings `env` ("NAME=value").
inline CommandRun RunGlyphoprint(const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& env = {}) {
  std::string command = "env";
  for (const std::string& setting : env) command += " " + ShellQuoted(setting);
  command += " " + ShellQuoted(BinPath("glyphoprint"));
  for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
  return RunCommand(command);
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes BASE.glp (and BASE.gsr) in the current directory from `text`, with a fixed seed.
inline void MakePuzzleFile(const std::string& base, const std::string& text = kQuotations) {
  WriteWholeFile(base + ".txt", text);
  const CommandRun made =
      RunCommand(ShellQuoted(BinPath("glyphomake")) + " --quiet --seed 19 --author 'Jo March' -o " +
                 base + " " + base + ".txt");
  ASSERT_EQ(made.status, 0) << made.errors;
}

// The page count pdfinfo reads, or -1.
inline int PdfPages(const std::string& pdf) {
  const CommandRun info = RunCommand("pdfinfo " + ShellQuoted(pdf));
  const size_t at = info.output.find("Pages:");
  if (info.status != 0 || at == std::string::npos) return -1;
  return std::stoi(info.output.substr(at + 6));
}

inline std::string PdfInfo(const std::string& pdf) {
  return RunCommand("pdfinfo " + ShellQuoted(pdf)).output;
}

// The text layer of pages first to last (1-based), with every run of white space made one
// blank, so that a quotation broken over lines reads as one line.
inline std::string PdfText(const std::string& pdf, int first, int last) {
  const CommandRun text = RunCommand("pdftotext -f " + std::to_string(first) + " -l " +
                                     std::to_string(last) + " " + ShellQuoted(pdf) + " -");
  std::string flat;
  for (char ch : text.output) {
    const bool blank = ch == ' ' || ch == '\n' || ch == '\t' || ch == '\f' || ch == '\r';
    if (!blank) {
      flat += ch;
    } else if (!flat.empty() && flat.back() != ' ') {
      flat += ' ';
    }
  }
  return flat;
}

// One page rendered in grey at `dpi`: 0 black to 255 white.
struct GreyPage {
  int width = 0;
  int height = 0;
  double dpi = 0;
  std::vector<uint8_t> pixels;
  int At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 255;
    return pixels[static_cast<size_t>(y) * width + x];
  }
  int PixelOf(double points) const { return static_cast<int>(points * dpi / 72.0 + 0.5); }
};

inline GreyPage RenderPage(const std::string& pdf, int page, double dpi) {
  GreyPage grey;
  const std::string out = "rendered-page";
  const CommandRun run = RunCommand(
      "pdftoppm -gray -singlefile -r " + std::to_string(static_cast<int>(dpi)) + " -f " +
      std::to_string(page) + " -l " + std::to_string(page) + " " + ShellQuoted(pdf) + " " + out);
  if (run.status != 0) {
    ADD_FAILURE() << "pdftoppm failed: " << run.errors;
    return grey;
  }
  const std::string pgm = ReadText(out + ".pgm");
  unlink((out + ".pgm").c_str());
  // A binary PGM: "P5", width, height, the largest value, one white-space byte, the pixels.
  int fields[3] = {0, 0, 0};
  size_t at = 2;
  for (int& field : fields) {
    while (at < pgm.size() && (pgm[at] == ' ' || pgm[at] == '\n' || pgm[at] == '#')) {
      if (pgm[at] == '#') at = pgm.find('\n', at);
      ++at;
    }
    while (at < pgm.size() && pgm[at] >= '0' && pgm[at] <= '9')
      field = field * 10 + pgm[at++] - '0';
  }
  ++at;
  if (pgm.compare(0, 2, "P5") != 0 || fields[2] != 255 ||
      pgm.size() < at + static_cast<size_t>(fields[0]) * fields[1]) {
    ADD_FAILURE() << "not a grey PGM from pdftoppm";
    return grey;
  }
  grey.width = fields[0];
  grey.height = fields[1];
  grey.dpi = dpi;
  grey.pixels.assign(pgm.begin() + static_cast<long>(at), pgm.end());
  return grey;
}
