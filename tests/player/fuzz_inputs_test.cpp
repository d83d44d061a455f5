// The fuzz targets' seed inputs and every input a fuzzer once found to fail, run through the
// same entry functions the fuzzers call, so that the normal test suite keeps them passing. An
// entry aborts on any fault it detects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The entries are plain functions in files without headers; they are compiled in here.
#include "../../fuzz/entries/input_decode.cpp"
#include "../../fuzz/entries/quotation_layout.cpp"
#include "../../fuzz/entries/record_play.cpp"

namespace {

const std::filesystem::path kFuzzDir = std::filesystem::path(__FILE__).parent_path() / "../../fuzz";

struct FuzzTarget {
  const char* name;
  int (*entry)(const uint8_t*, size_t);
};

const FuzzTarget kTargets[] = {
    {"record_play", FuzzRecordPlay},
    {"input_decode", FuzzInputDecode},
    {"quotation_layout", FuzzQuotationLayout},
};

std::vector<std::filesystem::path> InputsOf(const std::string& target) {
  std::vector<std::filesystem::path> inputs;
  for (const char* kind : {"corpus", "regressions"}) {
    const std::filesystem::path dir = kFuzzDir / kind / target;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  return inputs;
}

TEST(FuzzInputs, EverySeedAndRegressionInputRunsClean) {
  for (const FuzzTarget& target : kTargets) {
    const std::vector<std::filesystem::path> inputs = InputsOf(target.name);
    EXPECT_FALSE(inputs.empty()) << target.name << " has no seed inputs";
    for (const std::filesystem::path& path : inputs) {
      SCOPED_TRACE(path.string());
      std::ifstream in(path, std::ios::binary);
      const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
      EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0);
    }
  }
}

}  // namespace
