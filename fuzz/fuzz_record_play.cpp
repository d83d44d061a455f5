// libFuzzer's entry for the fuzz target record_play; the work is in entries/record_play.cpp, which
// the test suite also runs on every kept regression input.
#include <cstddef>
#include <cstdint>

int FuzzRecordPlay(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzRecordPlay(data, size);
}
