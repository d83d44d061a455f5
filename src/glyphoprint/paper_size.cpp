// The locale's paper: glibc keeps each locale's paper size (LC_PAPER) in millimetres.
#include <langinfo.h>
#include <locale.h>

#include <cstdint>

#include "glyphoprint/glyphoprint.h"

Paper LocalePaper() {
  // Only the paper category is taken from the environment; every text stays in the C locale.
  if (setlocale(LC_PAPER, "") == nullptr) return kPaperA4;
  const auto width = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
  const auto height = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
  return width == 216 && height == 279 ? kPaperLetter : kPaperA4;
}
