// libFuzzer's entry for the fuzz target input_decode; the work is in entries/input_decode.cpp,
// which the test suite also runs on every kept regression input.
#include <cstddef>
#include <cstdint>

int FuzzInputDecode(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzInputDecode(data, size);
}
