// Names echoed to the terminal or stderr: every control character that a terminal would act on
// (C0, DEL, C1 as a byte or as UTF-8) is shown as an escape; text, UTF-8 included, stays as it is.
#include "platform/base/shown_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ShownCase {
  std::string name;
  std::string shown;
};

TEST(ShownName, ControlCharactersBecomeVisibleEscapes) {
  const ShownCase cases[] = {
      {"xterm-256color", "xterm-256color"},
      {"xterm\x1b[2J", "xterm\\x1b[2J"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\nline\r", "tab\\x09here\\x0aline\\x0d"},
      {"del\x7f", "del\\x7f"},
      {"csi\x9b"
       "31m",
       "csi\\x9b31m"},  // a lone C1 byte (an 8-bit CSI)
      {"csi\xc2\x9b"
       "31m",
       "csi\\xc2\\x9b31m"},                                      // the same as UTF-8
      {"caf\xc3\xa9 \xe2\x99\xab", "caf\xc3\xa9 \xe2\x99\xab"},  // é and ♫ stay
      {"back\\slash", "back\\\\slash"},  // so that an escape in the name cannot pass for ours
  };
  for (const ShownCase& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << c.shown;
}

}  // namespace
