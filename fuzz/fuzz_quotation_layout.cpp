// libFuzzer's entry for the fuzz target quotation_layout; the work is in
// entries/quotation_layout.cpp, which the test suite also runs on every kept regression input.
#include <cstddef>
#include <cstdint>

int FuzzQuotationLayout(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzQuotationLayout(data, size);
}
