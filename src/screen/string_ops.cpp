// String operations on texts of at most 255 characters, the length of the program's strings.
#include <algorithm>

#include "screen/screen.h"

namespace {
constexpr int kMaxLength = 255;

int Bounded(int n) {
  return std::clamp(n, 0, kMaxLength);
}
}  // namespace

std::string PadToWidth(const std::string& text, int width, char ch) {
  size_t w = static_cast<size_t>(Bounded(width));
  if (text.size() >= w) return text.substr(0, w);
  return text + std::string(w - text.size(), ch);
}

std::string StripTrailing(const std::string& text, char ch) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ch) --end;
  return text.substr(0, end);
}

std::string RepeatChar(char ch, int n) {
  return std::string(static_cast<size_t>(Bounded(n)), ch);
}

bool IsAllBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

std::string CentreInWidth(const std::string& text, int width, char ch) {
  size_t w = static_cast<size_t>(Bounded(width));
  if (text.size() >= w) return text.substr(0, w);
  std::string result(w, ch);
  result.replace((w - text.size()) / 2, text.size(), text);
  return result;
}

std::string CollapseRepeats(const std::string& text, char ch) {
  const char pair[2] = {ch, ch};
  if (text.find(pair, 0, 2) == std::string::npos) return text;  // nothing to collapse
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c == ch && !result.empty() && result.back() == ch) continue;
    result += c;
  }
  return result;
}

void UpcaseInPlace(std::string& text) {
  // Without a branch, so that the compiler can do many characters at a time.
  for (char& c : text) c = static_cast<char>(c - ((c >= 'a' && c <= 'z') ? 'a' - 'A' : 0));
}
