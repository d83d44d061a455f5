// Pictures of the solver's aids for the documentation, each checked before it is kept:
// xglyphoplay --aids in a virtual X server with a letter beside two symbols
// (build/window-aids.png), and glyphoplay --aids in a pseudo-terminal just solved, its libvterm
// screen drawn with the window's console font and VGA palette (build/terminal-aids.png).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/player_steps.h"
#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"
#include "platform/base/cp437_unicode.h"
#include "platform/window/vga_renderer.h"
#include "test_support/temp_dir.h"
#include "window/x_session.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::pair<std::string, std::string>> StateIn(const fs::path& dir) {
  return {{"XDG_STATE_HOME", (dir / "state").string()}, {"HOME", (dir / "home").string()}};
}

// Writes 720 x 400 RGB pixels as a PNG of at most 16 colours, which keeps it small.
bool WritePng(const std::vector<uint8_t>& rgb, const std::string& path) {
  const std::string raw = path + ".rgb";
  std::ofstream(raw, std::ios::binary)
      .write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
  const std::string command = "convert -size 720x400 -depth 8 rgb:" + raw +
                              " -colors 16 -strip PNG8:" + path + " 2>/dev/null";
  const bool ok = std::system(command.c_str()) == 0;
  unlink(raw.c_str());
  return ok;
}

// The PC colour whose ANSI index the terminal shows; `fallback` for the terminal's default.
int PcColour(int ansi, int fallback) {
  for (int pc = 0; pc < 16; ++pc) {
    if (kAnsiOfPc[pc] == ansi) return pc;
  }
  return fallback;
}

class AidsScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = WindowTestsCannotRun();
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(MakeSamplePuzzleFile(dir.path().string()));
  }
  ScopedTempDir dir;
};

TEST_F(AidsScreenshotTest, WindowProgramWithADuplicateLetter) {
  XServer server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  std::vector<std::pair<std::string, std::string>> env = {
      {"GLYPHO_PIXELS", "square"},
      {"GLYPHO_SCALE", "1"},
      {"SDL_AUDIODRIVER", "dummy"},
      {"LSAN_OPTIONS", "suppressions=" GLYPHO_SOURCE_DIR "/tests/window/third_party_leaks.supp"}};
  for (const auto& setting : StateIn(dir.path())) env.push_back(setting);
  WindowProgram program(server.display(), std::string(GLYPHO_BIN_DIR) + "/xglyphoplay",
                        {"/nl", "--aids"}, dir.path().string(), env);
  ASSERT_TRUE(program.WaitForWindow(20000));
  ASSERT_TRUE(program.WaitForText("F1 Play GLYPHO", 10000)) << program.ScreenText();
  program.Xdotool("key F1");
  ASSERT_TRUE(program.WaitForText("SAMPLE", 5000)) << program.ScreenText();
  program.Xdotool("key Return");
  ASSERT_TRUE(program.WaitForText("Glyphogram(s).", 5000)) << program.ScreenText();
  program.Xdotool("key space");
  ASSERT_TRUE(program.WaitForText("Choose a Glyphogram", 5000)) << program.ScreenText();
  program.Xdotool("key Down Down Return");
  ASSERT_TRUE(program.WaitForText("F10/Esc-Quit", 5000)) << program.ScreenText();
  // Two right letters, then the same wrong letter beside two symbols, the Hilite moved on.
  program.Xdotool("key F6 Right F6 Right e Right Right e Right");
  // Key entries 3 and 5 (letters at columns 23 and 37 of row 18) in the duplicate colours.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (program.Cell(37, 18).bg != 5 && std::chrono::steady_clock::now() < deadline)
    program.Screenshot();
  EXPECT_EQ(program.Cell(23, 18).bg, 5) << program.ScreenText();
  EXPECT_EQ(program.Cell(37, 18).bg, 5) << program.ScreenText();
  EXPECT_EQ(program.Cell(37, 18).ch, 'E');
  EXPECT_GE(program.Cell(11, 18).ch, '1');  // entry 1's count
  EXPECT_LE(program.Cell(11, 18).ch, '9');
  ASSERT_TRUE(program.SavePng(std::string(GLYPHO_BIN_DIR) + "/window-aids.png"));
}

TEST_F(AidsScreenshotTest, TerminalProgramJustSolved) {
  PtyOptions options = ProgramOptions("glyphoplay", {"/nl", "--aids"});
  options.env = StateIn(dir.path());
  options.env.emplace_back("GLYPHO_AIDS", "");
  PtyTerminal term(options);
  ASSERT_TRUE(term.Started());
  OpenGlyphogramList(term, "SAMPLE");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(term.WaitForText(6, "William Shakespeare"));
  term.Send("\x1b[B\x1b[B\r");  // the third: "What's in a name? ..."
  ASSERT_TRUE(term.WaitForText(25, " F1- Help"));
  term.Settle();
  int entries = 0;
  for (int row : {18, 20, 22}) {
    for (int column = 1; column <= 80; ++column) entries += term.Cell(column, row).ch == U'│';
  }
  ASSERT_GT(entries, 10);
  for (int k = 1; k <= entries; ++k) {
    term.Send(kF6);
    if (k < entries) term.Send(kRight);
  }
  ASSERT_TRUE(term.WaitForText(25, " Solved in ")) << term.RowText(25);
  term.Settle();

  VideoCell cells[kScreenRows][kScreenColumns];
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const PtyCell cell = term.Cell(column, row);
      const int ch = cell.ch == 0 ? ' ' : UnicodeToCp437(cell.ch);
      ASSERT_GE(ch, 0) << "no code page 437 glyph at " << column << "," << row;
      int fg = PcColour(cell.fg, 7), bg = PcColour(cell.bg, 0);
      if (cell.reverse) std::swap(fg, bg);
      cells[row - 1][column - 1] = {static_cast<uint8_t>(ch), static_cast<uint8_t>(bg * 16 + fg)};
    }
  }
  ScreenFont font{};
  std::string why;
  ASSERT_TRUE(LoadScreenFont(ScreenFontPath(), font, why)) << why;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidthPixels, kScreenHeightPixels,
                                                        32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  ScreenPainter painter;
  PaintScreen(painter, surface, font, cells, CursorView{1, 1, CursorShape::Hidden, false});
  std::vector<uint8_t> rgb;
  for (int y = 0; y < kScreenHeightPixels; ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < kScreenWidthPixels; ++x) {
      rgb.push_back(static_cast<uint8_t>(line[x] >> 16));
      rgb.push_back(static_cast<uint8_t>(line[x] >> 8));
      rgb.push_back(static_cast<uint8_t>(line[x]));
    }
  }
  SDL_FreeSurface(surface);
  ASSERT_TRUE(WritePng(rgb, std::string(GLYPHO_BIN_DIR) + "/terminal-aids.png"));
}

}  // namespace
