// The solver's aids setting: --aids anywhere on the command line, or GLYPHO_AIDS=on. Off by
// default; a value of GLYPHO_AIDS that is neither on nor off is reported once on standard error,
// before the screen is taken, and leaves the aids off.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "player/solve_record.h"
#include "player/solving_aids.h"
#include "shell/shell.h"

bool AidsRequested(int argc, char** argv, const std::string& programName) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != nullptr && std::strcmp(argv[i], "--aids") == 0) return true;
  }
  const char* value = std::getenv("GLYPHO_AIDS");
  if (value == nullptr || value[0] == '\0' || std::strcmp(value, "off") == 0) return false;
  if (std::strcmp(value, "on") == 0) return true;
  std::fprintf(stderr, "%s: GLYPHO_AIDS is \"%s\", not on or off; the aids stay off\n",
               programName.c_str(), value);
  return false;
}

void ReportDamagedSolveRecord(const std::string& programName) {
  const SolveRecord record = ReadSolveRecord();
  for (const std::string& warning : record.warnings) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), warning.c_str());
  }
  if (!record.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), record.error.c_str());
  }
}
