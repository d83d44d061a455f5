// Padding of the terminal's control strings: a pseudo-terminal gets none at all; on another
// terminal one with flow control (xon) gets no delay bytes but its mandatory ones, one without
// gets them all, but never more than 50 ms a string, however hostile the entry; and the strings
// the signal handler sends are the padded ones (never the "$<2>" of the entry as text).
#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/terminal/terminfo_caps.h"
#include "test_support/temp_dir.h"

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
  // On the pseudo-terminal itself: the text alone, no delay.
  EXPECT_EQ(PaddingLimitFor(slave), 0);
  const std::string bare = TerminfoFixed(c.name);
  EXPECT_EQ(bare.find('\0'), std::string::npos) << c.term << " " << c.name;
  EXPECT_EQ(bare.substr(0, std::string(c.expected).size()), c.expected) << c.term << " " << c.name;

  // As on a terminal on a serial line.
  TerminfoLimitPadding(kPaddingLimitMs);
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

// A hostile entry: every cursor move asks for a second, as a mandatory delay or not, with or
// without a pad character (without one, tputs sleeps instead of sending NULs). A move costs at
// most the cap: no more NULs than 50 ms take at the line's speed, and no more than 50 ms asleep.
TEST(TerminfoPaddingCap, AHostileEntryDelaysAMoveAtMostTheCap) {
  ScopedTempDir dir;
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios modes{};
  tcgetattr(slave, &modes);
  cfsetospeed(&modes, B38400);
  tcsetattr(slave, TCSANOW, &modes);
  constexpr size_t kMostNuls = 38400 / 10 * kPaddingLimitMs / 1000 + 1;
  struct Case {
    const char* delay;
    const char* padCharacter;  // "npc": none, so the delay is a sleep
  };
  for (const Case& c : {Case{"$<1000>", "npc,"}, Case{"$<1000/>", "npc,"},
                        Case{"$<700*/>$<700>", "npc,"}, Case{"$<1000/>", ""}}) {
    SCOPED_TRACE(std::string(c.delay) + " " + c.padCharacter);
    std::filesystem::remove_all(dir.path() / "terminfo");
    {
      std::ofstream out(dir.path() / "hostile.ti");
      out << "hostile|cursor moves padded a second,\n\tcup=\\E[%i%p1%d;%p2%dH" << c.delay << ", "
          << c.padCharacter << " use=xterm-256color,\n";
    }
    const std::string compile = "tic -x -o '" + (dir.path() / "terminfo").string() + "' '" +
                                (dir.path() / "hostile.ti").string() + "' 2>'" +
                                (dir.path() / "tic.log").string() + "'";
    ASSERT_EQ(std::system(compile.c_str()), 0);
    setenv("TERMINFO", (dir.path() / "terminfo").c_str(), 1);
    ASSERT_TRUE(TerminfoSetUp("hostile", slave));
    TerminfoLimitPadding(kPaddingLimitMs);
    const TerminfoCaps caps = ReadTerminfoCaps();
    const auto start = std::chrono::steady_clock::now();
    const std::string move = TerminfoParam(caps.cup, 4, 9);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(move.substr(0, move.find('\0')), "\x1b[5;10H");
    EXPECT_LE(move.size() - std::string("\x1b[5;10H").size(), kMostNuls);
    EXPECT_LT(took, std::chrono::milliseconds(400));
    TerminfoRelease();
    unsetenv("TERMINFO");
  }
  close(slave);
  close(master);
}

}  // namespace
