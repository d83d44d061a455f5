// Where the PDF goes: a file, replaced only once the new one is complete and on disk, standard
// output, or the printer of the GLYPHO_PRINTER setting as one job.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "glyphoprint/glyphoprint.h"
#include "platform/printer.h"
#include "screen/printer_status.h"

namespace {

bool WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

constexpr const char* kOutcomes[] = {"ready", "out of paper", "off line", "busy",
                                     "reporting an input/output error"};

}  // namespace

bool WritePdfFile(const std::string& path, const std::string& pdf, std::string& problem) {
  if (path == "-") {
    if (WriteAll(STDOUT_FILENO, pdf)) return true;
    problem = std::string("standard output: ") + std::strerror(errno);
    return false;
  }
  // The new file is written beside the old one under a name of its own and renamed over it.
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string temp = folder + ".glyphoprint-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    problem = path + ": " + std::strerror(errno);
    return false;
  }
  // mkstemp makes the file for its owner alone; a PDF is for sharing, as any new file.
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, pdf) && fsync(fd) == 0;
  int err = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    problem = path + ": " + std::strerror(err);
  }
  return ok;
}

bool SendPdfToPrinter(const std::string& pdf, const std::string& title, std::string& problem) {
  PrinterOpen();
  const int outcome = PrinterStatus();
  if (outcome != 0) {
    problem =
        "the printer (" + PrinterDescription() + ") is not ready: it is " + kOutcomes[outcome];
    return false;
  }
  PrinterDescribeJobs(title, "application/pdf");
  if (!PrinterWrite(pdf) || !PrinterEndJob()) {
    problem = "the printer (" + PrinterDescription() + ") failed: Runtime error " +
              std::to_string(PrinterFailureCode());
    return false;
  }
  return true;
}
