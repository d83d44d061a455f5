// The printer's ready test: status bytes of printer 0 mapped to the five outcomes.
#include "screen/printer_status.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"

namespace {

TEST(PrinterStatusTest, MapsTheStatusByte) {
  struct Case {
    uint8_t status;
    int code;
  };
  const std::vector<Case> cases = {
      {0x90, 0},                        // not busy, selected
      {0xD0, 0},                        // acknowledge and time-out bits do not matter
      {0x91, 0}, {0xB0, 1},             // out of paper
      {0x30, 1},                        // out of paper wins over busy
      {0xB8, 1}, {0x80, 2},             // not selected
      {0x00, 2}, {0x88, 2}, {0x10, 3},  // busy
      {0x18, 3}, {0x98, 4},             // I/O error
      {0xD8, 4},
  };
  for (const Case& c : cases) {
    HeadlessReset();
    HeadlessSetPrinterStatus(c.status);
    EXPECT_EQ(PrinterStatus(), c.code) << std::hex << int(c.status);
    EXPECT_EQ(PrinterReady(), c.code == 0) << std::hex << int(c.status);
  }
}

}  // namespace
