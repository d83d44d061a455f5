// The pseudo-terminal harness: forkpty, libvterm as the terminal, and the child's bookkeeping.
#include "e2e/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

// Runs a program on the far side of a pseudo-terminal and keeps a libvterm screen in step with
// what it writes. Output goes from Pump through Feed into libvterm, whose callbacks update the
// cached modes and the bell count, and whose own replies go back to the program through OnOutput
// and Send. Nothing reads in the background: output reaches the screen only while something pumps,
// so a test waits or settles before it reads cells. Callers count rows and columns from 1,
// libvterm from 0.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The default is tested first because libvterm marks it with a flag beside the indexed or RGB
// type, so a default colour would also pass as one of those. Red text set by SGR 31 gives 1, text
// with no colour set gives -1.
int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // a direct RGB colour: not what these programs send
}

}  // namespace

std::string BinaryPath(const std::string& name) {
  return std::string(GLYPHO_BIN_DIR) + "/" + name;
}

PtyOptions ProgramOptions(const std::string& name, std::vector<std::string> args) {
  PtyOptions options;
  options.program = BinaryPath(name);
  options.args = std::move(args);
  return options;
}

PtyTerminal::PtyTerminal(const PtyOptions& options) {
  vt_ = vterm_new(options.rows, options.columns);
  vterm_set_utf8(vt_, 1);
  // Answers that libvterm makes itself, such as a cursor position report, reach the program as
  // terminal input.
  vterm_output_set_callback(vt_, OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  // libvterm keeps the pointer to this table and does not copy it, so the table is a member that
  // lives as long as vt_.
  callbacks_.settermprop = OnTermProp;
  callbacks_.bell = OnBell;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  // Without this libvterm has no second buffer and refuses a program's switch to the alternate
  // screen.
  vterm_screen_enable_altscreen(screen_, 1);
  // The hard reset comes after the callbacks are set, so the cursor properties it establishes are
  // reported to OnTermProp too.
  vterm_screen_reset(screen_, 1);

  winsize size{};
  // Only a negative value falls back to the screen's size: with rows 25 and reportedRows 0 the
  // program is told 0 rows.
  size.ws_row =
      static_cast<unsigned short>(options.reportedRows >= 0 ? options.reportedRows : options.rows);
  size.ws_col = static_cast<unsigned short>(options.reportedColumns >= 0 ? options.reportedColumns
                                                                         : options.columns);
  std::vector<std::string> argv = {options.program};
  argv.insert(argv.end(), options.args.begin(), options.args.end());

  // The size is set on the pseudo-terminal before the program starts, so its first size query
  // already sees it. If the fork fails, pid_ is -1 and Started() is false.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // the fatal-signal tests must not leave core files
    setenv("TERM", options.term.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    // These would leak in from the shell that runs the tests; LC_ALL, for one, overrides LANG.
    // They are cleared before options.env is applied, so a test can still set any of them.
    for (const char* name :
         {"LC_ALL", "LC_CTYPE", "NO_COLOR", "GLYPHO_MOUSE", "LINES", "COLUMNS"}) {
      unsetenv(name);
    }
    for (const auto& [name, value] : options.env) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    // execv needs a null-terminated array of writable pointers. They point into argv's strings,
    // which must stay unchanged until the exec.
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
    // from the test process, and 127 then shows up in Status().
    _exit(127);
  }
  // Non-blocking, so that Pump's read loop ends once the output is drained and Send can turn to
  // reading when the input is full.
  if (master_ >= 0) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyTerminal::~PtyTerminal() {
  // A reaped child must not be signalled, since its pid may have been given to another process.
  // SIGKILL cannot be caught, so the wait after it needs no timeout.
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

// While the program's input is full, its output is taken in (it may be waiting to write before
// it reads again); a program that takes nothing for 10 s (scaled) gets the rest no more.
void PtyTerminal::Send(std::string_view bytes) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(10000));
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && std::chrono::steady_clock::now() < end) {
      Pump(20);
      continue;
    }
    // After HangUp the descriptor is -1, so the write fails and the remaining bytes are dropped
    // without an error.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// libvterm 0.1.4 advances the cursor one column too far for a UTF-8 character split across two
// writes (in some states), so a read that ends inside one keeps its first bytes for the next.
void PtyTerminal::Feed(std::string_view bytes) {
  partial_.append(bytes);
  size_t complete = partial_.size();
  // An unfinished character has at most three bytes present, so three steps back are enough. For
  // "abc" followed by E2 82, back 1 is a continuation byte and back 2 is a lead byte of length 3;
  // 3 > 2, so complete is 5 - 2 = 3 and the two bytes stay in partial_.
  for (size_t back = 1; back <= 3 && back <= partial_.size(); ++back) {
    const auto byte = static_cast<unsigned char>(partial_[partial_.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length > back) complete = partial_.size() - back;
    break;
  }
  vterm_input_write(vt_, partial_.data(), complete);
  partial_.erase(0, complete);
}

bool PtyTerminal::Pump(int timeoutMs) {
  // Sleeping out the timeout keeps WaitUntil from spinning while it waits for the exit of a
  // program that was hung up.
  if (master_ < 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));  // hung up: nothing comes
    return false;
  }
  pollfd fd{master_, POLLIN, 0};
  if (poll(&fd, 1, timeoutMs) <= 0) return false;
  char buffer[8192];
  bool any = false;
  for (;;) {
    ssize_t n = read(master_, buffer, sizeof(buffer));
    if (n <= 0) return any;  // nothing more now, or the child's side has closed (EIO)
    Feed(std::string_view(buffer, static_cast<size_t>(n)));
    // Counts bytes as read, including those Feed holds back for the next read.
    bytesReceived_ += static_cast<uint64_t>(n);
    any = true;
  }
}

void PtyTerminal::Settle(int quietMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // Each pump that brings output starts the quiet period afresh. A program that writes every 50 ms
  // never leaves a gap of 60 ms, so the 3 s limit ends the loop.
  while (Pump(quietMs) && std::chrono::steady_clock::now() < end) {
  }
}

bool PtyTerminal::WaitForText(int row, std::string_view text, int timeoutMs) {
  bool found = WaitUntil([&] { return RowText(row).find(text) != std::string::npos; }, timeoutMs);
  // The text may appear before the rest of its frame, so the remainder is taken in before the
  // caller reads other cells.
  if (found) Settle();
  return found;
}

bool PtyTerminal::WaitForTextAnywhere(std::string_view text, int timeoutMs) {
  int rows = 0, columns = 0;
  vterm_get_size(vt_, &rows, &columns);
  bool found = WaitUntil(
      [&] {
        // Each row is searched by itself, so text that wraps onto a second row is not found.
        for (int row = 1; row <= rows; ++row) {
          if (RowText(row).find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeoutMs);
  if (found) Settle();
  return found;
}

std::string PtyTerminal::RowText(int row) {
  int rows = 0, columns = 0;
  vterm_get_size(vt_, &rows, &columns);
  std::string text;
  for (int column = 0; column < columns; ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
    // An empty cell becomes a space, so gaps between words survive; those at the end of the row
    // are trimmed below. Only the first code point of a cell is used.
    AppendUtf8(text, cell.chars[0] == 0 ? U' ' : cell.chars[0]);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

PtyCell PtyTerminal::Cell(int column, int row) {
  VTermScreenCell cell{};
  // The arguments come column first, VTermPos takes the row first: Cell(1, 25) reads {24, 0}.
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return PtyCell{cell.chars[0],        ColourIndex(cell.fg, true), ColourIndex(cell.bg, false),
                 cell.attrs.bold != 0, cell.attrs.reverse != 0,    cell.attrs.underline != 0};
}

PtyCell PtyTerminal::Pen() {
  // The pen belongs to the parser state, not to the screen, because no cell shows it until a
  // character is written.
  VTermState* state = vterm_obtain_state(vt_);
  VTermValue fg{}, bg{}, bold{}, reverse{}, underline{};
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &fg);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg);
  vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &bold);
  vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &reverse);
  vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &underline);
  return PtyCell{U' ',
                 ColourIndex(fg.color, true),
                 ColourIndex(bg.color, false),
                 bold.boolean != 0,
                 reverse.boolean != 0,
                 underline.number != 0};
}

int PtyTerminal::CursorColumn() {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

int PtyTerminal::CursorRow() {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

void PtyTerminal::Resize(int rows, int columns) {
  // The screen is resized before the program is told, so that its redraw lands on a screen of the
  // new size.
  vterm_set_size(vt_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the program
}

void PtyTerminal::ReportSize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::SignalForeground(int sig) {
  pid_t group = tcgetpgrp(master_);
  // A negative pid addresses the whole group. The guard matters because kill with 0 would signal
  // the test's own process group.
  if (group > 0) kill(-group, sig);
}

void PtyTerminal::HangUp() {
  if (master_ >= 0) close(master_);
  // Pump tests for this value, and it keeps the destructor from closing the descriptor twice.
  master_ = -1;
}

void PtyTerminal::Signal(int sig) {
  if (pid_ > 0 && !exited_) kill(pid_, sig);
}

bool PtyTerminal::WaitForExit(int timeoutMs) {
  bool done = WaitUntil(
      [&] {
        // Polling with WNOHANG lets WaitUntil pump between looks; a program blocked on a full
        // output buffer could otherwise never exit. Once exited_ is set the child is not waited
        // for again, so status_ keeps its value.
        if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
        return exited_;
      },
      timeoutMs);
  // The program's last bytes can still be in the pseudo-terminal after it has been reaped.
  if (done) Pump(50);
  return done;
}

termios PtyTerminal::Modes() const {
  termios modes{};
  tcgetattr(master_, &modes);
  return modes;
}

double PtyTerminal::CpuSeconds() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  std::getline(file, line);
  // The command name stands in parentheses and may itself contain spaces or ')', so fields are
  // counted from the last one. Adding 2 below skips it and the space after it.
  size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  long ticks = 0;
  // After the command name: state is field 3; utime and stime are fields 14 and 15.
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index >= 14) ticks += std::stol(field);
  }
  // With 100 clock ticks a second, 250 ticks give 2.5 seconds.
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long PtyTerminal::ResidentKb() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(file, line)) {
    // Searching backwards from position 0 matches only at the start of the line. stol skips the
    // blanks before the number and stops at the unit.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

int PtyTerminal::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<PtyTerminal*>(user);
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE:
      self->cursorVisible_ = value->boolean != 0;
      break;
    case VTERM_PROP_CURSORBLINK:
      self->cursorBlink_ = value->boolean != 0;
      break;
    case VTERM_PROP_CURSORSHAPE:
      self->cursorShape_ = value->number;
      break;
    case VTERM_PROP_ALTSCREEN:
      self->altScreen_ = value->boolean != 0;
      break;
    case VTERM_PROP_MOUSE:
      self->mouseMode_ = value->number;
      break;
    default:
      break;
  }
  // libvterm discards a property change when the callback returns 0, so properties not tracked
  // here are accepted as well.
  return 1;
}

int PtyTerminal::OnBell(void* user) {
  ++static_cast<PtyTerminal*>(user)->bells_;
  return 1;
}

void PtyTerminal::OnOutput(const char* bytes, size_t length, void* user) {
  static_cast<PtyTerminal*>(user)->Send(std::string_view(bytes, length));
}
