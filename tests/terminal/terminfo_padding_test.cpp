// Padding of the terminal's control strings: a terminal with flow control (xon) gets no delay
// bytes but its mandatory ones, one without gets them all, and the strings the signal handler
// sends are the padded ones (never the "$<2>" of the entry as text).
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "platform/terminal/terminfo_caps.h"

namespace {

struct PaddingCase {
  const char* term;
  const char* name;      // a fixed capability of that entry with padding in it
  const char* expected;  // what it is sent as up to its first padding NUL, if any
  bool padded;           // whether NULs for a delay follow (on a 38400 baud pseudo-terminal)
};

void PrintTo(const PaddingCase& c, std::ostream* os) {
  *os << c.term << " " << c.name;
}

class TerminfoPadding : public testing::TestWithParam<PaddingCase> {};

TEST_P(TerminfoPadding, DelaysAreSentOnlyWhereTheTerminalNeedsThem) {
  const PaddingCase& c = GetParam();
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios modes{};
  tcgetattr(slave, &modes);
  cfsetospeed(&modes, B38400);
  tcsetattr(slave, TCSANOW, &modes);
  ASSERT_TRUE(TerminfoSetUp(c.term, slave)) << c.term;

  const std::string sent = TerminfoFixed(c.name);
  const std::string text = sent.substr(0, sent.find('\0'));
  EXPECT_EQ(text, c.expected) << c.term << " " << c.name;
  EXPECT_EQ(sent.size() > text.size(), c.padded) << c.term << " " << c.name;
  EXPECT_EQ(sent.find("$<"), std::string::npos);
  const TerminfoCaps caps = ReadTerminfoCaps();
  EXPECT_EQ(caps.sgr0.find("$<"), std::string::npos);

  TerminfoRelease();
  close(slave);
  close(master);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, TerminfoPadding,
    testing::Values(
        // vt100 has xon: its $<2> after sgr0 and $<50> after clear are left out.
        PaddingCase{"vt100", "sgr0", "\x1b[m\x0f", false},
        PaddingCase{"vt100", "clear", "\x1b[H\x1b[J", false},
        // vt220 has xon but the delay in its flash is mandatory ($<200/>).
        PaddingCase{"vt220", "flash", "\x1b[?5h", true},
        // adm3a has no flow control: its delay after clear is kept.
        PaddingCase{"adm3a", "clear", "\x1a", true}),
    [](const testing::TestParamInfo<PaddingCase>& info) {
      return std::string(info.param.term) + "_" + info.param.name;
    });

}  // namespace
