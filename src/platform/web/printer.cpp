// The printer on the page: each job is kept in memory and, when it ends, offered to the user as
// a download. A job of text (the request form) becomes a UTF-8 text file that any editor shows,
// its line ends and form feed kept; a job of another format keeps its bytes as they are. The
// printer is always ready: the browser asks where to put the file.
#include "platform/printer.h"

#include <string>

#include "platform/base/cp437_unicode.h"
#include "platform/web/web_state.h"

namespace {

constexpr uint8_t kStatusReady = 0x90;  // selected, not busy
constexpr int kDeviceWriteFault = 160;

std::string job;
std::string jobTitle = "Glypho request form";
std::string jobFormat;  // empty: the request form, raw text

// Code page 437 text as UTF-8; the control characters (line ends, form feed) stay themselves.
std::string TextOfForm(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    const auto ch = static_cast<uint8_t>(c);
    AppendUtf8(text, ch < 0x20 || ch == 0x7F ? char32_t{ch} : Cp437ToUnicode(ch));
  }
  return text;
}

}  // namespace

void PrinterOpen() {}

uint8_t PrinterStatusByte() {
  return kStatusReady;
}

bool PrinterWrite(const std::string& bytes) {
  job += bytes;
  return true;
}

bool PrinterEndJob() {
  if (job.empty()) return true;
  if (jobFormat.empty() || jobFormat == "text/plain") {
    PageOfferDownload(jobTitle + ".txt", TextOfForm(job), "text/plain;charset=utf-8");
  } else {
    const std::string extension = jobFormat == "application/pdf" ? ".pdf" : "";
    PageOfferDownload(jobTitle + extension, job, jobFormat);
  }
  job.clear();
  return true;
}

void PrinterDescribeJobs(const std::string& title, const std::string& format) {
  jobTitle = title;
  jobFormat = format;
}

int PrinterFailureCode() {
  return kDeviceWriteFault;
}

std::string PrinterDescription() {
  return "download";
}
