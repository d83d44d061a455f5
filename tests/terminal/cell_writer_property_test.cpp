// The terminal presenter against a terminal emulator: random sequences of frames in video memory
// are presented on a pseudo-terminal whose output goes through libvterm, and after every frame
// the emulated screen must show video memory: characters, colours, attributes, the cursor's
// place and visibility. It must also look exactly as a fresh writer's full repaint of the same
// frame does (on a second emulator), which covers what has no simpler expectation (monochrome
// attributes, the line-drawing set). Several terminal types: with and without background colour
// erase, automatic margins, 256, 8 and no colours, UTF-8 and not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>
#include <vterm.h>

#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "platform/base/cp437_unicode.h"
#include "platform/terminal/cell_writer.h"
#include "platform/terminal/terminal_state.h"
#include "platform/video.h"

namespace {

constexpr int kAnsiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr int kFrames = 60;
// Written after each frame and taken out again: everything before it is that frame's output.
constexpr std::string_view kMarker = "\x1b_frame-end\x1b\\";

struct Emulator {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  bool cursorVisible = true;

  explicit Emulator(bool utf8, bool autoMargins) {
    vt = vterm_new(kScreenRows, kScreenColumns);
    vterm_set_utf8(vt, utf8 ? 1 : 0);
    screen = vterm_obtain_screen(vt);
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<Emulator*>(user)->cursorVisible = value->boolean != 0;
      return 1;
    };
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
    if (!autoMargins) Feed("\x1b[?7l");  // a terminal that stays in the last column
  }
  ~Emulator() { vterm_free(vt); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void Feed(std::string_view bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }

  VTermScreenCell Cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
    return cell;
  }
  VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
    return pos;
  }
};

int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

// The master side of the pseudo-terminal, read on a thread so that no frame is held up by a
// full buffer.
class PtyReader {
 public:
  PtyReader() {
    winsize size{};
    size.ws_row = kScreenRows;
    size.ws_col = kScreenColumns;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    termios modes{};
    tcgetattr(slave_, &modes);
    cfmakeraw(&modes);  // as the program's own modes: output is sent as it is
    tcsetattr(slave_, TCSANOW, &modes);
    thread_ = std::thread([this] { Run(); });
  }
  ~PtyReader() {
    close(slave_);
    thread_.join();
    close(master_);
  }
  PtyReader(const PtyReader&) = delete;
  PtyReader& operator=(const PtyReader&) = delete;

  int Slave() const { return slave_; }

  // What was written since the last call, up to the marker written now.
  std::string TakeFrame() {
    WriteAll(std::string(kMarker));
    std::unique_lock<std::mutex> lock(mutex_);
    size_t at = std::string::npos;
    arrived_.wait(lock, [&] { return (at = buffer_.find(kMarker)) != std::string::npos; });
    std::string frame = buffer_.substr(0, at);
    buffer_.erase(0, at + kMarker.size());
    return frame;
  }

 private:
  void WriteAll(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(slave_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  void Run() {
    char chunk[8192];
    for (;;) {
      ssize_t n = read(master_, chunk, sizeof chunk);
      if (n <= 0) return;  // the slave side closed
      std::lock_guard<std::mutex> lock(mutex_);
      buffer_.append(chunk, static_cast<size_t>(n));
      arrived_.notify_all();
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string buffer_;
};

struct Case {
  const char* term;
  ColourMode mode;
  bool utf8;
  bool autoMargins;     // as the entry says; the emulator is set to match
  bool plainLastCell;   // the fresh writer must use insertion for the bottom-right cell
  bool canHide = true;  // the entry has civis
};

std::string CaseName(const Case& c) {
  std::string name = c.term;
  name += c.mode == ColourMode::Colour16  ? " 16 colours"
          : c.mode == ColourMode::Colour8 ? " 8 colours"
                                          : " monochrome";
  name += c.utf8 ? " UTF-8" : " C locale";
  return name;
}

// A change to video memory as the programs make them: single cells, runs of text in one
// colour, filled boxes, a whole new screen now and then, and the cursor moved or reshaped.
void Mutate(std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto attr = [&] {
    // Bit 7 (blink) is never set; foreground equal to background comes up now and then.
    uint8_t a = static_cast<uint8_t>(pick(128));
    if (pick(8) == 0) a = static_cast<uint8_t>((a & 0x70) | ((a >> 4) & 7));
    return a;
  };
  auto ch = [&] {
    int kind = pick(4);
    if (kind == 0) return static_cast<uint8_t>(pick(256));
    if (kind == 1) return static_cast<uint8_t>(0xB0 + pick(48));  // frames and shades
    if (kind == 2) return static_cast<uint8_t>(' ');
    return static_cast<uint8_t>('A' + pick(26));
  };
  switch (pick(6)) {
    case 0:
      for (auto& row : videoMemory) {
        for (VideoCell& cell : row) cell = VideoCell{ch(), attr()};
      }
      break;
    case 1: {
      int row = pick(kScreenRows), column = pick(kScreenColumns), length = 1 + pick(30);
      uint8_t a = attr();
      for (int i = 0; i < length && column + i < kScreenColumns; ++i)
        videoMemory[row][column + i] = VideoCell{ch(), a};
      break;
    }
    case 2: {
      int top = pick(kScreenRows), left = pick(kScreenColumns);
      int bottom = top + pick(kScreenRows - top), right = left + pick(kScreenColumns - left);
      VideoCell fill{ch(), attr()};
      for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) videoMemory[r][c] = fill;
      }
      break;
    }
    case 3:  // the last row and column, where terminals scroll or wrap
      videoMemory[kScreenRows - 1][kScreenColumns - 1 - pick(2)] = VideoCell{ch(), attr()};
      videoMemory[pick(kScreenRows)][kScreenColumns - 1] = VideoCell{ch(), attr()};
      break;
    default:
      for (int n = 1 + pick(6); n > 0; --n)
        videoMemory[pick(kScreenRows)][pick(kScreenColumns)] = VideoCell{ch(), attr()};
      break;
  }
  if (pick(2) == 0) {
    videoCursorRow = 1 + pick(kScreenRows);
    videoCursorColumn = 1 + pick(kScreenColumns);
  }
  if (pick(4) == 0) {
    const CursorShape shapes[] = {CursorShape::Underline, CursorShape::Hidden, CursorShape::Block};
    videoCursorShape = shapes[pick(3)];
  }
}

// What a cell shows: an erased cell (ech) shows as a blank does.
char32_t Glyph(const VTermScreenCell& cell) {
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

void ExpectSameLook(const Emulator& shown, const Emulator& repainted, const std::string& where) {
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      VTermScreenCell a = shown.Cell(row, column);
      VTermScreenCell b = repainted.Cell(row, column);
      const std::string at =
          where + " at row " + std::to_string(row + 1) + " column " + std::to_string(column + 1);
      ASSERT_EQ(Glyph(a), Glyph(b)) << at;
      ASSERT_EQ(ColourIndex(a.bg, false), ColourIndex(b.bg, false)) << at;
      ASSERT_EQ(a.attrs.reverse, b.attrs.reverse) << at;
      ASSERT_EQ(a.attrs.underline, b.attrs.underline) << at;
      // Blanks too: a blank's foreground shows in the cursor and in what is copied.
      ASSERT_EQ(ColourIndex(a.fg, true), ColourIndex(b.fg, true)) << at;
      ASSERT_EQ(a.attrs.bold, b.attrs.bold) << at;
      ASSERT_EQ(a.attrs.italic, b.attrs.italic) << at;
      ASSERT_EQ(a.attrs.blink, b.attrs.blink) << at;
    }
  }
}

// What video memory says the emulator must show, where it says it without the presenter's
// rules for monochrome and the line-drawing set.
void ExpectVideoMemory(const Emulator& shown, const Case& c, const std::string& where) {
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const VideoCell video = videoMemory[row][column];
      const int fg = video.attr & 15;
      const int bg = (video.attr >> 4) & 7;
      VTermScreenCell cell = shown.Cell(row, column);
      const std::string at =
          where + " at row " + std::to_string(row + 1) + " column " + std::to_string(column + 1);
      const bool hidden = c.mode == ColourMode::Monochrome && fg == bg;
      if (c.utf8) {
        char32_t glyph = hidden ? U' ' : Cp437ToUnicode(video.ch);
        ASSERT_EQ(Glyph(cell), glyph == 0 ? U' ' : glyph) << at;
      } else if (!hidden && video.ch > ' ' && video.ch < 0x7F) {
        ASSERT_EQ(Glyph(cell), static_cast<char32_t>(video.ch)) << at;
      }
      switch (c.mode) {
        case ColourMode::Colour16:
          ASSERT_EQ(ColourIndex(cell.bg, false), kAnsiOfPc[bg]) << at;
          ASSERT_EQ(ColourIndex(cell.fg, true), kAnsiOfPc[fg]) << at;
          ASSERT_FALSE(cell.attrs.bold) << at;
          ASSERT_FALSE(cell.attrs.reverse || cell.attrs.underline) << at;
          break;
        case ColourMode::Colour8:
          ASSERT_EQ(ColourIndex(cell.bg, false), kAnsiOfPc[bg]) << at;
          ASSERT_EQ(ColourIndex(cell.fg, true), kAnsiOfPc[fg & 7]) << at;
          ASSERT_EQ(cell.attrs.bold != 0, fg >= 8) << at;
          ASSERT_FALSE(cell.attrs.reverse || cell.attrs.underline) << at;
          break;
        case ColourMode::Monochrome:
          ASSERT_EQ(ColourIndex(cell.fg, true), -1) << at;
          ASSERT_EQ(ColourIndex(cell.bg, false), -1) << at;
          break;
      }
    }
  }
  const bool visible = videoCursorShape != CursorShape::Hidden;
  if (!c.canHide) return;  // vt100: its cursor always shows (where it is parked: below)
  ASSERT_EQ(shown.cursorVisible, visible) << where;
  if (visible) {
    VTermPos pos = shown.Cursor();
    ASSERT_EQ(pos.row, videoCursorRow - 1) << where;
    ASSERT_EQ(pos.col, videoCursorColumn - 1) << where;
  }
}

// What the emulator showed before a frame: its cells and cursor.
struct Picture {
  VTermScreenCell cells[kScreenRows][kScreenColumns];
  VTermPos cursor;
};

void TakePicture(const Emulator& emulator, Picture& picture) {
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column)
      picture.cells[row][column] = emulator.Cell(row, column);
  }
  picture.cursor = emulator.Cursor();
}

bool SameCell(const VTermScreenCell& a, const VTermScreenCell& b) {
  return Glyph(a) == Glyph(b) && ColourIndex(a.fg, true) == ColourIndex(b.fg, true) &&
         ColourIndex(a.bg, false) == ColourIndex(b.bg, false) && a.attrs.bold == b.attrs.bold &&
         a.attrs.reverse == b.attrs.reverse && a.attrs.underline == b.attrs.underline;
}

// A cursor that cannot be hidden is parked on a cell the frame wrote (not left after it, on a
// frame line), or stays where it was when the frame changed nothing.
void ExpectParkedCursor(const Emulator& shown, const Picture& before, const std::string& where) {
  bool changed = false;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column)
      changed = changed || !SameCell(before.cells[row][column], shown.Cell(row, column));
  }
  const VTermPos at = shown.Cursor();
  if (!changed) {
    ASSERT_EQ(at.row, before.cursor.row) << where;
    ASSERT_EQ(at.col, before.cursor.col) << where;
    return;
  }
  ASSERT_FALSE(SameCell(before.cells[at.row][at.col], shown.Cell(at.row, at.col)))
      << where << ": the cursor is left at row " << at.row + 1 << " column " << at.col + 1
      << ", on a cell the frame did not change";
}

// The same frame drawn from nothing by a writer of its own.
std::string FreshRepaint(const Case& c) {
  CellWriter fresh;
  fresh.caps = ReadTerminfoCaps();
  if (c.plainLastCell) fresh.caps.smam = fresh.caps.rmam = std::string();
  WriterForget(fresh);
  static TermCell frame[kScreenRows][kScreenColumns];
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column)
      frame[row][column] = PresenterCellOf(videoMemory[row][column]);
  }
  WriterFrame(fresh, frame, videoCursorRow - 1, videoCursorColumn - 1,
              videoCursorShape != CursorShape::Hidden);
  return (c.utf8 ? std::string() : fresh.caps.enacs) + fresh.out;
}

class CellWriterProperty : public testing::TestWithParam<Case> {};

TEST_P(CellWriterProperty, EmulatedScreenFollowsVideoMemory) {
  const Case& c = GetParam();
  PtyReader pty;
  ASSERT_GE(pty.Slave(), 0);
  ASSERT_TRUE(TerminfoSetUp(c.term, pty.Slave())) << c.term;
  ASSERT_EQ(ReadTerminfoCaps().autoMargins, c.autoMargins) << c.term;

  terminal = TerminalSession{};
  terminal.ttyFd = pty.Slave();
  terminal.started = true;
  terminal.colourMode = c.mode;
  terminal.utf8 = c.utf8;
  if (!c.utf8) {
    const std::string pairs = TerminfoString("acsc");
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) terminal.lineDrawing += pairs[i];
  }
  Emulator shown(c.utf8, c.autoMargins);
  std::mt19937 rng(20261221u);
  for (auto& row : videoMemory) {
    for (VideoCell& cell : row) cell = VideoCell{' ', 0x07};
  }
  videoCursorRow = videoCursorColumn = 1;
  videoCursorShape = CursorShape::Underline;
  PresenterStart();
  for (int n = 0; n < kFrames; ++n) {
    const std::string where = CaseName(c) + ", frame " + std::to_string(n);
    if (n > 0) Mutate(rng);
    if (n == kFrames / 2) FollowTerminalSize();  // as after SIGWINCH: everything again
    static Picture before;
    TakePicture(shown, before);
    PresentScreen();
    shown.Feed(pty.TakeFrame());
    ASSERT_NO_FATAL_FAILURE(ExpectVideoMemory(shown, c, where));
    if (!c.canHide && videoCursorShape == CursorShape::Hidden && n != kFrames / 2) {
      ASSERT_NO_FATAL_FAILURE(ExpectParkedCursor(shown, before, where));
    }
    Emulator repainted(c.utf8, c.autoMargins);
    repainted.Feed(FreshRepaint(c));
    ASSERT_NO_FATAL_FAILURE(ExpectSameLook(shown, repainted, where));
  }
  terminal.started = false;
  TerminfoRelease();
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, CellWriterProperty,
    testing::Values(Case{"xterm-256color", ColourMode::Colour16, true, true, false},
                    Case{"xterm-256color", ColourMode::Colour16, true, true, true},
                    Case{"xterm", ColourMode::Colour8, true, true, false},
                    Case{"linux", ColourMode::Colour8, true, true, true},
                    Case{"xterm-256color", ColourMode::Monochrome, true, true, false},
                    Case{"vt220", ColourMode::Monochrome, true, true, false},
                    Case{"vt220", ColourMode::Monochrome, false, true, true},
                    Case{"vt100", ColourMode::Monochrome, false, true, false, false},
                    Case{"vt100", ColourMode::Monochrome, true, true, false, false},
                    Case{"vt100-nam", ColourMode::Monochrome, true, false, false, false},
                    Case{"xterm", ColourMode::Colour8, false, true, false},
                    Case{"ansi", ColourMode::Colour8, true, true, false, false},
                    Case{"ansi", ColourMode::Monochrome, false, true, false, false},
                    Case{"xterm-mono", ColourMode::Monochrome, true, true, false, false}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string name = CaseName(info.param) + (info.param.plainLastCell ? " insert" : "");
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

}  // namespace
