// The printer setting (GLYPHO_PRINTER) and how the state of each kind of printer becomes the
// BIOS status byte: a parallel port's status lines, a USB printer's port status, a print
// spooler's queue state. Pure functions, shared by the real platform and the tests.
#pragma once

#include <cstdint>
#include <string>

enum class PrinterKind { Cups, Device, File, None };

struct PrinterSetting {
  PrinterKind kind;
  std::string target;  // Cups: the queue, empty for the default; Device, File: the path;
                       // None: why the setting was not understood
};

// Reads the setting's value; nullptr (unset) and "" mean the spooler's default queue.
PrinterSetting ParsePrinterSetting(const char* value);

// Status bytes for the states that have no status lines of their own.
constexpr uint8_t kStatusReady = 0x90;          // not busy, selected
constexpr uint8_t kStatusNotConnected = 0x08;   // not selected, error: off line
constexpr uint8_t kStatusDeviceFailure = 0x98;  // selected, not busy, error: I/O error

// A parallel port's status register as the kernel's line printer status request returns it:
// the BIOS hands it on with the acknowledge and error lines inverted.
uint8_t StatusFromParallelPort(uint8_t raw);

// A USB printer's port status (bit 3 not error, bit 4 selected, bit 5 paper empty); USB
// printers have no busy line, so they are never busy.
uint8_t StatusFromUsbPrinter(uint8_t raw);

// What the print spooler said about the queue.
struct QueueState {
  bool schedulerReached = false;
  bool destinationFound = false;
  int state = 3;          // printer-state: 3 idle, 4 processing, 5 stopped
  bool accepting = true;  // printer-is-accepting-jobs
  std::string reasons;    // printer-state-reasons, comma-separated
};

// No scheduler: an I/O error. No such queue (or no default): off line. Stopped or refusing
// jobs: off line. Out of media: out of paper. Otherwise ready, also while it prints others'
// jobs, since the spooler queues ours behind them.
uint8_t StatusFromQueue(const QueueState& queue);
