// The printer setting's forms and the status byte of each kind of printer.
#include "platform/base/printer_map.h"

#include <string_view>

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// True when a printer-state-reasons keyword says the printer has no paper; the keyword may
// carry a severity suffix ("media-empty-error", "media-needed-warning").
bool IsOutOfMediaReason(std::string_view reason) {
  for (std::string_view name : {"media-empty", "media-needed"}) {
    if (reason == name) return true;
    if (StartsWith(reason, name) && reason[name.size()] == '-') {
      std::string_view suffix = reason.substr(name.size());
      if (suffix == "-error" || suffix == "-warning" || suffix == "-report") return true;
    }
  }
  return false;
}

bool AnyOutOfMediaReason(std::string_view reasons) {
  while (!reasons.empty()) {
    size_t comma = reasons.find(',');
    std::string_view reason = reasons.substr(0, comma);
    while (!reason.empty() && reason.front() == ' ') reason.remove_prefix(1);
    while (!reason.empty() && reason.back() == ' ') reason.remove_suffix(1);
    if (IsOutOfMediaReason(reason)) return true;
    if (comma == std::string_view::npos) break;
    reasons.remove_prefix(comma + 1);
  }
  return false;
}

PrinterSetting PathSetting(PrinterKind kind, std::string_view path, const char* what) {
  if (path.empty()) return {PrinterKind::None, std::string("no path after \"") + what + "\""};
  return {kind, std::string(path)};
}

}  // namespace

PrinterSetting ParsePrinterSetting(const char* value) {
  if (value == nullptr) return {PrinterKind::Cups, std::string()};
  std::string_view text = value;
  if (text.empty() || text == "cups") return {PrinterKind::Cups, std::string()};
  if (StartsWith(text, "cups:")) return {PrinterKind::Cups, std::string(text.substr(5))};
  if (StartsWith(text, "device:"))
    return PathSetting(PrinterKind::Device, text.substr(7), "device:");
  if (StartsWith(text, "/dev/")) return {PrinterKind::Device, std::string(text)};
  if (StartsWith(text, "file:")) return PathSetting(PrinterKind::File, text.substr(5), "file:");
  return {PrinterKind::None, "GLYPHO_PRINTER=\"" + std::string(text) + "\" is not understood"};
}

uint8_t StatusFromParallelPort(uint8_t raw) {
  // Bits 0-2 of the register carry nothing; the BIOS uses bit 0 for its own time-out.
  return static_cast<uint8_t>((raw ^ 0x48) & 0xF8);
}

uint8_t StatusFromUsbPrinter(uint8_t raw) {
  uint8_t status = 0x80;              // not busy
  status |= raw & 0x30;               // paper empty, selected: the same bits
  if (!(raw & 0x08)) status |= 0x08;  // "not error" clear: an I/O error
  return status;
}

uint8_t StatusFromQueue(const QueueState& queue) {
  if (!queue.schedulerReached) return kStatusDeviceFailure;
  if (!queue.destinationFound) return kStatusNotConnected;
  uint8_t status = kStatusReady;
  if (AnyOutOfMediaReason(queue.reasons)) status |= 0x20;
  if (queue.state == 5 || !queue.accepting) status &= static_cast<uint8_t>(~0x10);
  return status;
}
