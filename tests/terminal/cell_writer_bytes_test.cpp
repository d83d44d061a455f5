// The cell writer's bytes read by a small model terminal whose two behaviours that real
// terminals disagree on can be chosen: the cursor after the last column of a row (moved to the
// next row at once, as automatic margins without xenl say, or held there until the next
// character, as most emulators given such an entry do), the foreground an erase (ech) leaves
// (the current one, or the terminal's own), and where a relative move counts from while a wrap
// is held (the last column, or one past it: an entry says nothing of that state). The background
// of an erase follows the entry: the pen's with bce, the terminal's own without it. Whatever the
// terminal does, the cells must be
// the frame's, the bottom-right cell must not scroll the screen, a cursor that cannot be hidden
// must be parked on the last cell written, and the erases that save bytes must still be used.
// The model repeats (REP) only the graphic character that came right before the repeat, as
// ECMA-48 says: any control in between leaves nothing to repeat.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/terminal/cell_writer.h"
#include "platform/terminal/terminfo_caps.h"
#include "platform/video.h"

namespace {

constexpr int kRows = kScreenRows;
constexpr int kColumns = kScreenColumns;

struct ModelCell {
  std::string text = " ";
  TermPen pen;
};

// A terminal of the ANSI family, enough for what the writer sends from the entries used here
// (ansi, xterm-256color, vt100, vt220): CSI moves, erases, insertion, SGR, REP; UTF-8 text.
class ModelTerminal {
 public:
  ModelTerminal(bool holdsWrap, bool eraseKeepsForeground, bool backColourErase = true,
                bool heldWrapPastMargin = false)
      : holdsWrap_(holdsWrap),
        eraseKeepsForeground_(eraseKeepsForeground),
        backColourErase_(backColourErase),
        heldWrapPastMargin_(heldWrapPastMargin) {}

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) i = Step(bytes, i);
  }

  const ModelCell& Cell(int row, int column) const { return cells_[row][column]; }
  int Row() const { return row_; }
  int Column() const { return column_; }
  int Scrolled() const { return scrolled_; }
  int Repeats() const { return repeats_; }

 private:
  size_t Step(const std::string& s, size_t i) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if ((byte < 0x20 && byte != 0x1b) || byte == 0x7f) last_.clear();
    if (byte == 0x1b) return Escape(s, i + 1);
    if (byte == '\r') {
      column_ = 0;
      pending_ = false;
    } else if (byte == '\n') {
      LineFeed();
    } else if (byte == '\b') {
      if (!(pending_ && heldWrapPastMargin_) && column_ > 0) --column_;
      pending_ = false;
    } else if (byte >= 0x20) {
      size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      Put(s.substr(i, length));
      return i + length;
    }
    return i + 1;  // NUL padding, SI/SO and the bell change no cell
  }

  size_t Escape(const std::string& s, size_t i) {
    if (i >= s.size()) return i;
    if (s[i] != '[') last_.clear();
    if (s[i] == '(' || s[i] == ')') return i + 2;  // a character set: ASCII here
    if (s[i] != '[') return i + 1;
    ++i;
    const bool priv = i < s.size() && s[i] == '?';
    if (priv) ++i;
    std::vector<int> params(1, -1);
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) {
      if (s[i] == ';') {
        params.push_back(-1);
      } else {
        params.back() = (params.back() < 0 ? 0 : params.back() * 10) + (s[i] - '0');
      }
      ++i;
    }
    if (i >= s.size()) return i;
    Control(s[i], priv, params);
    return i + 1;
  }

  static int Arg(const std::vector<int>& p, size_t n, int otherwise) {
    return n < p.size() && p[n] > 0 ? p[n] : otherwise;
  }

  void Control(char final, bool priv, const std::vector<int>& p) {
    const int heldColumn = pending_ && heldWrapPastMargin_ ? kColumns : column_;
    if (final != 'm' && final != 'h' && final != 'l' && final != 'b') pending_ = false;
    if (final == 'b') {
      const std::string repeated = last_;
      for (int n = Arg(p, 0, 1); n > 0 && !repeated.empty(); --n) Put(repeated);
      ++repeats_;
    }
    last_.clear();
    switch (final) {
      case 'H':
        row_ = std::min(Arg(p, 0, 1), kRows) - 1;
        column_ = std::min(Arg(p, 1, 1), kColumns) - 1;
        break;
      case 'A':
        row_ = std::max(row_ - Arg(p, 0, 1), 0);
        break;
      case 'B':
        row_ = std::min(row_ + Arg(p, 0, 1), kRows - 1);
        break;
      case 'C':
        column_ = std::min(heldColumn + Arg(p, 0, 1), kColumns - 1);
        break;
      case 'D':
        column_ = std::max(heldColumn - Arg(p, 0, 1), 0);
        break;
      case 'G':
        column_ = std::min(Arg(p, 0, 1), kColumns) - 1;
        break;
      case 'd':
        row_ = std::min(Arg(p, 0, 1), kRows) - 1;
        break;
      case 'X':
        for (int c = column_; c < column_ + Arg(p, 0, 1) && c < kColumns; ++c)
          cells_[row_][c] = Erased();
        break;
      case '@':
        for (int n = Arg(p, 0, 1); n > 0; --n) InsertBlank();
        break;
      case 'J':
        for (int r = 0; r < kRows; ++r) {
          for (int c = 0; c < kColumns; ++c) {
            if (p[0] == 2 || r > row_ || (r == row_ && c >= column_)) cells_[r][c] = Erased();
          }
        }
        break;
      case 'm':
        Sgr(p);
        break;
      case 'h':
      case 'l':
        if (priv && p[0] == 7) autoMargins_ = final == 'h';
        if (!priv && p[0] == 4) insert_ = final == 'h';
        break;
      default:
        break;
    }
  }

  void Sgr(const std::vector<int>& p) {
    for (size_t n = 0; n < p.size(); ++n) {
      const int v = p[n] < 0 ? 0 : p[n];
      if (v == 0) {
        pen_ = TermPen{};
      } else if (v == 1) {
        pen_.attrs |= kTermBold;
      } else if (v == 2) {
        pen_.attrs |= kTermDim;
      } else if (v == 4) {
        pen_.attrs |= kTermUnderline;
      } else if (v == 7) {
        pen_.attrs |= kTermReverse;
      } else if (v >= 30 && v <= 37) {
        pen_.fg = static_cast<int16_t>(v - 30);
      } else if (v >= 40 && v <= 47) {
        pen_.bg = static_cast<int16_t>(v - 40);
      } else if (v >= 90 && v <= 97) {
        pen_.fg = static_cast<int16_t>(v - 90 + 8);
      } else if (v >= 100 && v <= 107) {
        pen_.bg = static_cast<int16_t>(v - 100 + 8);
      } else if (v == 39) {
        pen_.fg = -1;
      } else if (v == 49) {
        pen_.bg = -1;
      } else if ((v == 38 || v == 48) && n + 2 < p.size() && p[n + 1] == 5) {
        (v == 38 ? pen_.fg : pen_.bg) = static_cast<int16_t>(p[n + 2]);
        n += 2;
      }
      // 10 and 11 (ansi's character sets) change no colour.
    }
  }

  ModelCell Erased() const {
    ModelCell cell;
    cell.pen.bg = backColourErase_ ? pen_.bg : -1;
    cell.pen.fg = eraseKeepsForeground_ ? pen_.fg : -1;
    return cell;
  }

  void InsertBlank() {
    for (int c = kColumns - 1; c > column_; --c) cells_[row_][c] = cells_[row_][c - 1];
    cells_[row_][column_] = Erased();
  }

  void LineFeed() {
    pending_ = false;
    if (row_ + 1 < kRows) {
      ++row_;
      return;
    }
    for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
    for (ModelCell& cell : cells_[kRows - 1]) cell = Erased();
    ++scrolled_;
  }

  void Put(const std::string& text) {
    last_ = text;
    if (pending_) {
      column_ = 0;
      LineFeed();
    }
    if (insert_) InsertBlank();
    cells_[row_][column_] = ModelCell{text, pen_};
    if (column_ + 1 < kColumns) {
      ++column_;
    } else if (!autoMargins_) {
      // stays in the last column
    } else if (holdsWrap_) {
      pending_ = true;
    } else {
      column_ = 0;
      LineFeed();
    }
  }

  bool holdsWrap_;
  bool eraseKeepsForeground_;
  bool backColourErase_;
  bool heldWrapPastMargin_;
  std::vector<std::vector<ModelCell>> cells_ =
      std::vector<std::vector<ModelCell>>(kRows, std::vector<ModelCell>(kColumns));
  TermPen pen_;
  int row_ = 0;
  int column_ = 0;
  bool pending_ = false;
  bool autoMargins_ = true;
  bool insert_ = false;
  int scrolled_ = 0;
  std::string last_;  // the graphic character just written, for a repeat; empty after a control
  int repeats_ = 0;
};

using Frame = TermCell[kRows][kColumns];

TermCell Glyph(char ch, TermPen pen) {
  TermCell cell;
  cell.text[0] = ch;
  cell.pen = pen;
  return cell;
}

void Fill(Frame& frame, char ch, TermPen pen) {
  for (auto& row : frame) {
    for (TermCell& cell : row) cell = Glyph(ch, pen);
  }
}

std::string Describe(const TermPen& pen) {
  return "fg " + std::to_string(pen.fg) + " bg " + std::to_string(pen.bg) + " attrs " +
         std::to_string(pen.attrs);
}

// Every cell of the model is the frame's; the first that is not, described.
std::string FirstDifference(const ModelTerminal& model, const Frame& frame) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const ModelCell& shown = model.Cell(row, column);
      const TermCell& want = frame[row][column];
      if (shown.text == std::string(want.text, want.size) && shown.pen == want.pen) continue;
      return "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) + ": \"" +
             shown.text + "\" " + Describe(shown.pen) + ", expected \"" +
             std::string(want.text, want.size) + "\" " + Describe(want.pen);
    }
  }
  return std::string();
}

// The terminal type's entry, read through a pseudo-terminal of the test's own.
class WriterBytes : public testing::Test {
 protected:
  void TearDown() override {
    if (entry_) TerminfoRelease();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  CellWriter Writer(const char* term) {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    if (master_ < 0) {
      EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    }
    if (entry_) TerminfoRelease();
    entry_ = TerminfoSetUp(term, slave_);
    EXPECT_TRUE(entry_) << term;
    CellWriter writer;
    writer.caps = ReadTerminfoCaps();
    WriterForget(writer);
    return writer;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  bool entry_ = false;
};

const TermPen kGreyOnBlue{7, 4, 0};
const TermPen kYellowOnBlue{3, 4, kTermBold};  // 8 colours: bright as bold
const TermPen kPlain{};

// ansi: automatic margins without xenl, no way to leave them off, no civis.
TEST_F(WriterBytes, LastColumnAndCornerWithoutXenl) {
  struct Change {
    int row;  // 0-based
    int column;
    char ch;
  };
  struct CornerCase {
    const char* name;
    std::vector<Change> changes;
  };
  const std::vector<CornerCase> cases = {
      {"last column, then on along the next row", {{4, 79, 'a'}, {5, 2, 'b'}}},
      {"last column, then the next row's first", {{4, 79, 'a'}, {5, 0, 'b'}, {5, 1, 'c'}}},
      {"row 24's last column, then row 25 column 1", {{23, 79, 'a'}, {24, 0, 'b'}}},
      {"the bottom-right cell", {{24, 79, 'z'}}},
      {"the bottom-right cell and its neighbour", {{24, 78, 'y'}, {24, 79, 'z'}}},
      {"the last column of every row",
       [] {
         std::vector<Change> all;
         for (int row = 0; row < kRows; ++row) all.push_back({row, 79, 'k'});
         return all;
       }()},
  };
  for (bool holdsWrap : {false, true}) {
    for (const CornerCase& c : cases) {
      const std::string where =
          std::string(c.name) + (holdsWrap ? ", wrap held" : ", wrap at once");
      CellWriter writer = Writer("ansi");
      ModelTerminal model(holdsWrap, true);
      static Frame frame;
      Fill(frame, '.', kGreyOnBlue);
      WriterFrame(writer, frame, 0, 0, false);
      for (const Change& change : c.changes)
        frame[change.row][change.column] = Glyph(change.ch, kYellowOnBlue);
      WriterFrame(writer, frame, 0, 0, false);
      model.Feed(writer.out);
      EXPECT_EQ(FirstDifference(model, frame), "") << where;
      EXPECT_EQ(model.Scrolled(), 0) << where;
    }
  }
}

// An erase is used for runs of blanks only where every terminal leaves them as the frame has
// them: in the terminal's own foreground (monochrome); blanks in a colour are written.
TEST_F(WriterBytes, EraseOnlyWhereItLeavesTheFrame) {
  struct EraseCase {
    const char* name;
    TermPen text;
    TermPen blank;
    bool erases;
  };
  const std::vector<EraseCase> cases = {
      {"monochrome", kPlain, kPlain, true},
      {"monochrome, blanks underlined", kPlain, TermPen{-1, -1, kTermUnderline}, false},
      {"monochrome, blanks inverse", TermPen{-1, -1, kTermBold}, TermPen{-1, -1, kTermReverse},
       false},
      {"colour, same foreground", kGreyOnBlue, kGreyOnBlue, false},
      {"colour, new foreground", kGreyOnBlue, TermPen{15, 4, 0}, false},
  };
  for (bool keepsForeground : {false, true}) {
    for (const EraseCase& c : cases) {
      const std::string where =
          std::string(c.name) + (keepsForeground ? ", erase in the pen" : ", erase in default");
      CellWriter writer = Writer("xterm-256color");
      ModelTerminal model(true, keepsForeground);
      static Frame frame;
      Fill(frame, 'x', c.text);
      WriterFrame(writer, frame, 0, 0, false);
      model.Feed(writer.out);
      writer.out.clear();
      for (int column = 10; column < 50; ++column) frame[7][column] = Glyph(' ', c.blank);
      WriterFrame(writer, frame, 0, 0, false);
      model.Feed(writer.out);
      EXPECT_EQ(FirstDifference(model, frame), "") << where;
      EXPECT_EQ(writer.out.find("\x1b[40X") != std::string::npos, c.erases)
          << where << ": " << writer.out.size() << " bytes";
    }
  }
}

// Blanks in the terminal's own foreground on a background colour: an erase leaves them so only
// where the entry has bce (xterm-256color); where it has ech and no bce (ansi) the erase would
// leave the terminal's own background, so the blanks are written.
TEST_F(WriterBytes, ColouredBlanksAreErasedOnlyWithBackColourErase) {
  struct BceCase {
    const char* term;
    bool bce;  // as the entry says
  };
  const TermPen blankOnBlue{-1, 4, 0};
  for (const BceCase& c : {BceCase{"xterm-256color", true}, BceCase{"ansi", false}}) {
    SCOPED_TRACE(c.term);
    CellWriter writer = Writer(c.term);
    ModelTerminal model(true, true, c.bce);
    static Frame frame;
    Fill(frame, 'x', kGreyOnBlue);
    WriterFrame(writer, frame, 0, 0, false);
    model.Feed(writer.out);
    writer.out.clear();
    for (int column = 10; column < 50; ++column) frame[7][column] = Glyph(' ', blankOnBlue);
    WriterFrame(writer, frame, 0, 0, false);
    model.Feed(writer.out);
    EXPECT_EQ(FirstDifference(model, frame), "");
    EXPECT_EQ(writer.out.find("\x1b[40X") != std::string::npos, c.bce)
        << writer.out.size() << " bytes";
  }
}

// After the last column is written on a terminal that holds the wrap (xenl), the cursor is put
// on a cell to its left on the same row; the held state is not defined by the entry (relative
// moves count from the last column on some terminals, from one past it on others), so the place
// must come out right on both.
TEST_F(WriterBytes, TheCursorAfterAHeldWrapIsPlacedRightOnEitherReading) {
  struct PlaceCase {
    const char* name;
    int column;  // 0-based, on row 6, where the cursor is shown
  };
  const PlaceCase cases[] = {
      {"one to the left", 78},
      {"nine to the left", 70},
  };
  for (bool pastMargin : {false, true}) {
    for (const PlaceCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (pastMargin ? ", held past the margin" : ""));
      CellWriter writer = Writer("xterm-256color");
      ModelTerminal model(true, true, true, pastMargin);
      static Frame frame;
      Fill(frame, '.', kGreyOnBlue);
      WriterFrame(writer, frame, 0, 0, false);
      model.Feed(writer.out);
      writer.out.clear();
      frame[5][79] = Glyph('a', kYellowOnBlue);
      WriterFrame(writer, frame, 5, c.column, true);
      model.Feed(writer.out);
      EXPECT_EQ(FirstDifference(model, frame), "");
      EXPECT_EQ(model.Row(), 5);
      EXPECT_EQ(model.Column(), c.column);
    }
  }
}

// The bottom-right cell of terminals with automatic margins and no xenl, by each way their
// entries offer: margins off for the one cell (iris-ansi), an insertion by ich (ansi), by ich1
// (sun), by ich1 alone or by the insertion mode alone (ansi with its ich so replaced). The cells
// are the frame's and nothing scrolls.
TEST_F(WriterBytes, TheBottomRightCellByEachWayAnEntryOffers) {
  struct EntryCase {
    const char* name;
    const char* term;
    void (*adjust)(TerminfoCaps&);
  };
  const EntryCase entries[] = {
      {"margins off", "iris-ansi", [](TerminfoCaps&) {}},
      {"ich", "ansi", [](TerminfoCaps&) {}},
      {"ich1 and ich", "sun", [](TerminfoCaps&) {}},
      {"ich1 alone", "ansi",
       [](TerminfoCaps& caps) {
         caps.ich.clear();
         caps.ich1 = "\x1b[@";
       }},
      {"insertion mode alone", "ansi",
       [](TerminfoCaps& caps) {
         caps.ich.clear();
         caps.ich1.clear();
         caps.smir = "\x1b[4h";
         caps.rmir = "\x1b[4l";
       }},
  };
  for (bool holdsWrap : {false, true}) {
    for (const EntryCase& e : entries) {
      SCOPED_TRACE(std::string(e.name) + " (" + e.term + ")" +
                   (holdsWrap ? ", wrap held" : ", wrap at once"));
      CellWriter writer = Writer(e.term);
      ASSERT_TRUE(writer.caps.autoMargins);
      ASSERT_FALSE(writer.caps.eatNewlineGlitch);
      e.adjust(writer.caps);
      ModelTerminal model(holdsWrap, true);
      static Frame frame;
      Fill(frame, '.', kPlain);
      WriterFrame(writer, frame, 0, 0, false);
      model.Feed(writer.out);
      writer.out.clear();
      frame[24][78] = Glyph('y', TermPen{-1, -1, kTermReverse});
      frame[24][79] = Glyph('z', kPlain);
      WriterFrame(writer, frame, 0, 0, false);
      model.Feed(writer.out);
      EXPECT_EQ(FirstDifference(model, frame), "");
      EXPECT_EQ(model.Scrolled(), 0);
    }
  }
}

// Without civis the cursor ends on the last cell the frame wrote; with nothing written it stays.
TEST_F(WriterBytes, CursorParkedWithoutCivis) {
  struct ParkCase {
    const char* term;
    int row;  // 0-based, the last changed cell
    int firstColumn;
    int lastColumn;
  };
  const std::vector<ParkCase> cases = {
      {"vt100", 9, 4, 7},   {"vt100", 12, 70, 79},   {"ansi", 9, 4, 7},
      {"ansi", 12, 70, 79}, {"xterm-mono", 3, 0, 0}, {"ansi", 24, 75, 79},
  };
  for (const ParkCase& c : cases) {
    const std::string where = std::string(c.term) + " row " + std::to_string(c.row + 1) +
                              " columns " + std::to_string(c.firstColumn + 1) + "-" +
                              std::to_string(c.lastColumn + 1);
    CellWriter writer = Writer(c.term);
    ModelTerminal model(true, true);
    static Frame frame;
    Fill(frame, '.', kPlain);
    WriterFrame(writer, frame, 0, 0, false);
    for (int column = c.firstColumn; column <= c.lastColumn; ++column)
      frame[c.row][column] = Glyph('#', TermPen{-1, -1, kTermReverse});
    frame[2][30] = Glyph('#', kPlain);  // an earlier change
    WriterFrame(writer, frame, 0, 0, false);
    model.Feed(writer.out);
    ASSERT_EQ(FirstDifference(model, frame), "") << where;
    EXPECT_EQ(model.Row(), c.row) << where;
    EXPECT_EQ(model.Column(), c.lastColumn) << where;
    const size_t sent = writer.out.size();
    WriterFrame(writer, frame, 0, 0, false);  // nothing changed: nothing sent, cursor kept
    EXPECT_EQ(writer.out.size(), sent) << where;
  }
}

TermCell Utf8Glyph(const char* utf8, TermPen pen) {
  TermCell cell;
  cell.size = static_cast<uint8_t>(std::strlen(utf8));
  std::memcpy(cell.text, utf8, cell.size);
  cell.pen = pen;
  return cell;
}

size_t Count(const std::string& bytes, const std::string& part) {
  size_t n = 0;
  for (size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + 1)) ++n;
  return n;
}

// Runs of one glyph in one pen go out as the glyph and a repeat where that is shorter (than the
// same frame from a writer without the repeat): ASCII and UTF-8 glyphs alike (the repeat repeats
// the whole last character), up to the row's end, over cells that are already right in the
// middle of the run; the cells are the frame's.
TEST_F(WriterBytes, RunsOfOneGlyphGoOutAsARepeat) {
  struct RepeatCase {
    const char* name;
    TermCell glyph;
    int first;  // 0-based columns of the run on row 6
    int last;
    bool repeats;
  };
  const TermPen pen{15, 1, 0};
  const std::vector<RepeatCase> cases = {
      {"ten letters", Glyph('=', pen), 10, 19, true},
      {"ten full blocks in UTF-8", Utf8Glyph("\xe2\x96\x88", pen), 10, 19, true},
      {"three full blocks", Utf8Glyph("\xe2\x96\x88", pen), 10, 12, true},
      {"two full blocks: shorter written out", Utf8Glyph("\xe2\x96\x88", pen), 10, 11, false},
      {"two letters: shorter written out", Glyph('=', pen), 10, 11, false},
      {"to the end of the row", Utf8Glyph("\xe2\x95\x90", pen), 40, 79, true},
      // A repeat never leaves the cursor in the last column (some terminals then wrap the next
      // character): what is left before it is too short for one.
      {"the last four columns", Utf8Glyph("\xe2\x95\x90", pen), 76, 79, false},
  };
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(c.name);
    CellWriter writer = Writer("xterm-256color");
    CellWriter plain = writer;
    plain.caps.repTail.clear();
    ModelTerminal model(true, true);
    static Frame frame;
    Fill(frame, '.', kGreyOnBlue);
    if (c.last - c.first >= 4) frame[6][(c.first + c.last) / 2] = c.glyph;  // shown already
    for (CellWriter* w : {&writer, &plain}) {
      WriterFrame(*w, frame, 0, 0, false);
      if (w == &writer) model.Feed(writer.out);
      w->out.clear();
    }
    const int repeatsBefore = model.Repeats();
    for (int column = c.first; column <= c.last; ++column) frame[6][column] = c.glyph;
    WriterFrame(writer, frame, 0, 0, false);
    WriterFrame(plain, frame, 0, 0, false);
    model.Feed(writer.out);
    EXPECT_EQ(FirstDifference(model, frame), "");
    EXPECT_EQ(model.Repeats() > repeatsBefore, c.repeats) << writer.out.size() << " bytes";
    if (c.repeats) {
      EXPECT_LT(writer.out.size(), plain.out.size());
    }
    EXPECT_EQ(model.Scrolled(), 0);
  }
}

// No repeat where the entry has none (vt220), nor for the line-drawing set, whose repeat
// terminals map differently: the cells are written out and still right.
TEST_F(WriterBytes, NoRepeatWithoutRepOrInTheLineDrawingSet) {
  struct Case {
    const char* term;
    bool alternate;
  };
  for (const Case& c : {Case{"vt220", false}, Case{"xterm-256color", true}}) {
    SCOPED_TRACE(c.term);
    CellWriter writer = Writer(c.term);
    static Frame frame;
    Fill(frame, '.', kPlain);
    WriterFrame(writer, frame, 0, 0, false);
    writer.out.clear();
    for (int column = 5; column < 45; ++column) {
      frame[3][column] = Glyph('q', kPlain);
      frame[3][column].alternate = c.alternate;
    }
    WriterFrame(writer, frame, 0, 0, false);
    EXPECT_EQ(Count(writer.out, "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq"), 1u) << writer.out;
  }
}

// A reset of the attributes while the normal character set is in use does not select it again
// (vt220's and xterm's sgr0 carry that selection); a reset from the line-drawing set still does.
TEST_F(WriterBytes, AResetSelectsTheNormalSetOnlyWhenItIsNotInUse) {
  struct Case {
    const char* term;
    const char* setReset;  // the part of sgr0 that selects the normal set
    bool lineDrawing;      // the reverse words are line-drawing glyphs
    size_t selections;     // how often the frame selects the normal set
  };
  const std::vector<Case> cases = {
      {"vt220", "\x1b(B", false, 0},
      {"xterm-256color", "\x1b(B", false, 0},
      {"linux", "\x0f", false, 0},
      {"vt220", "\x1b(B", true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + (c.lineDrawing ? ", line drawing" : ""));
    CellWriter writer = Writer(c.term);
    static Frame frame;
    Fill(frame, '.', kPlain);
    WriterFrame(writer, frame, 0, 0, false);
    writer.out.clear();
    // Ten words in reverse video, each followed by plain text: ten resets.
    for (int word = 0; word < 10; ++word) {
      for (int column = word * 8; column < word * 8 + 4; ++column) {
        frame[10][column] = Glyph(c.lineDrawing ? 'x' : 'R', TermPen{-1, -1, kTermReverse});
        frame[10][column].alternate = c.lineDrawing;
      }
      frame[10][word * 8 + 4] = Glyph('p', kPlain);
    }
    WriterFrame(writer, frame, 0, 0, false);
    EXPECT_EQ(Count(writer.out, c.setReset), c.selections) << writer.out.size() << " bytes";
  }
}

}  // namespace
