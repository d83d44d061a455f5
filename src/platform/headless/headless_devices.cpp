// The headless machine's devices: the screen as tests inspect it, the display kind, the tone,
// the printer in memory, the run-time error as an exception, and the reset to the start state.
#include <cstring>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/run_error.h"
#include "platform/session.h"
#include "platform/tone.h"
#include "platform/video.h"

void HeadlessResetScript();  // headless_script.cpp

namespace {
bool monochrome = false;
int presentCount = 0;
std::vector<std::pair<int, int>> tones;
uint8_t printerStatus = 0x90;
std::string printed;
int printerWritesBeforeFailure = -1;  // -1: the printer never fails
int printerFailureCode = kErrDeviceWriteFault;
bool printerEndJobFails = false;
int printerJobs = 0;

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
  monochrome = false;
  presentCount = 0;
  tones.clear();
  printerStatus = 0x90;
  printed.clear();
  printerWritesBeforeFailure = -1;
  printerFailureCode = kErrDeviceWriteFault;
  printerEndJobFails = false;
  printerJobs = 0;
}

void HeadlessSetMousePresent(bool present) {
  MouseSetPresent(present);
}

void HeadlessSetMonochrome(bool isMonochrome) {
  monochrome = isMonochrome;
}

bool VideoIsMonochrome() {
  return monochrome;
}

void PresentScreen() {
  ++presentCount;
}

int HeadlessPresentCount() {
  return presentCount;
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
  tones.emplace_back(hertz, ms);
  ClockWaitMs(ms);
}

const std::vector<std::pair<int, int>>& HeadlessTones() {
  return tones;
}

void PlatformStart() {}
void PlatformEnd() {}

[[noreturn]] void RunError(int code) {
  throw RunErrorExit{code};
}

void PrinterOpen() {}

uint8_t PrinterStatusByte() {
  return printerStatus;
}

bool PrinterWrite(const std::string& bytes) {
  if (printerWritesBeforeFailure == 0) return false;
  if (printerWritesBeforeFailure > 0) --printerWritesBeforeFailure;
  printed += bytes;
  return true;
}

void HeadlessSetPrinterStatus(uint8_t status) {
  printerStatus = status;
}

void HeadlessSetPrinterFailAfter(int writes) {
  printerWritesBeforeFailure = writes;
}

const std::string& HeadlessPrinted() {
  return printed;
}

bool PrinterEndJob() {
  if (printerEndJobFails) return false;
  ++printerJobs;
  return true;
}

void PrinterDescribeJobs(const std::string&, const std::string&) {}

int PrinterFailureCode() {
  return printerFailureCode;
}

std::string PrinterDescription() {
  return "headless";
}

void HeadlessSetPrinterFailureCode(int code) {
  printerFailureCode = code;
}

void HeadlessSetPrinterEndJobFails(bool fails) {
  printerEndJobFails = fails;
}

int HeadlessPrinterJobs() {
  return printerJobs;
}
