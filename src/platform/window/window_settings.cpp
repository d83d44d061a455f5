// Reading the window programs' settings, with a complaint for each value that is not known.
#include "platform/window/window_settings.h"

#include <cstdlib>
#include <cstring>

#include "platform/base/shown_name.h"

namespace {

// One accepted spelling and the number it stands for; each caller picks its own numbers, either 1
// and 0 for a switch or a WindowPalette value.
struct Choice {
  const char* value;
  int meaning;
};

// The meaning of the setting's value among the choices; fallback (and a complaint) for any
// other value. An empty or missing setting is the fallback without a complaint.
int Chosen(const EnvLookup& getEnv, const char* name, std::initializer_list<Choice> choices,
           int fallback, std::vector<std::string>& complaints) {
  const char* set = getEnv(name);
  if (set == nullptr || *set == '\0') return fallback;
  std::string known;
  for (const Choice& choice : choices) {
    // The match is exact and case-sensitive: "Green" is no match for "green" and ends in the
    // complaint.
    if (std::strcmp(set, choice.value) == 0) return choice.meaning;
    // The list grows only while nothing matches, giving for example "square, 4:3" for the
    // complaint.
    known += known.empty() ? "" : ", ";
    known += choice.value;
  }
  complaints.push_back(std::string(name) + "=" + ShownName(set) + " is not one of " + known +
                       "; ignored");
  return fallback;
}

}  // namespace

// Complaints are appended in the order the settings are read, and what the vector already holds
// stays; a bad value never stops the later settings from being read.
WindowSettings ReadWindowSettings(const EnvLookup& getEnv, std::vector<std::string>& complaints) {
  WindowSettings settings;
  settings.squarePixels =
      Chosen(getEnv, "GLYPHO_PIXELS", {{"square", 1}, {"4:3", 0}}, 0, complaints) == 1;

  if (const char* set = getEnv("GLYPHO_SCALE"); set != nullptr && *set != '\0') {
    char* end = nullptr;
    long scale = std::strtol(set, &end, 10);
    // The end check refuses "4x" and "abc", where strtol stops early; the range is checked while
    // still a long, so an overflowing number is refused before the narrowing to int.
    if (*end == '\0' && scale >= 1 && scale <= kLargestScale) {
      settings.scale = static_cast<int>(scale);
    } else {
      complaints.push_back("GLYPHO_SCALE=" + ShownName(set) + " is not a whole number from 1 to " +
                           std::to_string(kLargestScale) + "; ignored");
    }
  }

  // Any non-empty value counts, even "0". It only moves the default: GLYPHO_PALETTE=vga still
  // gives colours, while an unknown palette name falls back to mono.
  const char* noColor = getEnv("NO_COLOR");
  const int byDefault = static_cast<int>(
      noColor != nullptr && *noColor != '\0' ? WindowPalette::Mono : WindowPalette::Vga);
  settings.palette = static_cast<WindowPalette>(Chosen(getEnv, "GLYPHO_PALETTE",
                                                       {{"vga", int(WindowPalette::Vga)},
                                                        {"mono", int(WindowPalette::Mono)},
                                                        {"green", int(WindowPalette::Green)},
                                                        {"amber", int(WindowPalette::Amber)}},
                                                       byDefault, complaints));
  // 1 means off here, so the fallback 0 leaves the sound on.
  settings.soundOff = Chosen(getEnv, "GLYPHO_SOUND", {{"off", 1}, {"on", 0}}, 0, complaints) == 1;
  settings.mouseOff = Chosen(getEnv, "GLYPHO_MOUSE", {{"off", 1}, {"on", 0}}, 0, complaints) == 1;
  return settings;
}
