// Reading the terminal's capabilities from terminfo: tigetstr, tigetflag, tigetnum, with tparm
// for parameters and tputs for padding, so that no escape sequence is written down here.
#include "platform/terminal/terminfo_caps.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>

#include <algorithm>

namespace {

std::string* collecting = nullptr;

int Collect(int ch) {
  collecting->push_back(static_cast<char>(ch));
  return ch;
}

// A string without the padding ($<...>) that `drop` says to leave out.
template <typename Drop>
std::string WithoutPadding(const std::string& value, Drop drop) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    size_t end = value.find('>', i);
    if (value.compare(i, 2, "$<") == 0 && end != std::string::npos &&
        drop(value.substr(i, end + 1 - i))) {
      i = end;
      continue;
    }
    out += value[i];
  }
  return out;
}

// A string as tputs sends it (padding applied), into a string.
std::string Padded(const char* value) {
  std::string out;
  if (value == nullptr) return out;
  collecting = &out;
  tputs(value, 1, Collect);
  collecting = nullptr;
  return out;
}

std::string Raw(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return std::string();
  return value;
}

// The most a string may delay the terminal, in milliseconds (see TerminfoSetUp).
int paddingLimitMs = kPaddingLimitMs;

// The delay of one padding ("$<5.5*/>" is 5.5 ms), and its flags ("*/").
double DelayOf(const std::string& padding, std::string& flags) {
  double ms = 0;
  double scale = 0;
  flags.clear();
  for (size_t i = 2; i + 1 < padding.size(); ++i) {
    const char c = padding[i];
    if (c >= '0' && c <= '9') {
      if (scale == 0) {
        ms = ms * 10 + (c - '0');
      } else {
        ms += (c - '0') * scale;
        scale /= 10;
      }
    } else if (c == '.') {
      scale = 0.1;
    } else if (c == '*' || c == '/') {
      flags += c;
    }
  }
  return ms;
}

// A string whose delays add up to at most paddingLimitMs: later ones are shortened or left out,
// so that no entry, however hostile, stalls the screen.
std::string WithPaddingCapped(const std::string& value) {
  double left = paddingLimitMs;
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    const size_t end = value.find('>', i);
    if (value.compare(i, 2, "$<") != 0 || end == std::string::npos) {
      out += value[i];
      continue;
    }
    std::string flags;
    const double ms = std::min(DelayOf(value.substr(i, end + 1 - i), flags), left);
    flags.erase(std::remove(flags.begin(), flags.end(), '*'), flags.end());  // no multiplying
    const int whole = static_cast<int>(ms);
    if (whole > 0) out += "$<" + std::to_string(whole) + flags + ">";
    left -= whole;
    i = end;
  }
  return out;
}

// A string of the entry with only the delays the terminal needs. One with flow control (xon)
// needs only its mandatory ones ($<n/>): tputs without a curses screen would pad every delay,
// eight NULs a time on a pseudo-terminal. What is left is capped. Done once, as the entry is
// read.
std::string Needed(const char* name) {
  std::string raw = Raw(name);
  if (raw.find("$<") == std::string::npos) return raw;
  if (tigetflag("xon") > 0) {
    raw = WithoutPadding(
        raw, [](const std::string& delay) { return delay.find('/') == std::string::npos; });
  }
  return WithPaddingCapped(raw);
}

std::string Fixed(const char* name) {
  const std::string needed = Needed(name);
  return needed.empty() ? needed : Padded(needed.c_str());
}

// A string without any of its padding, to compare strings by their effect.
std::string Unpadded(const std::string& value) {
  return WithoutPadding(value, [](const std::string&) { return true; });
}

// The part of a rep string after the character, as a string of its own with the count as its
// one parameter, when rep is the character once followed by a part that does not depend on it
// (checked with two characters and two counts); empty otherwise.
std::string RepeatTail(const std::string& rep) {
  if (rep.empty()) return rep;
  const std::string probes[] = {tiparm(rep.c_str(), 'a', 5), tiparm(rep.c_str(), 'b', 5)};
  if (probes[0].size() < 2 || probes[0][0] != 'a' || probes[1][0] != 'b' ||
      probes[0].substr(1) != probes[1].substr(1) || probes[0].find('a', 1) != std::string::npos)
    return std::string();
  // Both parameters' places in the string: the character's %p1%c goes, the count stays.
  const std::string lead = "%p1%c";
  if (rep.compare(0, lead.size(), lead) != 0) return std::string();
  std::string tail = rep.substr(lead.size());
  // The count is the first parameter of the tail string.
  for (size_t at = tail.find("%p2"); at != std::string::npos; at = tail.find("%p2", at + 3))
    tail[at + 2] = '1';
  if (tail.find("%p1%c") != std::string::npos || tiparm(tail.c_str(), 5) != probes[0].substr(1))
    return std::string();
  return tail;
}

}  // namespace

int PaddingLimitFor(int fd) {
  // A pseudo-terminal's other end is a program (an emulator, ssh, a multiplexer), which never
  // needs time to catch up. Its slaves have the Unix 98 majors 136-143, or 3 (BSD style).
  unsigned int device = 0;
  if (ioctl(fd, TIOCGDEV, &device) == 0) {
    const unsigned int major = (device >> 8) & 0xfff;
    if ((major >= 136 && major <= 143) || major == 3) return 0;
  }
  return kPaddingLimitMs;
}

void TerminfoLimitPadding(int ms) {
  paddingLimitMs = ms;
}

bool TerminfoSetUp(const char* type, int fd) {
  int found = 0;
  if (setupterm(type, fd, &found) != OK) return false;
  TerminfoLimitPadding(PaddingLimitFor(fd));
  return true;
}

void TerminfoRelease() {
  if (cur_term != nullptr) del_curterm(cur_term);
}

std::string TerminfoString(const char* name) {
  return Raw(name);
}

std::string TerminfoFixed(const char* name) {
  return Fixed(name);
}

TerminfoCaps ReadTerminfoCaps() {
  TerminfoCaps caps;
  caps.cup = Needed("cup");
  caps.cuf = Needed("cuf");
  caps.cub = Needed("cub");
  caps.cud = Needed("cud");
  caps.cuu = Needed("cuu");
  caps.hpa = Needed("hpa");
  caps.vpa = Needed("vpa");
  caps.setaf = Needed("setaf");
  caps.setab = Needed("setab");
  caps.ich = Needed("ich");
  caps.ech = Needed("ech");
  caps.cuf1 = Fixed("cuf1");
  caps.cub1 = Fixed("cub1");
  caps.cud1 = Fixed("cud1");
  caps.cuu1 = Fixed("cuu1");
  caps.cr = Fixed("cr");
  caps.home = Fixed("home");
  caps.clear = Fixed("clear");
  caps.sgr0 = Fixed("sgr0");
  caps.bold = Fixed("bold");
  caps.dim = Fixed("dim");
  caps.rev = Fixed("rev");
  caps.smul = Fixed("smul");
  caps.smso = Fixed("smso");
  caps.op = Fixed("op");
  caps.smacs = Fixed("smacs");
  caps.rmacs = Fixed("rmacs");
  caps.enacs = Fixed("enacs");
  caps.acsc = Raw("acsc");
  caps.civis = Fixed("civis");
  caps.cnorm = Fixed("cnorm");
  caps.smcup = Fixed("smcup");
  caps.rmcup = Fixed("rmcup");
  caps.smam = Fixed("smam");
  caps.rmam = Fixed("rmam");
  caps.smir = Fixed("smir");
  caps.rmir = Fixed("rmir");
  caps.ich1 = Fixed("ich1");
  caps.autoMargins = tigetflag("am") > 0;
  caps.eatNewlineGlitch = tigetflag("xenl") > 0;
  caps.backColourErase = tigetflag("bce") > 0;
  const std::string rmacs = Unpadded(Raw("rmacs"));
  caps.sgr0EndsAlternate = !rmacs.empty() && Unpadded(Raw("sgr0")).find(rmacs) != std::string::npos;
  caps.sgr0Plain = caps.sgr0;
  if (caps.sgr0EndsAlternate) {
    const std::string sgr0 = Unpadded(Raw("sgr0"));
    const size_t at = sgr0.find(rmacs);
    const std::string plain = sgr0.substr(0, at) + sgr0.substr(at + rmacs.size());
    if (!plain.empty()) caps.sgr0Plain = Padded(WithPaddingCapped(plain).c_str());
  }
  caps.repTail = RepeatTail(Needed("rep"));
  int colours = tigetnum("colors");
  int pairs = tigetnum("pairs");
  caps.colours = colours > 0 ? colours : 0;
  caps.pairs = pairs > 0 ? pairs : 0;
  return caps;
}

std::string TerminfoParam(const std::string& capability, int first, int second) {
  if (capability.empty()) return capability;
  return Padded(tiparm(capability.c_str(), first, second));
}
