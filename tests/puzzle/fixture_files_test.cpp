// The reference-file reader: a missing or short file fails the test by its name and still
// hands back a buffer long enough to index, and the kept copies are whole.
#include "test_support/fixture_files.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "test_support/scratch_dir.h"

namespace {

TEST(FixtureFiles, TheKeptCopiesAreWhole) {
  for (const char* name : {"REFERENCE.GLP", "REFERENCE.gsr"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FixtureFault(FixtureFile(name), FixtureLength(name)), "");
    EXPECT_EQ(std::filesystem::file_size(FixtureFile(name)), FixtureLength(name));
  }
}

TEST(FixtureFiles, AMissingOrShortFileFailsByNameWithoutACrash) {
  ScopedTempDir dir;
  WriteBytes("SHORT.GLP", Bytes(1000, 7));
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"MISSING.GLP", "MISSING.GLP cannot be read"},
      {"SHORT.GLP", "SHORT.GLP is short: 1000 bytes, 3159 expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path path = dir.path() / c.file;
    std::vector<uint8_t> bytes;
    EXPECT_NONFATAL_FAILURE(bytes = ReadFixtureFile(path, 3159), c.message);
    ASSERT_EQ(bytes.size(), 3159u);
    EXPECT_EQ(bytes[3158], 0);
  }
}

}  // namespace
