// Where the PDF goes while it is drawn: a file, replaced only once the new one is complete and on
// disk (through a link, the file it leads to), a device or a FIFO written as a stream, standard
// output, or the printer of the GLYPHO_PRINTER setting as one job.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "glyphoprint/glyphoprint.h"
#include "platform/base/write_all.h"
#include "platform/printer.h"
#include "screen/printer_status.h"

namespace {

// The platform's write-all loop, leaving errno as the failed write left it.
bool WriteAll(int fd, const std::string& bytes) {
  int err = 0;
  if (::WriteAll(fd, bytes.data(), bytes.size(), err)) return true;
  errno = err;
  return false;
}

constexpr const char* kOutcomes[] = {"ready", "out of paper", "off line", "busy",
                                     "reporting an input/output error"};

// The kind of data file a name ending in .glp or .gsr (any letter case) is for, or nullptr: the
// PDF never takes such a name.
const char* DataFileKindOf(const std::string& name) {
  if (name.size() < 4) return nullptr;
  const char* ext = name.c_str() + name.size() - 4;
  if (strcasecmp(ext, ".glp") == 0) return "a puzzle file (.glp)";
  if (strcasecmp(ext, ".gsr") == 0) return "a quotation source file (.gsr)";
  return nullptr;
}

// Makes the file that the PDF is written into beside `file`, under a name of its own; it is
// renamed over `file` once complete, so that `file` is at every moment the old one or the whole
// new one. `shown` names it in messages.
bool StartReplacing(const std::string& file, const std::string& shown, PdfOutput& out,
                    std::string& problem) {
  const size_t slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
  std::string temp = folder + ".glyphoprint-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    problem = shown + ": " + std::strerror(errno);
    return false;
  }
  // mkstemp makes the file for its owner alone; a PDF is for sharing, as any new file.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) {
    problem = shown + ": " + std::strerror(errno);
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  out.fd = fd;
  out.temp = temp;
  out.target = file;
  out.shown = shown;
  return true;
}

// Opens the device or FIFO `path` for writing, never creating or truncating anything. A FIFO
// opens only once a program reads it: its reader is awaited at most kFifoReaderWaitMs, trying
// again every kFifoRetryMs. -1 with `problem` set.
constexpr int kFifoRetryMs = 100;

int OpenStream(const std::string& path, std::string& problem) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kFifoReaderWaitMs);
  for (;;) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      struct stat info {};
      if (fstat(fd, &info) == 0 && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        // Written as any stream: a reader that is slow holds the writes up, as it should.
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return fd;
      }
      close(fd);
      problem = path + ": changed while it was opened; nothing written";
      return -1;
    }
    if (errno == EINTR) continue;
    if (errno != ENXIO || std::chrono::steady_clock::now() >= deadline) {
      problem = errno == ENXIO
                    ? path + ": a FIFO that no program reads (waited " +
                          std::to_string(kFifoReaderWaitMs / 1000) + " seconds); nothing written"
                    : path + ": " + std::strerror(errno);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kFifoRetryMs));
  }
}

// The device or FIFO `path`, written as a stream; nothing is replaced.
bool StartStream(const std::string& path, PdfOutput& out, std::string& problem) {
  const int fd = OpenStream(path, problem);
  if (fd < 0) return false;
  // A reader that goes away makes the write fail with EPIPE, reported, not a silent end.
  signal(SIGPIPE, SIG_IGN);
  out.fd = fd;
  out.shown = path;
  return true;
}

// The bytes are handed on in pieces of this size, whatever the sizes cairo writes.
constexpr size_t kWriteChunk = 64 * 1024;

bool Flush(PdfOutput& out) {
  if (out.failed || out.buffer.empty()) return !out.failed;
  if (out.toPrinter) {
    if (!PrinterWrite(out.buffer)) {
      out.failed = true;
      out.failure = "the printer (" + PrinterDescription() + ") failed: Runtime error " +
                    std::to_string(PrinterFailureCode());
    }
  } else if (!WriteAll(out.fd, out.buffer)) {
    out.failed = true;
    out.failure = out.shown + ": " + std::strerror(errno);
  }
  out.buffer.clear();
  return !out.failed;
}

}  // namespace

bool WritePdf(PdfOutput& out, const char* data, size_t length) {
  if (out.failed) return false;
  out.buffer.append(data, length);
  return out.buffer.size() < kWriteChunk || Flush(out);
}

bool FinishPdf(PdfOutput& out, std::string& problem) {
  bool ok = Flush(out);
  problem = out.failure;
  if (out.toPrinter) {
    if (ok && !PrinterEndJob()) {
      problem = "the printer (" + PrinterDescription() + ") failed: Runtime error " +
                std::to_string(PrinterFailureCode());
      ok = false;
    }
    return ok;
  }
  if (ok && !out.temp.empty() && fsync(out.fd) != 0) {
    ok = false;
    problem = out.shown + ": " + std::strerror(errno);
  }
  // Standard output stays open for whoever else writes it.
  if (out.fd != STDOUT_FILENO && close(out.fd) != 0 && ok) {
    ok = false;
    problem = out.shown + ": " + std::strerror(errno);
  }
  out.fd = -1;
  if (!out.temp.empty()) {
    if (ok && rename(out.temp.c_str(), out.target.c_str()) != 0) {
      ok = false;
      problem = out.shown + ": " + std::strerror(errno);
    }
    if (!ok) unlink(out.temp.c_str());
  }
  return ok;
}

void AbandonPdf(PdfOutput& out) {
  if (out.fd >= 0 && out.fd != STDOUT_FILENO) close(out.fd);
  out.fd = -1;
  if (!out.temp.empty()) unlink(out.temp.c_str());
}

bool OpenPdfFile(const std::string& path, const PuzzleBook& book, PdfOutput& out,
                 std::string& problem) {
  out = PdfOutput{};
  if (path == "-") {
    struct stat stdoutInfo {};
    if (fstat(STDOUT_FILENO, &stdoutInfo) == 0 && S_ISREG(stdoutInfo.st_mode) &&
        stdoutInfo.st_dev == book.device && stdoutInfo.st_ino == book.inode) {
      problem = "standard output: is the puzzle file being printed; nothing written";
      return false;
    }
    out.fd = STDOUT_FILENO;
    out.shown = "standard output";
    return true;
  }
  if (const char* kind = DataFileKindOf(path)) {
    problem = path + ": a name for " + kind + ", not for a PDF; nothing written";
    return false;
  }
  struct stat link {};
  const bool isLink = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    // Nothing there: a new file. A link that leads nowhere is a missing path.
    if (errno == ENOENT && !isLink) return StartReplacing(path, path, out, problem);
    problem = path + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) return StartStream(path, out, problem);
  if (S_ISDIR(info.st_mode)) {
    problem = path + ": is a folder; name a file for the PDF";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = path + (S_ISSOCK(info.st_mode) ? ": is a socket" : ": is a block device") +
              "; name a file for the PDF";
    return false;
  }
  if (info.st_dev == book.device && info.st_ino == book.inode) {
    problem = path + ": is the puzzle file being printed; nothing written";
    return false;
  }
  if (!isLink) return StartReplacing(path, path, out, problem);
  // The file the link leads to is replaced; the link stays.
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    problem = path + ": " + std::strerror(errno);
    return false;
  }
  const std::string target = real;
  free(real);
  if (const char* kind = DataFileKindOf(target)) {
    problem = path + ": leads to " + kind + ", not to a PDF; nothing written";
    return false;
  }
  return StartReplacing(target, path, out, problem);
}

bool OpenPdfPrinter(const std::string& title, PdfOutput& out, std::string& problem) {
  out = PdfOutput{};
  PrinterOpen();
  const int outcome = PrinterStatus();
  if (outcome != 0) {
    problem =
        "the printer (" + PrinterDescription() + ") is not ready: it is " + kOutcomes[outcome];
    return false;
  }
  PrinterDescribeJobs(title, "application/pdf");
  out.toPrinter = true;
  out.shown = "the printer";
  return true;
}
