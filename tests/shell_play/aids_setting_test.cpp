// glyphoplay's aids setting as a whole program: off unless --aids or GLYPHO_AIDS=on, a whole
// scripted session unchanged on every screen with any other value, an unknown value reported
// before the screen is taken, and --solved printing the record without taking the screen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "player/solve_record.h"
#include "player/solving_aids.h"
#include "test_support/module_reset.h"
#include "test_support/player_test_support.h"
#include "test_support/program_run.h"

namespace {

constexpr uint8_t kScanEnter = 28;
constexpr uint8_t kScanRight = 77;
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanF3 = 61;
constexpr uint8_t kScanF6 = 64;
constexpr uint8_t kScanF9 = 67;

// The record and any state in the test's own folder; GLYPHO_AIDS as each case sets it.
class AidsSettingTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    for (const char* name : {"XDG_STATE_HOME", "HOME", "GLYPHO_AIDS"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    state_ = std::filesystem::current_path() / "state";
    setenv("XDG_STATE_HOME", state_.c_str(), 1);
    setenv("HOME", (std::filesystem::current_path() / "home").c_str(), 1);
    unsetenv("GLYPHO_AIDS");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    SetSolverAids(false);
    ResetModuleState();
  }
  std::filesystem::path state_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Play, the file, its panel, Glyphogram 1; letters with a duplicate, cheats to the solve, the
// help window, a save, and out through the list and Quit.
std::vector<PcKey> SessionKeys() {
  const PcKey enter{13, kScanEnter}, right{0, kScanRight}, left{0, kScanLeft}, f6{0, kScanF6};
  return {{0, kScanF1}, enter,    {' ', 0},     enter,   {'a', 0}, right,       {'a', 0},
          right,        f6,       right,        f6,      left,     left,        f6,
          {0, kScanF1}, {'x', 0}, {0, kScanF9}, {27, 0}, {27, 0},  {0, kScanF3}};
}

// The screen after each prefix of the session (the last one as the program ends), and the
// puzzle file's bytes at the end.
struct SessionRun {
  std::vector<ScreenSnapshot> screens;
  Bytes fileAtEnd;
  std::string errors;  // standard error of the whole run
};

SessionRun RunSession(const std::vector<std::string>& arguments) {
  SessionRun run;
  const std::vector<PcKey> keys = SessionKeys();
  for (size_t n = 0; n <= keys.size(); ++n) {
    ResetModuleState();
    SetSolverAids(false);
    HeadlessReset();
    WritePuzzleFile("PLAY.GLP", "Tester", {MakeGlyphogram({"ABBA CD"}, "Sample")});
    for (size_t i = 0; i < n; ++i) HeadlessScriptKey(keys[i]);
    testing::internal::CaptureStderr();
    try {
      RunWithArguments(arguments);
    } catch (const HeadlessScriptEnded&) {
    }
    run.errors = testing::internal::GetCapturedStderr();  // the whole session's, at the end
    run.screens.push_back(TakeSnapshot());
  }
  run.fileAtEnd = ReadBytes("PLAY.GLP");
  return run;
}

TEST_F(AidsSettingTest, AnyValueButOnLeavesEveryScreenAndFileAsWithoutTheSetting) {
  const SessionRun plain = RunSession({"/nl"});
  ASSERT_EQ(plain.screens.size(), SessionKeys().size() + 1);
  EXPECT_TRUE(plain.errors.empty()) << plain.errors;

  struct Case {
    const char* value;
    bool warned;
  };
  for (const Case& c : std::vector<Case>{
           {"off", false}, {"", false}, {"ON", true}, {"yes", true}, {"1", true}, {"on ", true}}) {
    setenv("GLYPHO_AIDS", c.value, 1);
    const SessionRun run = RunSession({"/nl"});
    for (size_t i = 0; i < plain.screens.size(); ++i) {
      EXPECT_TRUE(run.screens[i] == plain.screens[i]) << "\"" << c.value << "\" after key " << i;
    }
    EXPECT_EQ(run.fileAtEnd, plain.fileAtEnd) << c.value;
    EXPECT_EQ(run.errors.find("GLYPHO_AIDS") != std::string::npos, c.warned)
        << c.value << ": " << run.errors;
  }
  EXPECT_FALSE(std::filesystem::exists(state_));

  // With the aids on, the same session differs (the counts, the marks, the note) and is
  // recorded; the save writes the same file.
  for (const auto& [value, arguments] :
       std::vector<std::pair<const char*, std::vector<std::string>>>{{nullptr, {"/nl", "--aids"}},
                                                                     {"on", {"/nl"}}}) {
    if (value) {
      setenv("GLYPHO_AIDS", value, 1);
    } else {
      unsetenv("GLYPHO_AIDS");
    }
    std::filesystem::remove_all(state_);
    const SessionRun aided = RunSession(arguments);
    EXPECT_TRUE(aided.screens[1] == plain.screens[1]);  // the main menu, the titles skipped
    EXPECT_FALSE(aided.screens[5] == plain.screens[5]);
    EXPECT_EQ(aided.fileAtEnd, plain.fileAtEnd);
    EXPECT_TRUE(std::filesystem::exists(state_ / "glypho" / "solved.tsv"));
  }
}

TEST_F(AidsSettingTest, SolvedPrintsTheRecordAsATableWithoutTakingTheScreen) {
  struct Case {
    const char* name;
    std::string record;  // empty: no record
    std::vector<std::string> lines;
    bool warned;
  };
  const std::string h = std::string(kSolveRecordHeader) + "\n";
  const std::vector<Case> cases = {
      {"no record",
       "",
       {"No solves are recorded in " + state_.string() + "/glypho/solved.tsv."},
       false},
      {"two solves and a damaged line",
       h + "2026-12-21T11:42:05+0000\t/p/BOOK.glp\t3\tMark Twain\t247\t2\n"
           "garbage\n"
           "2026-12-22T09:00:00+0000\t/p/B.glp\t12\tA proverb\t3723\t0\n",
       {"Date                         Time  Given  No.  Description  File",
        "2026-12-21T11:42:05+0000     4:07      2    3  Mark Twain   /p/BOOK.glp",
        "2026-12-22T09:00:00+0000  1:02:03      0   12  A proverb    /p/B.glp"},
       true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(state_);
    if (!c.record.empty()) {
      std::filesystem::create_directories(state_ / "glypho");
      std::ofstream(state_ / "glypho" / "solved.tsv") << c.record;
    }
    HeadlessReset();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = RunWithArguments({"--solved"});
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << c.name;
    std::string want;
    for (const std::string& line : c.lines) want += line + "\n";
    EXPECT_EQ(out, want) << c.name;
    EXPECT_EQ(err.find("line 3 is damaged") != std::string::npos, c.warned) << c.name << err;
    EXPECT_EQ(HeadlessPresentCount(), 0) << c.name;
  }
}

}  // namespace

namespace {

TEST_F(AidsSettingTest, ADamagedRecordIsReportedAtStartOnlyWithTheAidsOn) {
  std::filesystem::create_directories(state_ / "glypho");
  std::ofstream(state_ / "glypho" / "solved.tsv")
      << kSolveRecordHeader << "\nnot\ta\tsolve\n2026-01-01T10:00:00+0000\t/p/A.glp\t1\tA\t5\t0\n";
  for (bool aids : {true, false}) {
    HeadlessReset();
    HeadlessScriptExtended(kScanF3);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunWithArguments(aids ? std::vector<std::string>{"/nl", "--aids"}
                                    : std::vector<std::string>{"/nl"}),
              0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("solved.tsv: line 2 is damaged; it is skipped") != std::string::npos, aids)
        << err;
    EXPECT_EQ(err.find("line 3"), std::string::npos) << err;
  }
}

}  // namespace
