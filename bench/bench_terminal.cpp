// The figures taken with the real programs in a pseudo-terminal (read back through libvterm):
// bytes sent per keystroke beside the least that shows the change and a full repaint, keystroke
// latency beside the pseudo-terminal's own round trip, CPU time while idle, start-up and exit
// beside `dialog --menu`, and peak memory over a scripted session.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "bench/bench.h"
#include "bench/screen_cost.h"
#include "e2e/xterm_keys.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Letters and moves are measured 30 times each; opening and closing help take a third of that, 10
// times.
constexpr int kRoundsPerAction = 30;
constexpr int kLatencyKeys = 1000;
constexpr int kIdleSeconds = 5;
constexpr int kStartRuns = 15;

double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Throws on a failed step, so a program that shows something unexpected ends the benchmark instead
// of leaving a figure taken on the wrong screen.
void Require(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

PtyOptions GlyphoOptions() {
  PtyOptions options;
  options.program = BinaryPath("glypho");
  options.args = {"/nl"};
  return options;
}

PtyOptions DialogOptions() {
  PtyOptions options;
  options.program = "/usr/bin/dialog";
  options.args = {
      "--menu", "Choose an entry", "12", "40",           "4", "1",   "Create Glyphograms",
      "2",      "Play GLYPHO",     "3",  "Announcement", "4", "Quit"};
  return options;
}

// Takes in an update: the first output within firstMs, then until none came for quietMs.
void WaitForUpdate(PtyTerminal& term, int firstMs = 2000, int quietMs = 40) {
  // The first wait allows for a slow answer; the second gathers the rest of an update that arrives
  // in pieces. A byte count taken before both are over would leave part of the update to the next
  // measurement.
  term.Pump(firstMs);
  term.Settle(quietMs);
}

// Keeps taking in output (there should be none) for the given time.
void PumpFor(PtyTerminal& term, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    // duration_cast cuts off fractions, so with 0.4 ms left the wait would be 0 and the loop would
    // spin; the added 1 makes it sleep, at the price of running over by about a millisecond.
    term.Pump(
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count()) +
        1);
  }
}

// True once the program has ended (not yet reaped, so the harness can still collect it).
bool HasExited(pid_t pid) {
  siginfo_t info{};
  // With WNOHANG, waitid also returns 0 when the child is still running and then leaves si_pid at
  // 0. That is why info starts zeroed and si_pid is compared as well.
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

// Pumps output until the program has ended; the master side reports the hangup at once, so this
// notices the end within microseconds.
void WaitForEnd(PtyTerminal& term) {
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (!HasExited(term.Pid())) {
    // Pumping while waiting also takes in the program's last output, and the short wait of 2 lets
    // the loop look at the process again soon. After 5 seconds the run fails instead of hanging.
    Require(Clock::now() < end, "the program did not end");
    term.Pump(2);
  }
}

// Returns what follows the field name, leading blanks included, which the callers' stream reads
// skip. The name must stand at the start of the line, so "voluntary_ctxt_switches:" does not match
// inside "nonvoluntary_ctxt_switches:". A missing file or field gives an empty string, which the
// callers turn into 0.
std::string ProcField(pid_t pid, const char* file, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return line.substr(std::string(field).size());
  }
  return std::string();
}

// CPU time on the processor so far (ns, from the scheduler's own count) and the times the
// process was woken or put off the processor.
struct ProcessUsage {
  double cpuMs;
  long switches;
};

ProcessUsage UsageOf(pid_t pid) {
  // Both values count from the start of the process, so a caller takes two samples and subtracts,
  // as MeasureIdle does.
  ProcessUsage usage{};
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  in >> ns;
  usage.cpuMs = ns / 1e6;
  // The two kinds of context switch are added up: sleeping and waking again shows in the first,
  // being put off the processor in the second.
  for (const char* field : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
    std::istringstream value(ProcField(pid, "status", field));
    long count = 0;
    value >> count;
    usage.switches += count;
  }
  return usage;
}

// VmHWM is the highest resident size so far, in KiB. It has to be read while the program still
// runs, since an ended process has no memory lines in its status; callers therefore ask before
// they send the quit key.
double PeakResidentBytes(pid_t pid) {
  std::istringstream field(ProcField(pid, "status", "VmHWM:"));
  double kib = 0;
  field >> kib;
  return kib * 1024.0;
}

std::vector<std::string> ScreenRows(PtyTerminal& term) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(term.RowText(row));
  return rows;
}

// Sorts its own copy, so the caller's order is kept. It needs at least one value, and for an even
// count takes the upper of the two middle ones: of 1000 values, index 500.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  // Nearest rank: for p = 0.99 and 1000 values this is 990 - 1 = 989, the 990th smallest value, so
  // ten slower ones lie above it.
  size_t index = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
  return values[std::min(index, values.size() - 1)];
}

// From the main menu of glypho to the solving screen of Glyphogram 1 of BENCH.GLP.
void OpenSolvingScreen(PtyTerminal& term) {
  // A key is sent only after the text of the screen that should take it has shown, or it could
  // reach the screen before. The rows and texts must match what glypho draws. The last Settle
  // keeps late output of the opening out of the next byte count.
  term.Send(kF2);
  Require(term.WaitForText(6, "BENCH"), "the file chooser did not show BENCH");
  term.Send("\r");
  Require(term.WaitForText(13, "and contains 1 Glyphogram(s)."), "no file panel");
  term.Send("x");
  Require(term.WaitForText(6, "Glyphogram number 1"), "no list of Glyphograms");
  term.Send("\r");
  Require(term.WaitForText(25, "F10/Esc-Quit"), "no solving screen");
  term.Settle(100);
}

void StartAtMainMenu(PtyTerminal& term) {
  Require(term.Started(), "glypho did not start");
  Require(term.WaitForText(17, "F4 Quit"), "glypho showed no main menu");
  term.Settle(100);
}

// --- 3. Idle cost.
void MeasureIdle(PtyTerminal& term, const std::string& where, bool noWakeups = false) {
  // The screen must have settled before this call, or leftover output would count as idle output.
  // The budget looks at the CPU time alone: 5 ms used in the 5 seconds gives a ratio of 0.001 and
  // passes.
  const uint64_t bytes = term.BytesReceived();
  const ProcessUsage before = UsageOf(term.Pid());
  PumpFor(term, kIdleSeconds * 1000);
  const ProcessUsage after = UsageOf(term.Pid());
  const double cpuMs = after.cpuMs - before.cpuMs;
  const long wakeups = after.switches - before.switches;
  const double busyMs = kIdleSeconds * 1000.0;
  AddBenchRow("Idle CPU, 5 s " + where + " (" + std::to_string(wakeups) + " wakeups, " +
                  std::to_string(term.BytesReceived() - bytes) + " B)",
              FormatMs(cpuMs), "PC busy loop " + FormatMs(busyMs), cpuMs / busyMs, "< 10 ms",
              cpuMs < 10.0);
  // The CPU budget alone would pass a program that wakes often but briefly, so this row judges the
  // number of wakeups and accepts only 0. Its reference is 5 * 18 = 90 ticks.
  if (noWakeups) {
    // A timed wait is showing: it sleeps until its end or a key, without waking in between.
    AddBenchRow("Idle wakeups, 5 s " + where, std::to_string(wakeups),
                "PC timer ticks " + std::to_string(kIdleSeconds * 18),
                wakeups / (kIdleSeconds * 18.0), "0", wakeups == 0);
  }
}

// --- 1. Bytes per keystroke.
struct ActionBytes {
  // The numbers are sums over the rounds; AddBytesRows divides them by count, so at least one
  // round must have been measured before they are reported.
  uint64_t sent = 0;
  size_t least = 0;
  size_t leastWithRepeat = 0;  // the least where the terminal has REP
  size_t cells = 0;
  int count = 0;
};

void MeasureAction(PtyTerminal& term, const std::string& keys, ActionBytes& totals) {
  // The order is fixed: shot, byte count, keys, wait, byte count, shot. The two shots give the
  // change that the least cost is computed for, and the bytes between are what the program really
  // sent for it, so output from elsewhere in that span would spoil the ratio.
  const ScreenShot before = TakeScreenShot(term);
  const uint64_t start = term.BytesReceived();
  term.Send(keys);
  WaitForUpdate(term);
  totals.sent += term.BytesReceived() - start;
  const ScreenShot after = TakeScreenShot(term);
  totals.least += LeastUpdateBytes(before, after);
  totals.leastWithRepeat += LeastUpdateBytes(before, after, true);
  totals.cells += CountChangedCells(before, after);
  ++totals.count;
}

struct RepaintFigures {
  double sent = 0;
  double glyphs = 0;            // the screen's glyphs and colour changes
  double glyphsWithRepeat = 0;  // the same with REP for runs of one glyph
};

RepaintFigures MeasureRepaint(PtyTerminal& term) {
  uint64_t total = 0;
  size_t least = 0;
  size_t leastWithRepeat = 0;
  constexpr int kRepaints = 5;
  for (int i = 0; i < kRepaints; ++i) {
    const uint64_t start = term.BytesReceived();
    term.Signal(SIGWINCH);  // the same size: the presenter repaints everything
    WaitForUpdate(term);
    total += term.BytesReceived() - start;
    const ScreenShot shot = TakeScreenShot(term);
    least += RepaintBytes(shot);
    leastWithRepeat += RepaintBytes(shot, true);
  }
  // The values go in by position, in the order of the RepaintFigures fields. All three are
  // doubles, so reordering the fields would still compile and would mix up the figures.
  return RepaintFigures{static_cast<double>(total) / kRepaints,
                        static_cast<double>(least) / kRepaints,
                        static_cast<double>(leastWithRepeat) / kRepaints};
}

// Gives back two things: the mean bytes sent as the result, used as the yardstick for the 1/20
// budget, and all three means through figures, for the later row with REP.
double FullRepaintBytes(PtyTerminal& term, RepaintFigures& figures) {
  figures = MeasureRepaint(term);
  AddBenchRow("Bytes: full repaint (SIGWINCH)", FormatBytes(figures.sent),
              "glyphs + colours " + FormatBytes(figures.glyphs), figures.sent / figures.glyphs,
              "<= 1.2 x", figures.sent <= 1.2 * figures.glyphs);
  return figures.sent;
}

// One row of bytes sent beside a reference, with its budget.
void AddBytesBesideRow(const std::string& figure, double sent, const std::string& referenceLabel,
                       double reference, double budget) {
  char limit[32];
  // The printed limit comes from the same number that decides the verdict, so the two change
  // together; the text shows one decimal.
  std::snprintf(limit, sizeof limit, "<= %.1f x", budget);
  AddBenchRow(figure, FormatBytes(sent), referenceLabel + " " + FormatBytes(reference),
              sent / reference, limit, sent <= budget * reference);
}

void AddBytesRows(const std::string& action, const ActionBytes& totals, double full,
                  double budget) {
  // Means per keystroke: 360 bytes sent over 30 rounds against a least of 300 gives 12 against 10,
  // a ratio of 1.2, which passes a budget of 1.5.
  const double sent = static_cast<double>(totals.sent) / totals.count;
  const double least = static_cast<double>(totals.least) / totals.count;
  const double cells = static_cast<double>(totals.cells) / totals.count;
  char label[96];
  std::snprintf(label, sizeof label, "Bytes/keystroke: %s (%.0f cells)", action.c_str(), cells);
  char limit[32];
  std::snprintf(limit, sizeof limit, "<= %.1f x least", budget);
  AddBenchRow(label, FormatBytes(sent), "least " + FormatBytes(least), sent / least, limit,
              sent <= budget * least);
  // With a full repaint of 4000 bytes and a least of 240, 240 * 20 = 4800 is over 4000, so the row
  // is marked n/a and its budget text shows 0.060.
  if (least * 20 >= full) {
    // The change itself is more than a twentieth of the screen: no presenter can meet that.
    char budget[48];
    // This text hides the numeric budget parameter inside the block, where the verdict no longer
    // depends on it.
    std::snprintf(budget, sizeof budget, "< 1/20: least is %.3f", least / full);
    AddBenchRow("  the same, beside a full repaint", FormatBytes(sent),
                "full repaint " + FormatBytes(full), sent / full, budget, Verdict::NotApplicable);
    return;
  }
  AddBenchRow("  the same, beside a full repaint", FormatBytes(sent),
              "full repaint " + FormatBytes(full), sent / full, "< 1/20 of full", sent * 20 < full);
}

void MeasureKeystrokeBytes(PtyTerminal& term) {
  ActionBytes letters, moves, helpOpen, helpClose;
  for (int k = 0; k < kRoundsPerAction; ++k) {
    // k % 26 runs from A to Z and then from A to D in rounds 26 to 29. Typing and moving
    // alternate, so a letter is typed after the Hilite has been moved on from the last one.
    MeasureAction(term, std::string(1, static_cast<char>('A' + k % 26)), letters);
    MeasureAction(term, kRight, moves);
  }
  for (int k = 0; k < kRoundsPerAction / 3; ++k) {
    // Opening and closing come in pairs, so the solving screen is back when the full repaint below
    // is measured.
    MeasureAction(term, kF1, helpOpen);
    MeasureAction(term, "x", helpClose);  // any key closes the help window
  }
  RepaintFigures repaint;
  // Measured before the rows are added, because AddBytesRows needs the full repaint as its second
  // reference.
  const double full = FullRepaintBytes(term, repaint);
  AddBytesRows("letter typed", letters, full, 1.5);
  AddBytesRows("Hilite moved", moves, full, 1.5);
  AddBytesRows("help opened", helpOpen, full, 1.2);
  AddBytesRows("help closed", helpClose, full, 1.2);
  // xterm has REP: the least it needs is less again.
  for (const auto& [action, totals] :
       {std::pair<const char*, const ActionBytes*>{"help opened", &helpOpen},
        std::pair<const char*, const ActionBytes*>{"help closed", &helpClose}}) {
    AddBytesBesideRow(std::string("Bytes, xterm-256color: ") + action,
                      static_cast<double>(totals->sent) / totals->count, "least with REP",
                      static_cast<double>(totals->leastWithRepeat) / totals->count, 1.1);
  }
  AddBytesBesideRow("Bytes, xterm-256color: full repaint", repaint.sent, "least with REP",
                    repaint.glyphsWithRepeat, 1.1);
}

// The same on a vt220 (no colours, no REP, an sgr0 that also selects the character set).
void MeasureVt220Bytes() {
  PtyOptions options = GlyphoOptions();
  options.term = "vt220";
  PtyTerminal term(options);
  StartAtMainMenu(term);
  OpenSolvingScreen(term);
  ActionBytes helpOpen, helpClose;
  for (int k = 0; k < kRoundsPerAction / 3; ++k) {
    MeasureAction(term, kF1, helpOpen);
    MeasureAction(term, "x", helpClose);
  }
  // Here the plain least is the reference, not the one with REP, which this terminal lacks.
  const RepaintFigures repaint = MeasureRepaint(term);
  AddBytesBesideRow("Bytes, vt220: help opened",
                    static_cast<double>(helpOpen.sent) / helpOpen.count, "least",
                    static_cast<double>(helpOpen.least) / helpOpen.count, 1.2);
  AddBytesBesideRow("Bytes, vt220: help closed",
                    static_cast<double>(helpClose.sent) / helpClose.count, "least",
                    static_cast<double>(helpClose.least) / helpClose.count, 1.2);
  AddBytesBesideRow("Bytes, vt220: full repaint", repaint.sent, "least", repaint.glyphs, 1.2);
  // Leaves one screen at a time, from the solving screen to the list, the main menu and the end,
  // and waits for each to show before the next key.
  term.Send(kF10);
  Require(term.WaitForText(6, "Glyphogram number 1"), "no list after the solving loop");
  term.Send("\x1b");
  Require(term.WaitForText(17, "F4 Quit"), "no main menu after playing");
  term.Send(kF4);
  Require(term.WaitForExit(), "glypho did not end");
}

// --- 2. Keystroke latency: letters typed on the Hilite, until its letter shows.
std::vector<double> LetterLatencies(PtyTerminal& term, int column, int row) {
  std::vector<double> ms;
  char32_t shown = term.Cell(column, row).ch;
  for (int i = 0; i < kLatencyKeys; ++i) {
    char letter = static_cast<char>('A' + i % 26);
    // The letter must differ from the one in the cell, or the wait below would succeed before the
    // key was handled. If the cell already shows A, the first round sends B; the second would send
    // B again and so sends C, and the shift goes on, with Z stepping to A.
    if (static_cast<char32_t>(letter) == shown) letter = letter == 'Z' ? 'A' : letter + 1;
    const auto start = Clock::now();
    term.Send(std::string(1, letter));
    Require(term.WaitUntil(
                [&] { return term.Cell(column, row).ch == static_cast<char32_t>(letter); }, 2000),
            "a typed letter did not show");
    ms.push_back(MsBetween(start, Clock::now()));
    shown = static_cast<char32_t>(letter);
  }
  return ms;
}

// The floor under any program: cat echoing each byte back through the same pseudo-terminal.
std::vector<double> EchoLatencies() {
  PtyOptions options;
  options.program = "/bin/sh";
  // Raw mode without echo makes sure that the byte coming back was sent by cat and not by the
  // terminal driver. "ready" is printed only once stty has succeeded, so no key is sent before
  // that, and exec puts cat in the shell's place.
  options.args = {"-c", "stty raw -echo && echo ready && exec cat"};
  PtyTerminal term(options);
  Require(term.WaitForTextAnywhere("ready"), "the echo reference did not start");
  std::vector<double> ms;
  for (int i = 0; i < kLatencyKeys; ++i) {
    // The same letter is sent in all rounds, so the round trip is recognised by the growing byte
    // count and not by what the screen shows.
    const uint64_t before = term.BytesReceived();
    const auto start = Clock::now();
    term.Send("a");
    Require(term.WaitUntil([&] { return term.BytesReceived() > before; }, 2000), "no echo");
    ms.push_back(MsBetween(start, Clock::now()));
  }
  return ms;
}

void MeasureLatency(PtyTerminal& term, const KeyEntry& hilite) {
  // The typed letters are looked for in this one cell, so the Hilite must stand on the given key
  // entry when this is called; otherwise LetterLatencies throws after its 2 second wait.
  const std::vector<double> glypho = LetterLatencies(term, hilite.x + 2, hilite.y);
  const std::vector<double> echo = EchoLatencies();
  const double median = Median(glypho);
  const double echoMedian = Median(echo);
  AddBenchRow("Keystroke latency, median of 1000", FormatMs(median),
              "pty echo (cat) " + FormatMs(echoMedian), median / echoMedian, "< 1 ms",
              median < 1.0);
  const double p99 = Percentile(glypho, 0.99);
  const double echoP99 = Percentile(echo, 0.99);
  // The verdict is a fixed true: this row reports the tail of the latencies and has no limit to
  // miss.
  AddBenchRow("Keystroke latency, 99th percentile", FormatMs(p99),
              "pty echo (cat) " + FormatMs(echoP99), p99 / echoP99, "(reported)", true);
}

// --- 4. Start-up and exit, beside dialog.
struct StartTimes {
  std::vector<double> toFrame;
  std::vector<double> toExit;
  double peakBytes = 0;
};

void TimeOneStart(const PtyOptions& options, const std::vector<std::string>& frame,
                  const std::string& quitKeys, StartTimes& times) {
  // The clock starts before the terminal object is made, so opening the pseudo-terminal and
  // starting the program are part of the time to the first frame, for both programs alike.
  const auto start = Clock::now();
  PtyTerminal term(options);
  Require(term.Started(), options.program + " did not start");
  // All 25 rows must equal the frame taken beforehand, so a partly drawn screen does not stop the
  // clock. It also means that the first screen has to be the same at each start.
  Require(term.WaitUntil([&] { return ScreenRows(term) == frame; }, 5000),
          options.program + " showed another first frame");
  times.toFrame.push_back(MsBetween(start, Clock::now()));
  term.Settle(30);
  // Read between the two timed spans, while the program is still alive, so reading it adds to
  // neither time.
  times.peakBytes = std::max(times.peakBytes, PeakResidentBytes(term.Pid()));
  const auto quit = Clock::now();
  term.Send(quitKeys);
  WaitForEnd(term);
  times.toExit.push_back(MsBetween(quit, Clock::now()));
  // WaitForEnd leaves the ended process uncollected, and it is collected here, after the exit time
  // has been taken.
  term.WaitForExit();
}

// The settled first screen of a program, from a run that is not timed.
std::vector<std::string> FirstFrame(const PtyOptions& options, const std::string& quitKeys) {
  PtyTerminal term(options);
  Require(term.Started(), options.program + " did not start");
  // No expected text is known yet, so long waits decide that the screen is complete; this run is
  // not timed, and its cost does not matter.
  term.Pump(3000);
  term.Settle(300);
  std::vector<std::string> frame = ScreenRows(term);
  term.Send(quitKeys);
  term.WaitForExit();
  return frame;
}

double MeasureStartUp() {
  const PtyOptions glypho = GlyphoOptions();
  const PtyOptions dialog = DialogOptions();
  Require(access(dialog.program.c_str(), X_OK) == 0,
          "dialog is not installed (make bench-deps installs it)");
  const std::vector<std::string> glyphoFrame = FirstFrame(glypho, kF4);
  const std::vector<std::string> dialogFrame = FirstFrame(dialog, "\r");
  StartTimes glyphoTimes, dialogTimes;
  for (int run = 0; run < kStartRuns; ++run) {
    // The programs take turns, so a slow spell of the machine falls on both and not on one of
    // them.
    TimeOneStart(glypho, glyphoFrame, kF4, glyphoTimes);
    TimeOneStart(dialog, dialogFrame, "\r", dialogTimes);
  }
  const double frame = Median(glyphoTimes.toFrame);
  const double dialogFrameMs = Median(dialogTimes.toFrame);
  AddBenchRow("Start-up: exec to first complete frame", FormatMs(frame),
              "dialog --menu " + FormatMs(dialogFrameMs), frame / dialogFrameMs, "<= dialog",
              frame <= dialogFrameMs);
  const double exit = Median(glyphoTimes.toExit);
  const double dialogExit = Median(dialogTimes.toExit);
  // Medians of interleaved runs; a difference under 10% is noise.
  AddBenchRow("Exit: F4 (dialog: Enter) to process end", FormatMs(exit),
              "dialog --menu " + FormatMs(dialogExit), exit / dialogExit, "<= dialog (10%)",
              exit < 1.1 * dialogExit);
  // Handed on to MeasureMemory as its reference, which is why start-up has to be measured before
  // memory.
  return dialogTimes.peakBytes;
}

// --- 6. Memory over a scripted session: menu, play and save, editor add, quit.
void MeasureMemory(double dialogPeak) {
  // A new process, because the peak covers its whole life: one used for the earlier measurements
  // would bring their memory along.
  PtyTerminal term(GlyphoOptions());
  StartAtMainMenu(term);
  OpenSolvingScreen(term);
  term.Send("e");
  WaitForUpdate(term);
  term.Send(kF9);
  WaitForUpdate(term, 500);
  term.Send("\x1b");  // back to the list
  Require(term.WaitForText(6, "Glyphogram number 1"), "no list after the solving loop");
  term.Send("\x1b");  // back to the main menu
  Require(term.WaitForText(17, "F4 Quit"), "no main menu after playing");
  term.Send(kF1);  // Create Glyphograms
  Require(term.WaitForText(13, "or press <ENTER> to Return"), "no file name prompt");
  term.Send("membench\r");
  Require(term.WaitForText(13, "Author's Name :"), "no author's name");
  term.Send(std::string("Bench Author") + kF10);
  Require(term.WaitForText(24, "Add"), "no editor command bar");
  term.Send("a");
  Require(term.WaitForText(1, "ENTER THE QUOTATION"), "no quotation screen");
  term.Send(std::string("Measure twice and cut once.") + kF10);
  Require(term.WaitForText(17, "Description :"), "no description");
  term.Send(std::string("Proverb") + kF10);
  Require(term.WaitForText(24, "Abandon"), "no Save/Abandon bar");
  term.Send("s");
  Require(term.WaitForText(13, "and contains 1 Glyphogram(s)."), "the Glyphogram was not saved");
  term.Send("q");
  Require(term.WaitForText(17, "F4 Quit"), "no main menu after the editor");
  // The relative name works because RunTerminalBenchmarks has made the bench directory the current
  // one. The check proves that the session really built a puzzle file before its memory is
  // reported.
  Require(fs::exists("membench.glp"), "the editor built no puzzle file");
  const double peak = PeakResidentBytes(term.Pid());
  term.Send(kF4);
  Require(term.WaitForExit(), "glypho did not end");
  AddBenchRow("Peak resident memory, scripted session", FormatBytes(peak),
              "dialog --menu " + FormatBytes(dialogPeak), peak / dialogPeak, "< 10 MiB",
              peak < 10.0 * 1024 * 1024);
}

}  // namespace

void RunTerminalBenchmarks() {
  const fs::path previous = fs::current_path();
  const std::string dir = MakeBenchDirectory("terminal");
  fs::current_path(dir);
  // Written after the change of directory, since the name is relative, and with exactly one
  // Glyphogram, since OpenSolvingScreen waits for "contains 1 Glyphogram(s)".
  WriteBenchPuzzleFile("BENCH.GLP", "Bench Creator", 1);
  // MeasureLatency reads the cell at this first key entry after MeasureKeystrokeBytes has moved
  // the Hilite 30 times. The Hilite must be back there by then, so changing kRoundsPerAction can
  // make the latency step fail.
  const KeyEntry hilite = FullBoardGlyphogram().keys[0];

  std::fprintf(stderr, "Terminal: idle cost, bytes per keystroke and latency\n");
  {
    // One process serves all these steps, and each leaves the screen that the next one expects, so
    // they cannot be reordered freely.
    PtyTerminal term(GlyphoOptions());
    StartAtMainMenu(term);
    MeasureIdle(term, "at the main menu");
    OpenSolvingScreen(term);
    MeasureIdle(term, "in the solving loop");
    MeasureKeystrokeBytes(term);
    MeasureLatency(term, hilite);
    term.Send(kF1);
    WaitForUpdate(term);
    MeasureIdle(term, "in the help window", true);
    term.Send("x");
    WaitForUpdate(term);
    term.Send(kF10);
    Require(term.WaitForText(6, "Glyphogram number 1"), "no list after the solving loop");
    term.Send("\x1b");
    Require(term.WaitForText(17, "F4 Quit"), "no main menu after playing");
    term.Send(kF4);
    Require(term.WaitForExit(), "glypho did not end");
  }
  std::fprintf(stderr, "Terminal: bytes on a vt220\n");
  MeasureVt220Bytes();
  std::fprintf(stderr, "Terminal: start-up and exit beside dialog\n");
  const double dialogPeak = MeasureStartUp();
  std::fprintf(stderr, "Terminal: memory over a scripted session\n");
  MeasureMemory(dialogPeak);

  // The old directory is made current again before the bench directory is removed, so the process
  // is not left standing in a deleted one.
  fs::current_path(previous);
  RemoveBenchDirectory(dir);
}
