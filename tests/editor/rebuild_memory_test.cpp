// The memory of the passes that go through a whole file: a rebuild and the in-step check of a
// small file allocate no more than its own records need, not the buffers of a long run. The
// largest single allocation made while a pass runs is counted by this binary's operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "editor/editor.h"
#include "test_support/headless_fixture.h"
#include "test_support/puzzle_test_support.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<size_t> largest{0};

void Note(size_t size) {
  if (!counting.load(std::memory_order_relaxed)) return;
  size_t seen = largest.load(std::memory_order_relaxed);
  while (size > seen && !largest.compare_exchange_weak(seen, size)) {
  }
}

// The largest allocation `pass` makes.
template <typename Pass>
size_t LargestAllocationOf(Pass pass) {
  largest = 0;
  counting = true;
  pass();
  counting = false;
  return largest;
}

}  // namespace

void* operator new(size_t size) {
  Note(size);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

// The pair goes to malloc and free alike, which the compiler cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}

void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

class RebuildMemoryTest : public PuzzleDataTest {
 protected:
  void SetUp() override {
    PuzzleDataTest::SetUp();
    StartHeadlessScreen();
    WriteBytes("BOOK.gsr", FixtureBytes("REFERENCE.gsr"));  // the header and two Glyphograms
    WriteBytes("BOOK.glp", FixtureBytes("REFERENCE.GLP"));
  }
};

// Three records of the source file: the buffers need at most three records of each kind (and
// the rest of the pass, names and the like, far less than one run of 1 024 records).
TEST_F(RebuildMemoryTest, ASmallFileTakesBuffersOfItsOwnSize) {
  const size_t ownRecords = 3 * static_cast<size_t>(kSourceRecordSize);
  struct Case {
    const char* what;
    void (*pass)();
  };
  const Case cases[] = {
      {"rebuild", [] { BuildPuzzleFile("BOOK.gsr"); }},
      {"in-step check", [] { EXPECT_TRUE(PuzzleFileInStep("BOOK.gsr")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    OpenSourceFile("BOOK.gsr");
    EXPECT_LE(LargestAllocationOf(c.pass), ownRecords);
  }
}

}  // namespace
