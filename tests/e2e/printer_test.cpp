// End-to-end: the real printer kinds behind the announcement's request form. A plain file gets
// the form byte for byte from both programs; a missing printer device shows the not-ready
// message and the program goes on; a failing write ends the program with its run-time error and
// the terminal given back; the spooler without a scheduler answers "not ready" at once; and,
// where a CUPS scheduler can be started here, a raw test queue delivers the form intact while a
// stopped queue answers off line.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"
#include "test_support/cups_queues.h"
#include "test_support/file_contents.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own for each test (entered while it lasts), removed at the end.
using ScratchDir = ScopedTempDir;

struct ProbeResult {
  int exitCode = -1;
  std::string output;
  long long elapsedMs = 0;
};

// printerprobe with the given environment settings ("NAME=value"; "-NAME" unsets).
ProbeResult RunProbe(const std::vector<std::string>& env, const std::string& argument = "") {
  std::string unsets;
  std::string sets;
  for (const std::string& setting : env) {
    if (setting[0] == '-') {
      unsets += " -u '" + setting.substr(1) + "'";
    } else {
      sets += " '" + setting + "'";
    }
  }
  std::string command = "env" + unsets + sets;
  command += " '" + BinaryPath("printerprobe") + "' " + argument + " 2>&1";
  ProbeResult result;
  const auto start = std::chrono::steady_clock::now();
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[256];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The form as the real platform writes it to a plain file: the reference for the other kinds.
std::string ReferenceForm(const ScratchDir& dir) {
  const fs::path file = dir.path() / "reference.prn";
  const ProbeResult probe = RunProbe({"GLYPHO_PRINTER=file:" + file.string()}, "print");
  EXPECT_EQ(probe.exitCode, 0) << probe.output;
  return ReadText(file);
}

// The shape of the form that holds whatever its texts: 42 lines ended by CR LF, the stamp
// corners on line 21, the maker on line 30, a form feed on the last line.
void ExpectFormShape(const std::string& form) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = form.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(form.substr(start, end - start));
  }
  ASSERT_EQ(start, form.size()) << "the form ends with a line end";
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[20], std::string(64, ' ') + "\xA9" + std::string(7, ' ') + "\xAA");
  EXPECT_EQ(lines[29], std::string(22, ' ') + "BRINDLEWOOD");
  EXPECT_EQ(lines[41], "\f");
  EXPECT_EQ(lines[0], "");
}

PtyOptions ProgramWithPrinter(const char* program, const std::string& printer) {
  PtyOptions options;
  options.program = BinaryPath(program);
  options.args = {"/nl"};
  options.env = {{"GLYPHO_PRINTER", printer}};
  return options;
}

constexpr const char* kBanner = "* * *  BRINDLEWOOD  * * *";
constexpr const char* kPageTitle = " FREE  DEMO  PROGRAMS ";

TEST(PrinterEndToEnd, FilePrinterGetsTheFormFromBothPrograms) {
  struct ProgramCase {
    const char* program;
    const char* announcementKey;
    const char* quitKey;
  };
  for (const ProgramCase& c :
       {ProgramCase{"glypho", kF3, kF4}, ProgramCase{"glyphoplay", kF2, kF3}}) {
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string reference = ReferenceForm(dir);
    ExpectFormShape(reference);
    const fs::path file = dir.path() / "forms.prn";

    PtyTerminal term(ProgramWithPrinter(c.program, "file:" + file.string()));
    ASSERT_TRUE(term.WaitForText(2, kBanner)) << c.program;
    // Y prints, y prints again (appended), another key prints nothing.
    for (const char* key : {"Y", "y", "n"}) {
      term.Send(c.announcementKey);
      ASSERT_TRUE(term.WaitForText(1, kPageTitle)) << c.program << " " << key;
      term.Send(key);
      ASSERT_TRUE(term.WaitForText(2, kBanner)) << c.program << " " << key;
    }
    term.Send(c.quitKey);
    ASSERT_TRUE(term.WaitForExit()) << c.program;
    EXPECT_EQ(WEXITSTATUS(term.Status()), 0) << c.program;
    EXPECT_EQ(ReadText(file), reference + reference) << c.program;
  }
}

TEST(PrinterEndToEnd, MissingDeviceIsNotReadyAndTheProgramGoesOn) {
  PtyTerminal term(ProgramWithPrinter("glypho", "/dev/glypho-no-such-printer"));
  ASSERT_TRUE(term.WaitForText(2, kBanner));
  term.Send(kF3);
  ASSERT_TRUE(term.WaitForText(23, "print the form by typing Y."));
  term.Send("Y");
  ASSERT_TRUE(term.WaitForText(13, "The printer is not ready"));
  const PtyCell corner = term.Cell(25, 12);
  EXPECT_EQ(corner.ch, U'╔');
  EXPECT_EQ(corner.fg, kAnsiOfPc[14]);
  EXPECT_EQ(corner.bg, kAnsiOfPc[4]);
  EXPECT_EQ(term.Cell(52, 14).ch, U'╝');
  // The key closes the message and leaves the page for the main menu.
  term.Send("x");
  ASSERT_TRUE(term.WaitForText(2, kBanner));
  term.Send(kF4);
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(WEXITSTATUS(term.Status()), 0);
}

TEST(PrinterEndToEnd, WriteFailureEndsWithItsRunTimeErrorAndGivesTheTerminalBack) {
  struct Case {
    std::string printer;
    int code;
  };
  // A device's failure is a device write fault; a file's is its disk's error (here: full).
  // The kernel's full device, as a node of the test's own.
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string full = (dir.path() / "full").string();
  if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "needs mknod";
  for (const Case& c : {Case{"device:" + full, 160}, Case{"file:" + full, 101}}) {
    PtyTerminal term(ProgramWithPrinter("glypho", c.printer));
    ASSERT_TRUE(term.WaitForText(2, kBanner)) << c.printer;
    term.Send(kF3);
    ASSERT_TRUE(term.WaitForText(1, kPageTitle)) << c.printer;
    term.Send("y");
    ASSERT_TRUE(term.WaitForExit()) << c.printer;
    ASSERT_TRUE(WIFEXITED(term.Status())) << c.printer;
    EXPECT_EQ(WEXITSTATUS(term.Status()), c.code) << c.printer;
    EXPECT_FALSE(term.AltScreen()) << c.printer;
    EXPECT_TRUE(term.WaitForTextAnywhere("Runtime error " + std::to_string(c.code))) << c.printer;
  }
}

TEST(PrinterEndToEnd, EachKindAnswersTheReadyTest) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  struct Case {
    std::string printer;
    int outcome;
  };
  const std::vector<Case> cases = {
      {"file:" + (dir.path() / "new.prn").string(), 0},
      {"file:" + (dir.path() / "no-such-folder" / "x.prn").string(), 4},
      {"device:" + (dir.path() / "null").string(), 0},  // a device without status lines
      {"device:/dev/glypho-no-such-printer", 2},
      {"lpt1", 2},  // not a form of the setting: no printer
  };
  // The kernel's null device, as a node of the test's own, takes what it is sent.
  const bool madeNull = mknod((dir.path() / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  for (const Case& c : cases) {
    if (!madeNull && c.printer.find("/null") != std::string::npos) continue;  // needs mknod
    const ProbeResult probe = RunProbe({"GLYPHO_PRINTER=" + c.printer});
    EXPECT_EQ(probe.exitCode, 0) << c.printer;
    EXPECT_NE(probe.output.find("outcome " + std::to_string(c.outcome)), std::string::npos)
        << c.printer << ": " << probe.output;
  }
  EXPECT_TRUE(fs::exists(dir.path() / "new.prn")) << "a plain file is created when missing";
}

TEST(PrinterEndToEnd, SpoolerThatDoesNotAnswerIsNotReadyWithinAboutASecond) {
  // A loopback port that accepts connections and never answers: a scheduler that hangs.
  const int silent = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(silent, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(silent, 8), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string hung = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

  struct Case {
    const char* what;
    std::vector<std::string> env;
    const char* argument;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {"no scheduler", {"CUPS_SERVER=/nonexistent/glypho-cups.sock", "-GLYPHO_PRINTER"}, "", 0},
      {"no scheduler, named queue",
       {"CUPS_SERVER=/nonexistent/glypho-cups.sock", "GLYPHO_PRINTER=cups:office"},
       "",
       0},
      {"hung scheduler", {"CUPS_SERVER=" + hung, "GLYPHO_PRINTER=cups:office"}, "", 0},
      {"hung scheduler, printing", {"CUPS_SERVER=" + hung, "GLYPHO_PRINTER=cups"}, "print", 2},
  };
  for (const Case& c : cases) {
    const ProbeResult probe = RunProbe(c.env, c.argument);
    EXPECT_EQ(probe.exitCode, c.exitCode) << c.what << ": " << probe.output;
    EXPECT_NE(probe.output.find("outcome 4"), std::string::npos) << c.what << ": " << probe.output;
    EXPECT_LT(probe.elapsedMs, 2000) << c.what;
  }
  close(silent);
}

TEST(PrinterEndToEnd, CupsRawQueueDeliversTheFormAndAStoppedQueueIsOffLine) {
  const TestCupsScheduler cups;
  if (!cups.Installed()) GTEST_SKIP() << "cupsd is not installed (Debian package cups)";
  ASSERT_EQ(cups.why(), "");

  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string reference = ReferenceForm(dir);

  struct StatusCase {
    const char* what;
    std::vector<std::string> env;
    int outcome;
  };
  const std::vector<StatusCase> statuses = {
      {"the test queue", {"GLYPHO_PRINTER=cups:glypho-test"}, 0},
      {"the stopped queue", {"GLYPHO_PRINTER=cups:glypho-test-stopped"}, 2},
      {"no such queue", {"GLYPHO_PRINTER=cups:glypho-no-such-queue"}, 2},
      // The default destination, as the user's LPDEST names it.
      {"default: the stopped queue", {"-GLYPHO_PRINTER", "LPDEST=glypho-test-stopped"}, 2},
      {"default: the test queue", {"-GLYPHO_PRINTER", "LPDEST=glypho-test"}, 0},
  };
  for (const StatusCase& c : statuses) {
    std::vector<std::string> env = c.env;
    env.push_back(cups.ServerSetting());
    const ProbeResult probe = RunProbe(env);
    EXPECT_NE(probe.output.find("outcome " + std::to_string(c.outcome)), std::string::npos)
        << c.what << ": " << probe.output;
  }

  const ProbeResult printed =
      RunProbe({cups.ServerSetting(), "GLYPHO_PRINTER=cups:glypho-test"}, "print");
  ASSERT_EQ(printed.exitCode, 0) << printed.output;
  const std::set<fs::path> arrived = cups.NewJobs({}, 30000);
  ASSERT_EQ(arrived.size(), 1u) << "one job reaches the backend";
  EXPECT_EQ(ReadText(*arrived.begin()), reference);
}

}  // namespace
