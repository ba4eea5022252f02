/*
 * Exercises the logger through its static interface: the lines it keeps in memory, the file it
 * writes and the echo to stderr. The tests share that one logger, so the fixture silences the echo
 * and empties the recent lines before a test, then closes the file and restores the echo after it.
 * Tests pick lines from Log::Recent() by index, which relies on starting empty.
 */
#include "platform/log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <regex>
#include <system_error>
#include <thread>

#include "platform/files.h"

namespace Stompvale {
namespace {
namespace fs = std::filesystem;

// A type whose formatting fails at run time, as a broken argument in game code would.
struct Unprintable {};

}  // namespace
}  // namespace Stompvale

// A specialisation can't be declared inside Stompvale, which is why the namespaces are closed and
// opened again around it.
template <>
struct fmt::formatter<Stompvale::Unprintable> {
  // Accepts `{}` with no options, so the format string itself is valid and the failure comes
  // later, from format().
  constexpr auto parse(fmt::format_parse_context& context) { return context.begin(); }
  auto format(const Stompvale::Unprintable&, fmt::format_context& context) const
      -> decltype(context.out()) {
    throw fmt::format_error("no way to print this");
  }
};

namespace Stompvale {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearRecent();
  }
  void TearDown() override {
    Log::CloseFile();
    Log::SetEcho(true);
    if (!dir_.empty()) {
      // The error_code form keeps a failed clean-up from throwing out of TearDown.
      std::error_code ec;
      fs::remove_all(dir_, ec);
    }
  }
  // mkdtemp replaces the X's in place, so it needs a writable buffer. Call this at most once per
  // test: a second folder would overwrite `dir_` and the first would not be removed. EXPECT is
  // used because ASSERT can't stand in a function that returns a value.
  fs::path MakeDir() {
    std::string pattern = (fs::temp_directory_path() / "stompvale-log-XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    return dir_;
  }

  fs::path dir_;
};

TEST_F(LogTest, LinesCarryTimeLevelAndText) {
  Log::Info("stomped {} cars", 3);
  Log::Warn("{} is low", "health");
  Log::Error("lost {:.1f}%", 12.34);
  const std::vector<std::string> lines = Log::Recent();
  ASSERT_EQ(lines.size(), 3u);
  const std::regex timed(R"(\s*\d+\.\d{3} \[(info|warn|error)\] .*)");
  for (const std::string& line : lines)
    EXPECT_TRUE(std::regex_match(line, timed)) << line;
  EXPECT_TRUE(lines[0].ends_with("[info] stomped 3 cars"));
  EXPECT_TRUE(lines[1].ends_with("[warn] health is low"));
  EXPECT_TRUE(lines[2].ends_with("[error] lost 12.3%"));
}

// Names and paths from files, the network and the player must not forge lines or reach the
// terminal as escape sequences.
TEST_F(LogTest, ControlsAndBytesThatAreNotUtf8AreWrittenEscaped) {
  const fs::path dir = MakeDir();
  Log::OpenFile(dir / "game.log");
  struct Case {
    std::string value;
    std::string written;
  };
  // The `nul` case gives its length, 7, because a plain literal would end at the zero byte.
  // Printable UTF-8, as in the last case, passes unescaped.
  const std::vector<Case> cases = {
      {"Game\nData", "Game\\nData"},
      {"one\n0.000 [error] forged", "one\\n0.000 [error] forged"},
      {"\x1b[2Jred", "\\x1b[2Jred"},
      {"tab\tcr\r", "tab\\tcr\\r"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\xff\xc3", "\\xff\\xc3"},
      {"\xc2\x9b", "\\xc2\\x9b"},  // a C1 control is an escape to a terminal too
      {"T-Rex \xF0\x9F\xA6\x96 \xC3\xBC", "T-Rex \xF0\x9F\xA6\x96 \xC3\xBC"},
  };
  for (const Case& c : cases) {
    Log::ClearRecent();
    Log::Warn("class {}", c.value);
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_TRUE(Log::Recent()[0].ends_with("[warn] class " + c.written)) << Log::Recent()[0];
  }
  Log::CloseFile();
  std::string text;
  ASSERT_TRUE(ReadTextFile(dir / "game.log", text, nullptr));
  // A raw newline let through from a value would raise the count above the eight cases.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), long(cases.size())) << "one line each";
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

TEST_F(LogTest, RecentKeepsTheNewestLines) {
  const size_t total = Log::kRecentLines + 20;
  for (size_t i = 0; i < total; ++i)
    Log::Info("line {}", i);
  const std::vector<std::string> lines = Log::Recent();
  ASSERT_EQ(lines.size(), Log::kRecentLines);
  // 20 lines too many push out numbers 0 to 19, so the oldest one left is 20.
  EXPECT_TRUE(lines.front().ends_with("line 20"));
  EXPECT_TRUE(lines.back().ends_with(fmt::format("line {}", total - 1)));

  Log::ClearRecent();
  EXPECT_TRUE(Log::Recent().empty());
}

TEST_F(LogTest, TheFileGetsEveryLineAcrossReopens) {
  const fs::path file = MakeDir() / "stompvale.log";
  Log::Info("before the file");
  ASSERT_TRUE(Log::OpenFile(file));
  Log::Info("first run");
  // Opened again without a close, and the first run's line has to stay: opening appends.
  ASSERT_TRUE(Log::OpenFile(file));
  Log::Warn("second run");
  Log::CloseFile();
  Log::Info("after the file");

  std::string text;
  ASSERT_TRUE(ReadTextFile(file, text, nullptr));
  const std::vector<std::string> lines = Log::Recent();
  // Recent holds four lines here; 1 and 2 are those logged while the file was open.
  EXPECT_EQ(text, lines[1] + "\n" + lines[2] + "\n");
}

TEST_F(LogTest, AFileThatCannotOpenIsReported) {
  // The folder `missing` is never created, so opening fails. That failure logs a line itself,
  // which is why two are expected.
  const fs::path file = MakeDir() / "missing" / "stompvale.log";
  EXPECT_FALSE(Log::OpenFile(file));
  Log::Info("still logging");
  const std::vector<std::string> lines = Log::Recent();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
  EXPECT_TRUE(lines[1].ends_with("still logging"));
}

TEST_F(LogTest, AFormattingErrorBecomesALogLine) {
  EXPECT_NO_THROW(Log::Info("showing {}", Unprintable{}));
  const std::vector<std::string> lines = Log::Recent();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with("[error] cannot format the log line: showing {}")) << lines[0];
}

TEST_F(LogTest, EchoCanBeSilenced) {
  ::testing::internal::CaptureStderr();
  Log::Info("quiet line");
  Log::SetEcho(true);
  Log::Info("loud line");
  const std::string echoed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(echoed.find("quiet line"), std::string::npos);
  EXPECT_NE(echoed.find("loud line"), std::string::npos);
}

TEST_F(LogTest, ThreadsLogWholeLines) {
  constexpr int kThreads = 4;
  // 4 times 100 lines must fit in Log::kRecentLines, or the size check below fails.
  constexpr int kLines = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i)
        Log::Info("thread {} line {}", t, i);
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  const std::vector<std::string> lines = Log::Recent();
  ASSERT_EQ(lines.size(), size_t{kThreads * kLines});
  // Text from two threads mixed in one line would break the full match; a single digit is enough
  // for threads 0 to 3.
  const std::regex whole(R"(\s*\d+\.\d{3} \[info\] thread \d line \d+)");
  for (const std::string& line : lines)
    EXPECT_TRUE(std::regex_match(line, whole)) << line;
}

}  // namespace
}  // namespace Stompvale
