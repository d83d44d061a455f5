// The printer setting's forms, and each kind of printer's state mapped through the status byte
// onto the five outcomes of the ready test: ready, out of paper, off line, busy, I/O error.
#include "platform/base/printer_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "screen/printer_status.h"

namespace {

enum Outcome { kReady = 0, kOutOfPaper = 1, kOffLine = 2, kBusy = 3, kIoError = 4 };

// The ready test of the screen layer on a given status byte.
int OutcomeOf(uint8_t status) {
  HeadlessSetPrinterStatus(status);
  return PrinterStatus();
}

TEST(PrinterSettingTest, EachFormChoosesItsKind) {
  struct Case {
    const char* value;
    PrinterKind kind;
    const char* target;
  };
  const std::vector<Case> cases = {
      {nullptr, PrinterKind::Cups, ""},
      {"", PrinterKind::Cups, ""},
      {"cups", PrinterKind::Cups, ""},
      {"cups:", PrinterKind::Cups, ""},
      {"cups:office_laser", PrinterKind::Cups, "office_laser"},
      {"/dev/usb/lp0", PrinterKind::Device, "/dev/usb/lp0"},
      {"device:/dev/lp0", PrinterKind::Device, "/dev/lp0"},
      {"device:printer.dev", PrinterKind::Device, "printer.dev"},
      {"file:/tmp/form.prn", PrinterKind::File, "/tmp/form.prn"},
      {"file:relative/out.txt", PrinterKind::File, "relative/out.txt"},
  };
  for (const Case& c : cases) {
    const PrinterSetting setting = ParsePrinterSetting(c.value);
    const std::string shown = c.value == nullptr ? "(unset)" : c.value;
    EXPECT_EQ(setting.kind, c.kind) << shown;
    EXPECT_EQ(setting.target, c.target) << shown;
  }
  for (const char* bad : {"lpt1", "file:", "device:", "Cups", "/tmp/out.prn", "dev/usb/lp0"}) {
    const PrinterSetting setting = ParsePrinterSetting(bad);
    EXPECT_EQ(setting.kind, PrinterKind::None) << bad;
    EXPECT_FALSE(setting.target.empty()) << bad << ": says why";
  }
}

TEST(PrinterStatusMapTest, ParallelPortLinesGiveTheFiveOutcomes) {
  // The raw status register: bit 7 not busy, 6 acknowledge (low while acknowledging), 5 paper
  // out, 4 selected, 3 no error (low on an error); bits 0-2 carry nothing.
  struct Case {
    uint8_t raw;
    int outcome;
  };
  const std::vector<Case> cases = {
      {0xDF, kReady},      {0xD8, kReady},      {0x98, kReady},  // acknowledge does not matter
      {0xF8, kOutOfPaper}, {0x38, kOutOfPaper}, {0xE0, kOutOfPaper}, {0xC8, kOffLine},
      {0xC0, kOffLine},    {0x00, kOffLine},    {0x58, kBusy},       {0x18, kBusy},
      {0x50, kBusy},       {0xD0, kIoError},    {0x90, kIoError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutcomeOf(StatusFromParallelPort(c.raw)), c.outcome) << std::hex << int(c.raw);
  }
  // Every register value maps onto the BIOS byte with only the two inverted lines flipped.
  for (int raw = 0; raw < 256; ++raw) {
    const uint8_t bios = StatusFromParallelPort(static_cast<uint8_t>(raw));
    EXPECT_EQ(bios & 0xB0, raw & 0xB0) << raw;
    EXPECT_EQ((bios & 0x48) ^ 0x48, raw & 0x48) << raw;
  }
}

TEST(PrinterStatusMapTest, UsbPortStatusIsNeverBusy) {
  struct Case {
    uint8_t raw;  // bit 5 paper empty, 4 selected, 3 not error
    int outcome;
  };
  const std::vector<Case> cases = {
      {0x18, kReady},   {0xDF, kReady},   {0x38, kOutOfPaper}, {0x30, kOutOfPaper},
      {0x08, kOffLine}, {0x00, kOffLine}, {0x10, kIoError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutcomeOf(StatusFromUsbPrinter(c.raw)), c.outcome) << std::hex << int(c.raw);
  }
  for (int raw = 0; raw < 256; ++raw) {
    EXPECT_NE(OutcomeOf(StatusFromUsbPrinter(static_cast<uint8_t>(raw))), kBusy) << raw;
  }
}

TEST(PrinterStatusMapTest, SpoolerQueueStatesGiveTheirOutcomes) {
  struct Case {
    const char* what;
    QueueState queue;
    int outcome;
  };
  const std::vector<Case> cases = {
      {"no scheduler", {false, false, 3, true, ""}, kIoError},
      {"no such queue", {true, false, 3, true, ""}, kOffLine},
      {"idle", {true, true, 3, true, "none"}, kReady},
      {"printing others' jobs", {true, true, 4, true, "none"}, kReady},
      {"stopped", {true, true, 5, true, "paused"}, kOffLine},
      {"not accepting jobs", {true, true, 3, false, "none"}, kOffLine},
      {"out of media", {true, true, 3, true, "media-empty-error"}, kOutOfPaper},
      {"media needed among others",
       {true, true, 4, true, "cups-waiting-for-job-completed, media-needed"},
       kOutOfPaper},
      {"stopped for want of paper",
       {true, true, 5, true, "media-empty-warning,paused"},
       kOutOfPaper},
      {"a reason that only looks alike",
       {true, true, 3, true, "media-empty-soon,x-media-needed"},
       kReady},
      {"other reasons", {true, true, 3, true, "toner-low-warning,cover-open-report"}, kReady},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutcomeOf(StatusFromQueue(c.queue)), c.outcome) << c.what;
  }
}

}  // namespace
