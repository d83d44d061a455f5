// The two foot lines: the maker's notice on row 24 and the program's contact line on row 25.
// Both texts are kept only split into two tables of numbers (each character is the low 8 bits
// of the sum of one number from each table), so neither stands in the program as plain text.
#include "shell_parts/foot_lines.h"

#include <cstdint>

#include "screen/screen.h"

std::string footerText;

namespace {

constexpr int kNoticeLength = 39;
constexpr int kContactLength = 77;

constexpr uint8_t noticeA[kNoticeLength] = {
    218, 185, 96,  253, 4,   13,  249, 183, 212, 211, 56,  82, 203,
    18,  19,  205, 235, 165, 135, 110, 221, 91,  186, 137, 67, 144,
    40,  166, 160, 39,  169, 201, 221, 111, 152, 74,  179, 9,  106,
};
constexpr uint8_t noticeB[kNoticeLength] = {
    105, 182, 16,  124, 110, 92,  110, 177, 160, 77,  240, 241, 94,
    14,  30,  108, 78,  140, 153, 212, 149, 14,  180, 219, 41,  213,
    79,  201, 207, 61,  119, 138, 146, 247, 220, 45,  174, 105, 251,
};

constexpr int16_t contactA[kContactLength] = {
    14584,  21966,  25573,  -2410,  -32220, -28331, 31197,  8327,   -17316, 29814,  -27210,
    -31602, -14580, -13327, -27077, 21707,  10139,  22770,  29236,  -6946,  -11917, 557,
    -17076, 417,    -24832, 26159,  -20684, 29984,  21879,  -7853,  -16119, 7944,   31376,
    -22011, -2047,  -9057,  29472,  -28114, 12739,  23712,  -5415,  -8302,  -16450, -6573,
    -29294, 21022,  -16856, 30641,  30893,  -17124, 7903,   -4659,  27517,  5844,   -21272,
    -7088,  4681,   3688,   -29177, -32570, 29340,  -31018, -27868, -15810, -25777, 25522,
    -25148, -19545, 28229,  14247,  32060,  31048,  -1608,  -18950, 32766,  -13645, 31368,
};
constexpr int16_t contactB[kContactLength] = {
    17743,  -26498, 15732,  28602,  -6108,  -21766, -24765, -24922, -31292, -24628, 15036,
    -4645,  -6558,  8307,   4145,   1690,   -32548, 637,    32571,  32390,  14509,  20262,
    30243,  -30523, 9332,   -31160, -23507, -16302, 23278,  -6183,  19479,  -19153, -14960,
    11343,  -16544, -28209, -20658, 13111,  26799,  1920,   4729,   23773,  -27207, 11993,
    -29554, -28888, 16445,  13505,  -6719,  8780,   18832,  -22881, -21521, 32155,  12175,
    16080,  16637,  -13344, -17621, -17318, -1635,  -2181,  2612,   -18448, -6447,  13218,
    -15455, 14789,  19163,  -15218, -32263, -8211,  629,    11318,  19251,  -28031, 10671,
};

}  // namespace

std::string BuildFooterText() {
  std::string notice(kNoticeLength, ' ');
  for (int i = 0; i < kNoticeLength; ++i) {
    notice[i] = static_cast<char>(static_cast<uint8_t>(noticeA[i] + noticeB[i]));
  }
  return CentreInWidth(notice, 80, ' ');
}

void DrawBottomLine() {
  std::string line(80, ' ');
  for (int i = 0; i < kContactLength; ++i) {
    line[1 + i] = static_cast<char>(static_cast<uint8_t>(contactA[i] + contactB[i]));
  }
  PutText(1, 25, LightGrey, Black, line);
}

void DrawFootLines() {
  PutText(1, 24, LightGrey, Black, footerText);
  DrawBottomLine();
}
