// The tone through SDL's disk audio driver, which writes what would be played to a file at the
// pace of a real device: its pitch by zero crossings, its length, and that the call returns
// when it has ended.
#include "platform/tone.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"

namespace {

TEST(ToneTest, A220HertzSquareWaveOf200MsThroughSdlAudio) {
  ScopedTempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string file = (dir.path() / "audio.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

  auto start = std::chrono::steady_clock::now();
  ToneSound(220, 200);
  double tookMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> samples;
  int16_t s;
  while (in.read(reinterpret_cast<char*>(&s), sizeof(s))) samples.push_back(s);
  ASSERT_FALSE(samples.empty()) << "the disk audio driver wrote nothing";

  // The sounding part: from the first to the last sample that is not silence.
  size_t first = 0, last = samples.size();
  while (first < samples.size() && samples[first] == 0) ++first;
  while (last > first && samples[last - 1] == 0) --last;
  ASSERT_LT(first, last) << "only silence";
  constexpr double kRate = 48000;
  double soundMs = (last - first) * 1000.0 / kRate;
  EXPECT_NEAR(soundMs, 200.0, 10.0);

  // Two crossings a period, timed from the first crossing to the last.
  std::vector<size_t> crossings;
  for (size_t i = first + 1; i < last; ++i)
    if ((samples[i - 1] < 0) != (samples[i] < 0)) crossings.push_back(i);
  ASSERT_GE(crossings.size(), 2u);
  double hertz = (crossings.size() - 1) / 2.0 / ((crossings.back() - crossings.front()) / kRate);
  EXPECT_NEAR(hertz, 220.0, 1.0);

  // It returns when the tone has sounded, not before, and not much after.
  EXPECT_GE(tookMs, 200.0);
  EXPECT_LT(tookMs, 400.0);
}

TEST(ToneTest, WithoutAnAudioDeviceTheToneIsASilentWait) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto start = std::chrono::steady_clock::now();
  ToneSound(220, 200);
  double tookMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(tookMs, 200.0);
  EXPECT_LT(tookMs, 300.0);
}

}  // namespace
