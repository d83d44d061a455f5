// Test support for glyphomake: running the built program in the test's scratch directory with
// its output captured, and reading back the files it writes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <map>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "test_support/puzzle_test_support.h"

inline std::string GlyphomakePath() {
  return std::string(GLYPHO_BIN_DIR) + "/glyphomake";
}

inline std::string TestDataPath(const std::string& name) {
  return std::string(GLYPHO_TEST_DATA_DIR) + "/" + name;
}

inline std::string SampleQuotesPath() {
  return std::string(GLYPHO_SOURCE_DIR) + "/play/quotes.txt";
}

struct MakeRun {
  int status = -1;  // the exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
  long peakKb = 0;  // the program's peak resident memory
};

// Runs glyphomake with `arguments` in the current directory, `input` on its standard input;
// with `fileSizeLimit`, no file it writes may grow past that many bytes (a full disk); with
// `unprivileged`, run by root, as the user nobody, so that file permissions apply.
inline MakeRun RunGlyphomake(const std::vector<std::string>& arguments,
                             const std::string& input = std::string(),
                             rlim_t fileSizeLimit = RLIM_INFINITY, bool unprivileged = false) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  const std::string program = GlyphomakePath();
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  // Opened before the fork and run from the descriptor: the user nobody may run the program
  // but not enter the folders above a build directory in a home of mode 0700.
  const int programFd = open(program.c_str(), O_RDONLY | O_CLOEXEC);
  const pid_t pid = fork();
  if (pid == 0) {
    if (fileSizeLimit != RLIM_INFINITY) {
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    }
    if (unprivileged && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    fexecve(programFd, argv.data(), environ);
    _exit(127);
  }
  if (programFd >= 0) close(programFd);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // Small inputs only (at most 64 KiB): they fit in the pipe, so writing them first cannot block.
  [[maybe_unused]] const ssize_t written = write(in[1], input.data(), input.size());
  close(in[1]);

  MakeRun run;
  std::array<pollfd, 2> fds = {pollfd{out[0], POLLIN, 0}, pollfd{err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0 && poll(fds.data(), fds.size(), 10000) > 0) {
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& p : fds) {
    if (p.fd >= 0) close(p.fd);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.peakKb = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

inline SourceRecord SourceRecordOf(const Bytes& file, int n) {
  SourceRecord r;
  DecodeSourceRecord(
      std::span<const uint8_t, kSourceRecordSize>(
          file.data() + static_cast<size_t>(n) * kSourceRecordSize, kSourceRecordSize),
      r);
  return r;
}

// The display lines in plain text, read back through the key list, without the padding.
inline std::vector<std::string> PlainLines(const SourceRecord& r) {
  std::map<uint8_t, char> plain;
  for (int k = 0; k < r.keyCount; ++k)
    plain[r.keys[k].symbol] = static_cast<char>(r.keys[k].solution);
  std::vector<std::string> lines;
  for (int i = 0; i < r.rows; ++i) {
    std::string line;
    for (char c : r.lines[i]) {
      const uint8_t s = static_cast<uint8_t>(c);
      line += s == ' ' ? ' ' : (plain.count(s) != 0 ? plain[s] : '#');
    }
    lines.push_back(StripTrailing(line, ' '));
  }
  return lines;
}

// The substitution the key list records: plain character to symbol.
inline std::map<uint8_t, uint8_t> SubstitutionOf(const SourceRecord& r) {
  std::map<uint8_t, uint8_t> map;
  for (int k = 0; k < r.keyCount; ++k) map[r.keys[k].solution] = r.keys[k].symbol;
  return map;
}
