// The PC speaker in the window: a square wave through SDL audio, played to its end before the
// call returns; input keeps arriving meanwhile. The audio device is opened for each tone and
// closed after it, so that no audio thread runs while the program is idle. Without an audio
// device, or with GLYPHO_SOUND=off, the tone's time passes in silence. What the sound system's
// libraries report (ALSA's lines about a missing card) is kept off the terminal the program
// was started from.
#include "platform/tone.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/video.h"
#include "platform/window/window_state.h"

namespace {

constexpr int kSampleRate = 48000;
constexpr Uint16 kBufferFrames = 512;  // about 11 ms
constexpr int16_t kAmplitude = 6000;

bool audioReady = false;
bool audioMissing = false;

void DropAlsaReport(const char*, int, const char*, int, const char*, ...) {}

// ALSA's error reports go nowhere: its library is loaded (and stays loaded, for SDL to use) and
// given a handler that drops them. Without the library there is nothing to quieten.
void QuietenAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (alsa == nullptr) return;
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto setHandler =
      reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(DropAlsaReport);
}

SDL_AudioDeviceID OpenToneDevice(SDL_AudioSpec& got) {
  if (audioMissing || windowSession.soundOff) return 0;
  if (!audioReady) {
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      audioMissing = true;
      return 0;
    }
    audioReady = true;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  return device;
}

int MsOfBytes(Uint32 bytes) {
  return static_cast<int>((static_cast<int64_t>(bytes) / 2 * 1000 + kSampleRate - 1) / kSampleRate);
}

}  // namespace

std::vector<int16_t> SquareWave(int hertz, int ms, int sampleRate) {
  std::vector<int16_t> samples(static_cast<size_t>(int64_t(sampleRate) * ms / 1000));
  // The sign follows the phase exactly, so that the average pitch is exact.
  for (size_t i = 0; i < samples.size(); ++i) {
    int64_t halfPeriods = int64_t(i) * 2 * hertz / sampleRate;
    samples[i] = halfPeriods % 2 == 0 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
  }
  return samples;
}

void ToneSound(int hertz, int ms) {
  PresentScreen();
  if (ms <= 0) return;
  SDL_AudioSpec spec{};
  SDL_AudioDeviceID device = hertz > 0 ? OpenToneDevice(spec) : 0;
  if (device == 0) {
    ClockWaitMs(ms);
    return;
  }
  std::vector<int16_t> samples = SquareWave(hertz, ms, kSampleRate);
  SDL_QueueAudio(device, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
  SDL_PauseAudioDevice(device, 0);
  ClockWaitMs(ms);
  // What is still queued, then the device's own buffer, has yet to sound.
  while (Uint32 queued = SDL_GetQueuedAudioSize(device)) ClockWaitMs(MsOfBytes(queued));
  ClockWaitMs(1000 * spec.samples / (spec.freq > 0 ? spec.freq : kSampleRate) + 1);
  SDL_CloseAudioDevice(device);
}
