// Where the PDF goes: a file, replaced only once the new one is complete and on disk (through a
// link, the file it leads to), a device or a FIFO written as a stream, standard output, or the
// printer of the GLYPHO_PRINTER setting as one job.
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

// Writes the PDF beside `file` under a name of its own and renames it over `file`, so that
// `file` is at every moment the old one or the whole new one. `shown` names it in messages.
bool ReplaceFile(const std::string& file, const std::string& shown, const std::string& pdf,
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
  bool ok = fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, pdf) && fsync(fd) == 0;
  int err = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && rename(temp.c_str(), file.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    problem = shown + ": " + std::strerror(err);
  }
  return ok;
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

// Writes the PDF into the device or FIFO `path` as a stream; nothing is replaced.
bool StreamInto(const std::string& path, const std::string& pdf, std::string& problem) {
  const int fd = OpenStream(path, problem);
  if (fd < 0) return false;
  // A reader that goes away makes the write fail with EPIPE, reported, not a silent end.
  signal(SIGPIPE, SIG_IGN);
  bool ok = WriteAll(fd, pdf);
  int err = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) problem = path + ": " + std::strerror(err);
  return ok;
}

}  // namespace

bool WritePdfFile(const std::string& path, const std::string& pdf, const PuzzleBook& book,
                  std::string& problem) {
  if (path == "-") {
    struct stat out {};
    if (fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) && out.st_dev == book.device &&
        out.st_ino == book.inode) {
      problem = "standard output: is the puzzle file being printed; nothing written";
      return false;
    }
    if (WriteAll(STDOUT_FILENO, pdf)) return true;
    problem = std::string("standard output: ") + std::strerror(errno);
    return false;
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
    if (errno == ENOENT && !isLink) return ReplaceFile(path, path, pdf, problem);
    problem = path + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) return StreamInto(path, pdf, problem);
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
  if (!isLink) return ReplaceFile(path, path, pdf, problem);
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
  return ReplaceFile(target, path, pdf, problem);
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
