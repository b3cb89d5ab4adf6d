// The log's echo level and its file: a window run keeps its terminal to warnings and
// errors while the file gets every line.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/LogFile.h"
#include "platform/testing/TempFolder.h"

namespace cr {
namespace {

// Checks the log through its two outputs, the captured stderr and a file in a temporary folder.
// The echo level is static state shared with other tests, so TearDown puts it back to Info even
// when a test stops early.
class LogFileTest : public ::testing::Test {
 protected:
  void TearDown() override { Log::SetEchoLevel(LogLevel::Info); }
  test::TempFolder folder;
};

TEST_F(LogFileTest, TheTerminalKeepsWarningsAndErrorsWhileTheFileGetsEveryLine) {
  const std::string path = (folder / "cellrally.log").string();
  // Old content put there first shows that Open starts the file afresh instead of appending.
  test::WriteText(path, "the last run's lines\n");
  std::string error;
  auto file = LogFile::Open(path, &error);
  ASSERT_NE(file, nullptr) << error;
  Log::SetEcho(true);
  Log::SetEchoLevel(LogLevel::Warning);
  ::testing::internal::CaptureStderr();
  Log::Info("haptic: LightImpact");
  Log::Warning("a warning");
  Log::Error("an error");
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  // Destroying the LogFile ends the writing, so the Info line after it must be missing when the
  // file is read back.
  file.reset();
  Log::Info("after the file closed");

  EXPECT_EQ(terminal, "warning: a warning\nerror: an error\n");
  EXPECT_EQ(test::ReadText(path), "haptic: LightImpact\nwarning: a warning\nerror: an error\n")
      << "started afresh, every level, nothing after it closed";
}

TEST_F(LogFileTest, AFileThatCannotBeWrittenIsNamedInTheReason) {
  // The folder in between is not created, so opening the file for writing fails.
  const std::string path = (folder / "no such folder" / "cellrally.log").string();
  std::string error;
  EXPECT_EQ(LogFile::Open(path, &error), nullptr);
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

}  // namespace
}  // namespace cr
