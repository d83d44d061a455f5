// The headless machine's devices: the screen as tests inspect it, the display kind, the tone,
// the printer in memory, the run-time error as an exception, and the reset to the start state.
#include <cstring>

#include "platform/base/mouse.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/run_error.h"
#include "platform/session.h"
#include "platform/tone.h"
#include "platform/video.h"

void HeadlessResetScript();  // headless_script.cpp

namespace {
// The devices as a test finds them after HeadlessReset.
struct HeadlessDevices {
  bool monochrome = false;
  int presentCount = 0;
  std::vector<std::pair<int, int>> tones;  // (hertz, ms) of each tone
  uint8_t printerStatus = 0x90;            // ready
  std::string printed;
  int printerWritesBeforeFailure = -1;  // -1: the printer never fails
  int printerFailureCode = kErrDeviceWriteFault;
  bool printerEndJobFails = false;
  int printerJobs = 0;
};
HeadlessDevices devices;

bool OnScreen(int column, int row) {
  return column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows;
}
}  // namespace

void HeadlessReset() {
  std::memset(videoMemory, 0, sizeof videoMemory);
  videoCursorColumn = 1;
  videoCursorRow = 1;
  videoCursorShape = CursorShape::Underline;
  KeyQueueClear();
  MouseDriverClearState();
  MouseSetPresent(false);
  HeadlessResetScript();
  devices = {};
}

void HeadlessSetMousePresent(bool present) {
  MouseSetPresent(present);
}

void HeadlessSetMonochrome(bool isMonochrome) {
  devices.monochrome = isMonochrome;
}

bool VideoIsMonochrome() {
  return devices.monochrome;
}

void PresentScreen() {
  ++devices.presentCount;
}

int HeadlessPresentCount() {
  return devices.presentCount;
}

std::string HeadlessRowText(int row) {
  if (row < 1 || row > kScreenRows) return std::string();
  std::string text(kScreenColumns, ' ');
  for (int c = 0; c < kScreenColumns; ++c) text[c] = static_cast<char>(videoMemory[row - 1][c].ch);
  return text;
}

uint8_t HeadlessCharAt(int column, int row) {
  return OnScreen(column, row) ? videoMemory[row - 1][column - 1].ch : 0;
}

uint8_t HeadlessAttrAt(int column, int row) {
  return OnScreen(column, row) ? videoMemory[row - 1][column - 1].attr : 0;
}

// The tone takes its time on the virtual clock, so timed input can arrive meanwhile.
void ToneSound(int hertz, int ms) {
  devices.tones.emplace_back(hertz, ms);
  ClockWaitMs(ms);
}

const std::vector<std::pair<int, int>>& HeadlessTones() {
  return devices.tones;
}

void PlatformStart() {}
void PlatformEnd() {}

[[noreturn]] void RunError(int code) {
  throw RunErrorExit{code};
}

void PrinterOpen() {}

uint8_t PrinterStatusByte() {
  return devices.printerStatus;
}

bool PrinterWrite(const std::string& bytes) {
  if (devices.printerWritesBeforeFailure == 0) return false;
  if (devices.printerWritesBeforeFailure > 0) --devices.printerWritesBeforeFailure;
  devices.printed += bytes;
  return true;
}

void HeadlessSetPrinterStatus(uint8_t status) {
  devices.printerStatus = status;
}

void HeadlessSetPrinterFailAfter(int writes) {
  devices.printerWritesBeforeFailure = writes;
}

const std::string& HeadlessPrinted() {
  return devices.printed;
}

bool PrinterEndJob() {
  if (devices.printerEndJobFails) return false;
  ++devices.printerJobs;
  return true;
}

void PrinterDescribeJobs(const std::string&, const std::string&) {}

int PrinterFailureCode() {
  return devices.printerFailureCode;
}

std::string PrinterDescription() {
  return "headless";
}

void HeadlessSetPrinterFailureCode(int code) {
  devices.printerFailureCode = code;
}

void HeadlessSetPrinterEndJobFails(bool fails) {
  devices.printerEndJobFails = fails;
}

int HeadlessPrinterJobs() {
  return devices.printerJobs;
}
