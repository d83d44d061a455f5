// Taking the terminal at start and giving it back at the end. The terminal is /dev/tty (or
// stdin/stdout when there is none). Its description comes from terminfo through ncurses'
// terminfo layer (setupterm); the screen is drawn by our own cell writer, and input is read byte
// by byte and decoded by our own decoder, so no curses screen is set up at all.
//
// Environment settings read here:
//   TERM          the terminal type, as for every terminal program.
//   LANG, LC_ALL, LC_CTYPE
//                 a UTF-8 locale shows every code page 437 glyph (C.UTF-8 stands in for one
//                 that is not installed); any other falls back to the terminal's line-drawing
//                 set and plain ASCII.
//   NO_COLOR      set to any non-empty value: no colours; attributes are shown as a monochrome
//                 PC adapter shows them (normal, bright, inverse; red underlined).
//   GLYPHO_MOUSE  "off": no mouse, as on a PC without a mouse driver; "on": use the mouse even
//                 when the terminal type is not known to report it. Otherwise the mouse is used
//                 when the terminal description names mouse reports (kmous) or the terminal
//                 type is one of the xterm-compatible families (xterm, screen, tmux, rxvt,
//                 ...), but not under GNU screen (below).
#include "platform/session.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/mouse.h"
#include "platform/base/named_keys.h"
#include "platform/base/shown_name.h"
#include "platform/base/write_all.h"
#include "platform/keyboard.h"
#include "platform/system/system_clock.h"
#include "platform/terminal/terminal_state.h"
#include "platform/terminal/terminfo_caps.h"
#include "platform/video.h"

TerminalSession terminal;

namespace {

// Button presses, drags and any motion, reported with SGR coordinates; the decoder also reads
// the older X10 form that a terminal without SGR support falls back to.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return std::string();
  return value;
}

struct KeyCapability {
  const char* name;
  PcKey key;
};

// The key strings taken from the terminal description. Shifted forms of the higher function
// keys (kf13 and up) are left out: terminals disagree on what they mean.
const KeyCapability kKeyCapabilities[] = {
    {"kf1", NamedKeyStroke(kF1)},
    {"kf2", NamedKeyStroke(kF2)},
    {"kf3", NamedKeyStroke(kF3)},
    {"kf4", NamedKeyStroke(kF4)},
    {"kf5", NamedKeyStroke(kF5)},
    {"kf6", NamedKeyStroke(kF6)},
    {"kf7", NamedKeyStroke(kF7)},
    {"kf8", NamedKeyStroke(kF8)},
    {"kf9", NamedKeyStroke(kF9)},
    {"kf10", NamedKeyStroke(kF10)},
    {"kf11", NamedKeyStroke(kF11)},
    {"kf12", NamedKeyStroke(kF12)},
    {"kcuu1", NamedKeyStroke(kUp)},
    {"kcud1", NamedKeyStroke(kDown)},
    {"kcub1", NamedKeyStroke(kLeft)},
    {"kcuf1", NamedKeyStroke(kRight)},
    {"khome", NamedKeyStroke(kHome)},
    {"kend", NamedKeyStroke(kEnd)},
    {"kpp", NamedKeyStroke(kPgUp)},
    {"knp", NamedKeyStroke(kPgDn)},
    {"kich1", NamedKeyStroke(kIns)},
    {"kdch1", NamedKeyStroke(kDel)},
    {"kcbt", NamedKeyStroke(kBackTab)},
    {"kb2", NamedKeyStroke(kCentre)},
    {"kent", PcKey{13, kScanEnter}},
    // 5: with Ctrl, 3: with Alt.
    {"kLFT5", NamedKeyStroke(kLeft, kModCtrl)},
    {"kRIT5", NamedKeyStroke(kRight, kModCtrl)},
    {"kHOM5", NamedKeyStroke(kHome, kModCtrl)},
    {"kEND5", NamedKeyStroke(kEnd, kModCtrl)},
    {"kPRV5", NamedKeyStroke(kPgUp, kModCtrl)},
    {"kNXT5", NamedKeyStroke(kPgDn, kModCtrl)},
    {"kUP5", NamedKeyStroke(kUp, kModCtrl)},
    {"kDN5", NamedKeyStroke(kDown, kModCtrl)},
    {"kIC5", NamedKeyStroke(kIns, kModCtrl)},
    {"kDC5", NamedKeyStroke(kDel, kModCtrl)},
    {"kLFT3", NamedKeyStroke(kLeft, kModAlt)},
    {"kRIT3", NamedKeyStroke(kRight, kModAlt)},
    {"kHOM3", NamedKeyStroke(kHome, kModAlt)},
    {"kEND3", NamedKeyStroke(kEnd, kModAlt)},
    {"kPRV3", NamedKeyStroke(kPgUp, kModAlt)},
    {"kNXT3", NamedKeyStroke(kPgDn, kModAlt)},
    {"kUP3", NamedKeyStroke(kUp, kModAlt)},
    {"kDN3", NamedKeyStroke(kDown, kModAlt)},
    {"kIC3", NamedKeyStroke(kIns, kModAlt)},
    {"kDC3", NamedKeyStroke(kDel, kModAlt)},
};

int OpenTerminal() {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) return fd;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  return -1;
}

// GNU screen (a screen* type outside tmux, which also calls itself screen): while any mouse
// reporting is on (?1000h, ?1002h or ?1003h) it holds a lone Esc until the next key comes, so
// Esc would act one key late.
bool UnderGnuScreen(std::string_view term) {
  const char* tmux = std::getenv("TMUX");
  return term.substr(0, 6) == "screen" && (tmux == nullptr || *tmux == '\0');
}

bool MouseWanted() {
  const char* setting = std::getenv("GLYPHO_MOUSE");
  if (setting != nullptr && std::strcmp(setting, "off") == 0) return false;
  if (setting != nullptr && std::strcmp(setting, "on") == 0) return true;
  const char* type = std::getenv("TERM");
  if (type != nullptr && UnderGnuScreen(type)) return false;
  if (!Capability("kmous").empty()) return true;
  if (type == nullptr) return false;
  std::string_view term = type;
  for (std::string_view family :
       {"xterm", "screen", "tmux", "rxvt", "st-", "alacritty", "foot", "kitty", "wezterm",
        "konsole", "gnome", "vte", "putty", "mintty", "iterm", "contour"}) {
    if (term.substr(0, family.size()) == family) return true;
  }
  return term == "st";
}

void LearnKeys() {
  InputDecoder& decoder = terminal.decoder;
  decoder.extraKeys.clear();
  decoder.utf8 = terminal.utf8;
  std::string backspace = Capability("kbs");
  decoder.backspaceByte = backspace == "\x08" ? 0x08 : 0x7F;
  for (const KeyCapability& cap : kKeyCapabilities) {
    std::string bytes = Capability(cap.name);
    if (!bytes.empty()) DecoderAddKeyString(decoder, bytes, cap.key);
  }
  DecoderReset(decoder);
}

// The letters of the line-drawing set the terminal offers, from its acsc pairs.
std::string LineDrawingLetters() {
  std::string pairs = Capability("acsc");
  std::string letters;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) letters += pairs[i];
  return letters;
}

// The terminal's description, or why not.
bool LoadTerminfo(const char* type, const char*& failure) {
  if (!TerminfoSetUp(type, terminal.ttyFd)) {
    failure = "unknown terminal type";
    return false;
  }
  return true;
}

// Everything that gives the terminal back, as one string for the signal handler.
std::string RestoreBytes() {
  // CAN first: a signal may arrive half way through an escape sequence.
  std::string bytes = "\x18";
  if (terminal.mouseEnabled) bytes += kMouseOff;
  bytes += terminal.cursorStyleReset;
  bytes += TerminfoFixed("sgr0");
  bytes += TerminfoFixed("cnorm");
  bytes += TerminfoFixed("rmcup");
  return bytes;
}

}  // namespace

void WriteTerminal(const std::string& bytes) {
  int err = 0;
  WriteAll(terminal.ttyFd, bytes.data(), bytes.size(), err);  // a terminal gone is not an error
}

namespace {

// Takes the terminal and reads its description. Returns why it cannot, for the one message that
// ends the start; empty when the terminal is taken. Nothing is installed before TERM is known.
std::string TakeTerminal() {
  terminal.ttyFd = OpenTerminal();
  if (terminal.ttyFd < 0 || tcgetattr(terminal.ttyFd, &terminal.savedTermios) != 0) {
    return "needs a terminal";
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') return "TERM is not set";

  // A call of exit() anywhere gives the terminal back too.
  static bool endAtExit = std::atexit(PlatformEnd) == 0;
  (void)endAtExit;
  // Our handlers go in first: a signal at any point below gives the terminal back.
  InstallSignalHandlers();
  SetSignalRestore(terminal.ttyFd, std::string(), terminal.savedTermios);

  const char* failure = nullptr;
  terminal.terminfoLoaded = LoadTerminfo(type, failure);
  // The type is shown escaped: it may hold control characters.
  if (!terminal.terminfoLoaded) return std::string(failure) + " \"" + ShownName(type) + "\"";
  // A terminal that cannot place the cursor cannot show a full-screen program.
  if (Capability("cup").empty()) {
    return "the terminal type \"" + ShownName(type) + "\" cannot place the cursor";
  }
  return std::string();
}

// Gives back everything the session holds, whatever part of the start got done: the terminal's
// description, its modes as they were at start (when `restoreModes`), the signal handlers and
// the terminal's descriptor.
void ReleaseTerminal(bool restoreModes) {
  if (terminal.terminfoLoaded) del_curterm(cur_term);
  terminal.terminfoLoaded = false;
  if (restoreModes) tcsetattr(terminal.ttyFd, TCSADRAIN, &terminal.savedTermios);
  RemoveSignalHandlers();
  if (terminal.ttyFd >= 0) close(terminal.ttyFd);
  terminal.ttyFd = -1;
}

// The modes the program runs in: every key byte as it comes (signals, flow control and the
// translation of CR off), no echo, and output sent as it is, so that a line feed only moves down.
void SetScreenModes() {
  termios modes = terminal.savedTermios;
  modes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(terminal.ttyFd, TCSADRAIN, &modes);
}

ColourMode ChooseColourMode() {
  const char* noColour = std::getenv("NO_COLOR");
  bool coloursWanted = noColour == nullptr || *noColour == '\0';
  if (coloursWanted && !Capability("setaf").empty() && !Capability("setab").empty()) {
    int colours = tigetnum("colors");
    int pairs = tigetnum("pairs");
    if (colours >= 16 && pairs >= 129) return ColourMode::Colour16;
    if (colours >= 8 && pairs >= 64) return ColourMode::Colour8;
  }
  return ColourMode::Monochrome;
}

void LearnCapabilities() {
  terminal.lineDrawing = terminal.utf8 ? std::string() : LineDrawingLetters();
  std::string style = Capability("Ss");
  terminal.cursorUnderline = style.empty() ? std::string() : tiparm(style.c_str(), 3);
  terminal.cursorBlock = style.empty() ? std::string() : tiparm(style.c_str(), 1);
  terminal.cursorStyleReset = style.empty() ? std::string() : TerminfoFixed("Se");
  if (!style.empty() && terminal.cursorStyleReset.empty()) terminal.cursorStyleReset = "\x1b[0 q";
  terminal.bellBytes = TerminfoFixed("bel");
  LearnKeys();
}

}  // namespace

void PlatformStart() {
  if (terminal.started) return;
  terminal.utf8 = ChooseCharacterLocale();

  if (const std::string failure = TakeTerminal(); !failure.empty()) {
    ReleaseTerminal(false);
    std::fprintf(stderr, "%s: %s\n", ShownName(program_invocation_short_name).c_str(),
                 failure.c_str());
    std::exit(1);
  }
  SetScreenModes();
  terminal.started = true;
  terminal.colourMode = ChooseColourMode();
  LearnCapabilities();

  KeyQueueClear();
  MouseDriverClearState();
  bool mouse = MouseWanted();
  MouseSetPresent(mouse);
  terminal.mouseEnabled = mouse;

  PresenterStart();
  if (mouse) WriteTerminal(std::string(kMouseOn));
  // What the signal handler must undo.
  SetSignalRestore(terminal.ttyFd, RestoreBytes(), terminal.savedTermios);
}

void StopForJobControl() {
  if (!terminal.started) return;
  std::string off;
  if (terminal.mouseEnabled) off += kMouseOff;
  off += terminal.cursorStyleReset;
  off += PresenterLeaveBytes();
  WriteTerminal(off);
  tcsetattr(terminal.ttyFd, TCSADRAIN, &terminal.savedTermios);
  // While stopped there is nothing for a dying process to give back.
  SetSignalRestore(terminal.ttyFd, std::string(), terminal.savedTermios);
  StopProcess();
  SetScreenModes();  // the caller redraws everything
  WriteTerminal(PresenterEnterBytes());
  if (terminal.mouseEnabled) WriteTerminal(std::string(kMouseOn));
  SetSignalRestore(terminal.ttyFd, RestoreBytes(), terminal.savedTermios);
}

void PlatformEnd() {
  if (!terminal.started) return;
  // The last picture (after Quit, the cleared light grey screen) reaches the terminal first: a
  // terminal without an alternate screen keeps showing it.
  PresentScreen();
  terminal.started = false;
  std::string off;
  if (terminal.mouseEnabled) off += kMouseOff;
  off += terminal.cursorStyleReset;
  off += PresenterLeaveBytes();
  WriteTerminal(off);
  terminal.mouseEnabled = false;
  ReleaseTerminal(true);
  MouseSetPresent(false);
}

bool PlatformInputStarted() {
  return terminal.started;
}
