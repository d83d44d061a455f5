// The scan codes of the US keyboard layout's character keys, row by row.
#include "platform/base/named_keys.h"

namespace {

struct ScanRow {
  uint8_t firstScan;
  const char* plain;
  const char* shifted;
};

const ScanRow kScanRows[] = {
    {2, "1234567890-=", "!@#$%^&*()_+"},
    {16, "qwertyuiop[]", "QWERTYUIOP{}"},
    {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

}  // namespace

uint8_t ScanOfChar(uint8_t ch) {
  if (ch == ' ') return kScanSpace;
  for (const ScanRow& row : kScanRows) {
    for (int i = 0; row.plain[i] != '\0'; ++i) {
      if (row.plain[i] == ch || row.shifted[i] == ch)
        return static_cast<uint8_t>(row.firstScan + i);
    }
  }
  return 0;
}
