// The picture into the window: where it lies for a window size and a fixed scale, that its
// strokes stay even when it is scaled by a fraction, that a whole scale copies pixels exactly,
// and that copying a changed rectangle gives what drawing the whole picture again gives.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/window/vga_renderer.h"
#include "platform/window/window_scaler.h"

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface MakeSurface(int width, int height) {
  return Surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888),
                 SDL_FreeSurface);
}

uint32_t& At(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

const SDL_Rect kWhole{0, 0, kScreenWidthPixels, kScreenHeightPixels};

TEST(WindowScalerTest, ThePictureFillsTheLargestRectangleOfItsAspectOrKeepsAFixedScale) {
  struct Case {
    const char* what;
    int windowWidth, windowHeight, logicalHeight, scale;
    Viewport want;
  };
  const Case cases[] = {
      {"maximised on 1920 x 1080 under a title bar, 4:3",
       1920,
       1055,
       540,
       0,
       {257, 0, 1406, 1054, 1, 2}},
      {"square pixels, exactly twice", 1440, 800, 400, 0, {0, 0, 1440, 800, 2, 2}},
      {"a wide window: bars left and right", 2000, 540, 540, 0, {640, 0, 720, 540, 1, 1}},
      {"a tall window: bars above and below", 720, 900, 540, 0, {0, 180, 720, 540, 1, 1}},
      {"smaller than scale 1", 360, 270, 540, 0, {0, 0, 360, 270, 1, 1}},
      {"a fixed scale, centred in a larger window", 2000, 900, 400, 2, {280, 50, 1440, 800, 2, 2}},
      {"a fixed scale at 4:3", 1500, 1100, 540, 2, {30, 10, 1440, 1080, 2, 2}},
      {"a fixed scale that does not fit fills the window",
       1000,
       600,
       540,
       2,
       {100, 0, 800, 600, 1, 1}},
  };
  for (const Case& c : cases) {
    Viewport v = FitViewport(c.windowWidth, c.windowHeight, c.logicalHeight, c.scale);
    EXPECT_EQ(v.x, c.want.x) << c.what;
    EXPECT_EQ(v.y, c.want.y) << c.what;
    EXPECT_EQ(v.width, c.want.width) << c.what;
    EXPECT_EQ(v.height, c.want.height) << c.what;
    EXPECT_EQ(v.wholeX, c.want.wholeX) << c.what;
    EXPECT_EQ(v.wholeY, c.want.wholeY) << c.what;
  }
}

// A double horizontal line as in the glyph of code 205: two one-pixel strokes two rows apart.
// Scaled to a height that is no whole multiple, both strokes must carry the same light.
TEST(WindowScalerTest, StrokesStayEvenAtAFractionalScale) {
  Surface source = MakeSurface(kScreenWidthPixels, kScreenHeightPixels);
  for (int y : {5, 7, 205, 207})
    for (int x = 0; x < kScreenWidthPixels; ++x) At(source.get(), x, y) = 0xFFFFFF;
  for (int height : {540, 1054, 1080, 700}) {
    SCOPED_TRACE(height);
    const int width = height * 4 / 3;
    Surface window = MakeSurface(width, height);
    ScaleMap map =
        MapViewport(FitViewport(width, height, 540), kScreenWidthPixels, kScreenHeightPixels);
    CopyScaled(source.get(), window.get(), map, kWhole);
    for (int firstStroke : {5, 205}) {
      // The light of each stroke down one column: the window rows whose centres lie between
      // the middle of the dark row before it and the middle of the dark row after it (a dark
      // row is more than a window row high, so no row gets light from both strokes).
      double light[2] = {0, 0};
      const double perRow = double(height) / kScreenHeightPixels;
      for (int stroke = 0; stroke < 2; ++stroke) {
        const double top = (firstStroke + 2 * stroke - 0.5) * perRow;
        const double bottom = (firstStroke + 2 * stroke + 1.5) * perRow;
        for (int y = 0; y < height; ++y)
          if (y + 0.5 >= top && y + 0.5 < bottom)
            light[stroke] += At(window.get(), width / 2, y) & 0xFF;
      }
      EXPECT_GT(light[0], 0);
      EXPECT_NEAR(light[0] / light[1], 1.0, 0.02) << light[0] << " " << light[1];
    }
  }
}

TEST(WindowScalerTest, AWholeScaleCopiesEveryPixelExactly) {
  Surface source = MakeSurface(kScreenWidthPixels, kScreenHeightPixels);
  for (int y = 0; y < kScreenHeightPixels; ++y)
    for (int x = 0; x < kScreenWidthPixels; ++x)
      At(source.get(), x, y) = uint32_t(x * 7919 + y * 104729) & 0xFFFFFF;
  Surface window = MakeSurface(1440 + 10, 1200 + 6);
  ScaleMap map = MapViewport(FitViewport(window->w, window->h, 400, 2), kScreenWidthPixels,
                             kScreenHeightPixels);
  CopyScaled(source.get(), window.get(), map, kWhole);
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 1440; ++x)
      ASSERT_EQ(At(window.get(), map.view.x + x, map.view.y + y) & 0xFFFFFF,
                At(source.get(), x / 2, y / 2))
          << x << ", " << y;
}

// A cell drawn again (the cursor's blink) is copied alone: the window then shows what copying
// the whole new picture shows, and the rectangle answered holds every pixel that changed.
TEST(WindowScalerTest, CopyingAChangedCellGivesWhatCopyingTheWholePictureGives) {
  Surface source = MakeSurface(kScreenWidthPixels, kScreenHeightPixels);
  for (int y = 0; y < kScreenHeightPixels; ++y)
    for (int x = 0; x < kScreenWidthPixels; ++x)
      At(source.get(), x, y) = ((x / 9 + y / 16) % 2) * 0xAAAAAA;
  for (int height : {1054, 800, 617}) {
    SCOPED_TRACE(height);
    const int width = 1406;
    Surface partial = MakeSurface(width, height), whole = MakeSurface(width, height);
    ScaleMap map =
        MapViewport(FitViewport(width, height, 540), kScreenWidthPixels, kScreenHeightPixels);
    CopyScaled(source.get(), partial.get(), map, kWhole);
    const SDL_Rect cell{30 * kCellWidth, 12 * kCellHeight, kCellWidth, kCellHeight};
    for (int y = cell.y + 12; y < cell.y + 16; ++y)
      for (int x = cell.x; x < cell.x + cell.w; ++x) At(source.get(), x, y) = 0xFFFF55;
    Surface before = MakeSurface(width, height);
    std::memcpy(before->pixels, partial->pixels, size_t(partial->pitch) * height);
    SDL_Rect changed = CopyScaled(source.get(), partial.get(), map, cell);
    CopyScaled(source.get(), whole.get(), map, kWhole);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        ASSERT_EQ(At(partial.get(), x, y), At(whole.get(), x, y)) << x << ", " << y;
        bool inside = x >= changed.x && x < changed.x + changed.w && y >= changed.y &&
                      y < changed.y + changed.h;
        if (!inside) {
          ASSERT_EQ(At(before.get(), x, y), At(whole.get(), x, y)) << x << ", " << y;
        }
      }
  }
}

}  // namespace
