// End-to-end: what the data holds never reaches the terminal as a control. hostiledraw draws
// creator names, descriptions, cells and key entries of every byte 0-255 through the real
// presenter; every byte it sends is read from the pseudo-terminal and parsed. Allowed are text
// (well-formed UTF-8 without C1 code points, or plain ASCII without UTF-8), the presenter's own
// control sequences (CSI cursor, erase, mode and colour sequences, the character set
// designations, the keypad modes, save and restore) and carriage return, line feed and
// backspace, which curses uses to move the cursor (and SO and SI where the terminal's
// description switches character sets with them). Anything else (a BEL, another C0 byte, DEL,
// a C1 byte or code point, a stray Esc, an OSC or DCS string, broken UTF-8) fails the test.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "e2e/pty_terminal.h"

namespace {

// Runs `program` on a new pseudo-terminal of 80 x 25 with TERM and LANG set; returns every byte
// it wrote, and its exit status in `status`.
std::string CaptureOutput(const std::string& program, const std::string& term,
                          const std::string& lang, int& status) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("TERM", term.c_str(), 1);
    setenv("LANG", lang.c_str(), 1);
    unsetenv("LC_ALL");
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string out;
  if (pid < 0) return out;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) break;  // ten seconds of silence: give up
    char buffer[4096];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EIO once the program has ended and closed the terminal
    out.append(buffer, static_cast<size_t>(got));
  }
  waitpid(pid, &status, 0);
  close(master);
  return out;
}

struct Finding {
  size_t at;
  std::string what;
};

std::string Hex(const std::string& bytes, size_t at, size_t length) {
  std::string text;
  char piece[8];
  for (size_t i = at; i < bytes.size() && i < at + length; ++i) {
    std::snprintf(piece, sizeof piece, "%02X ", static_cast<uint8_t>(bytes[i]));
    text += piece;
  }
  return text;
}

// Parses the stream; returns everything that is not allowed, and the kinds of control
// sequence seen (for the record).
// `shifts`: the terminal's description itself switches character sets with SO and SI (linux).
std::vector<Finding> Parse(const std::string& s, bool utf8, bool shifts,
                           std::set<std::string>& kinds) {
  static const std::string kCsiFinals = "@ABCDGHJKLMPSTXbcdfhlmqrt";
  std::vector<Finding> found;
  size_t i = 0;
  while (i < s.size()) {
    const uint8_t b = static_cast<uint8_t>(s[i]);
    if (b == 0x1B) {
      if (i + 1 >= s.size()) {
        found.push_back({i, "Esc at the end"});
        break;
      }
      const char c = s[i + 1];
      if (c == '[') {
        size_t j = i + 2;
        std::string prefix;
        while (j < s.size() && s[j] >= 0x30 && s[j] <= 0x3F) {
          if (s[j] < '0' || s[j] > ';') prefix += s[j];
          ++j;
        }
        std::string intermediates;
        while (j < s.size() && s[j] >= 0x20 && s[j] <= 0x2F) intermediates += s[j++];
        if (j >= s.size() || s[j] < 0x40 || s[j] > 0x7E) {
          found.push_back({i, "broken CSI: " + Hex(s, i, 12)});
          i = j;
          continue;
        }
        const std::string kind = "CSI " + prefix + intermediates + s[j];
        kinds.insert(kind);
        if (kCsiFinals.find(s[j]) == std::string::npos) found.push_back({i, "unknown " + kind});
        i = j + 1;
      } else if (c == '(' || c == ')' || c == '*' || c == '+') {
        kinds.insert(std::string("Esc ") + c + (i + 2 < s.size() ? s[i + 2] : '?'));
        i += 3;
      } else if (c == '7' || c == '8' || c == '=' || c == '>' || c == 'M') {
        kinds.insert(std::string("Esc ") + c);
        i += 2;
      } else {
        found.push_back({i, "stray Esc: " + Hex(s, i, 8)});
        ++i;
      }
      continue;
    }
    if (b == '\r' || b == '\n' || b == '\b' || (shifts && (b == 0x0E || b == 0x0F))) {
      ++i;
      continue;
    }
    if (b < 0x20 || b == 0x7F) {
      found.push_back({i, "control byte " + Hex(s, i, 1)});
      ++i;
      continue;
    }
    if (b < 0x80) {
      ++i;
      continue;
    }
    if (!utf8) {
      found.push_back({i, "byte outside ASCII without UTF-8: " + Hex(s, i, 1)});
      ++i;
      continue;
    }
    // A UTF-8 sequence: its length from the lead byte, continuation bytes, the shortest form.
    int length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
    if (b >= 0xF5) length = 0;
    if (length == 0 || i + length > s.size()) {
      found.push_back({i, "broken UTF-8: " + Hex(s, i, 4)});
      ++i;
      continue;
    }
    char32_t cp = b & (0x7F >> length);
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const uint8_t cont = static_cast<uint8_t>(s[i + k]);
      ok = ok && (cont & 0xC0) == 0x80;
      cp = (cp << 6) | (cont & 0x3F);
    }
    if (!ok || (length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      found.push_back({i, "broken UTF-8: " + Hex(s, i, 4)});
    } else if (cp >= 0x80 && cp <= 0x9F) {
      found.push_back({i, "C1 code point: " + Hex(s, i, length)});
    }
    i += length;
  }
  return found;
}

struct TerminalKind {
  const char* term;
  const char* lang;
  bool utf8;
  bool shifts;  // its terminfo entry uses SO and SI
};

TEST(OutputSafety, DataOfEveryByteSendsNoControlOfItsOwn) {
  const TerminalKind kinds[] = {
      {"xterm-256color", "C.UTF-8", true, false},
      {"xterm", "C.UTF-8", true, false},
      {"xterm-256color", "C", false, false},
      {"linux", "C.UTF-8", true, true},
  };
  for (const TerminalKind& kind : kinds) {
    SCOPED_TRACE(::testing::Message() << kind.term << " " << kind.lang);
    int status = -1;
    const std::string out = CaptureOutput(BinaryPath("hostiledraw"), kind.term, kind.lang, status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ASSERT_GT(out.size(), 10000u) << "too little was drawn";
    std::set<std::string> seen;
    const std::vector<Finding> findings = Parse(out, kind.utf8, kind.shifts, seen);
    for (size_t n = 0; n < findings.size() && n < 10; ++n) {
      ADD_FAILURE() << "byte " << findings[n].at << ": " << findings[n].what;
    }
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings in " << out.size() << " bytes";
    std::string list;
    for (const std::string& k : seen) list += " [" + k + "]";
    std::cout << "[ figures  ] " << kind.term << " " << kind.lang << ": " << out.size()
              << " bytes, sequences:" << list << "\n";
  }
}

}  // namespace
