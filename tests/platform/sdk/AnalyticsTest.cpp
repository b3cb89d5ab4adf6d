// Analytics: mission events in the log, in analytics.jsonl and in the record of sent events.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/sdk/Analytics.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/TempFolder.h"

namespace cr {
namespace {
namespace fs = std::filesystem;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Sends mission events through the static Analytics calls and reads them back from the log, the
// file and the record. These calls act on the engine made last that is still alive, so the fixture
// holds one engine for the whole test and a scratch folder for its file. SetFile has to come
// before an event for that event to reach a file; without it the log and the record still get the
// event. The helpers split the file into lines, so a test can compare the number of lines with the
// number of events before parsing them.
std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> out;
  std::istringstream in(ReadText(file));
  // getline drops the newline and still returns a last line that has none, so "a\nb" and "a\nb\n"
  // both give two lines. An empty file gives none.
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<std::string> Errors(const LogCapture& log) { return log.Errors(); }

class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() { Log::SetEcho(false); }
  fs::path File() const { return dir / "analytics.jsonl"; }
  TempFolder dir;
  // Declared after the folder, so it is destroyed first: the folder object outlives the engine
  // that may write into it.
  Engine engine{EngineConfig{}};
};

TEST_F(AnalyticsTest, EachEventIsOneLogLineOneJsonLineAndOneRecord) {
  Analytics::SetFile(File());
  LogCapture log;
  Analytics::MissionStarted(true, "level", "Level 1", "1", 1);
  Analytics::MissionFailed(false, "level", "Level 2", "2", 1);
  Analytics::MissionCompleted(false, "level", "Level 2", "2", 2);

  // Whole strings are compared, so the order of the keys and the lack of spaces in the log's JSON
  // are fixed too. A new or moved field must be changed here as well.
  EXPECT_EQ(log.Texts(),
            (std::vector<std::string>{
                R"(analytics: mission_started {"is_tutorial":true,"mission_type":"level",)"
                R"("mission_name":"Level 1","mission_id":"1","attempt_number":1})",
                R"(analytics: mission_failed {"is_tutorial":false,"mission_type":"level",)"
                R"("mission_name":"Level 2","mission_id":"2","attempt_number":1})",
                R"(analytics: mission_completed {"is_tutorial":false,"mission_type":"level",)"
                R"("mission_name":"Level 2","mission_id":"2","attempt_number":2})",
            }));

  // Serves twice: compared with the record as a whole, then field by field with the lines of the
  // file.
  const std::vector<MissionEvent> expected = {
      {MissionEventKind::Started, true, "level", "Level 1", "1", 1},
      {MissionEventKind::Failed, false, "level", "Level 2", "2", 1},
      {MissionEventKind::Completed, false, "level", "Level 2", "2", 2},
  };
  EXPECT_EQ(Analytics::Sent(), expected);

  const auto lines = Lines(File());
  // Must stop the test when it fails, because the loop below uses the same index for both lists.
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // Parsing throws on a line that is not one whole JSON value, which fails the test. Unlike the
    // log check above, this one does not depend on key order.
    nlohmann::json j = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(j["event"], expected[i].Name());
    EXPECT_EQ(j["is_tutorial"], expected[i].isTutorial);
    EXPECT_EQ(j["mission_type"], expected[i].missionType);
    EXPECT_EQ(j["mission_name"], expected[i].missionName);
    EXPECT_EQ(j["mission_id"], expected[i].missionId);
    EXPECT_EQ(j["attempt_number"], expected[i].attemptNumber);
    // e.g. 2024-05-01T12:00:00.123Z
    ASSERT_TRUE(j["time"].is_string());
    // 10 characters of date, the T, 12 of time with milliseconds and the Z make 24. A time without
    // milliseconds would have 20.
    EXPECT_EQ(j["time"].get<std::string>().size(), 24u);
    EXPECT_TRUE(j["time"].get<std::string>().ends_with("Z"));
  }

  Analytics::ClearSent();
  EXPECT_TRUE(Analytics::Sent().empty());
}

TEST_F(AnalyticsTest, WithoutAFileEventsGoToTheLogOnly) {
  LogCapture log;
  Analytics::MissionStarted(false, "level", "Level 3", "3", 1);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(Analytics::Sent().size(), 1u);
  // The scratch folder stays empty: with no file set, an event must not create one at the usual
  // name.
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// Has no newline at its end; the cases below add one or leave it off. Both must read back as this
// same first line.
const std::string kEarlierLine = R"({"event":"mission_started","mission_id":1})";

struct EarlierRun {
  const char* name;
  std::string existing;
};

class AppendsAfterAnEarlierRun : public AnalyticsTest, public ::testing::WithParamInterface<EarlierRun> {};

// A crash can leave the last line without its newline; the next event must still be a
// line of its own.
TEST_P(AppendsAfterAnEarlierRun, OnALineOfItsOwn) {
  // The old content has to be there before SetFile and the event, as it would be after an earlier
  // run.
  WriteText(File(), GetParam().existing);
  Analytics::SetFile(File());
  Analytics::MissionCompleted(false, "level", "Level 1", "1", 1);
  const auto lines = Lines(File());
  // Catches both ways to get the newline wrong. Appending straight after the torn line would give
  // one line holding two objects; putting a newline in front without looking would give three
  // lines in the whole-line case, the middle one empty.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], kEarlierLine);
  EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "mission_completed");
}

INSTANTIATE_TEST_SUITE_P(Files, AppendsAfterAnEarlierRun,
                         ::testing::Values(EarlierRun{"whole line", kEarlierLine + "\n"},
                                           EarlierRun{"torn line", kEarlierLine}),
                         test::NameOfCase());

struct AwkwardName {
  const char* name;
  std::string missionName;
  std::string inFile;  // as the file's JSON reads back
};

class AwkwardNames : public AnalyticsTest, public ::testing::WithParamInterface<AwkwardName> {};

TEST_P(AwkwardNames, StayOneValidJsonLine) {
  Analytics::SetFile(File());
  LogCapture log;
  Analytics::MissionStarted(false, "level", GetParam().missionName, "1", 1);
  // A raw line break in the name would split the entry, so the log has to escape it as the file
  // does.
  EXPECT_EQ(log.Lines().size(), 1u);
  const auto lines = Lines(File());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["mission_name"], GetParam().inFile);
  // The record keeps the name byte for byte as it was passed in, even where the file holds a
  // replacement for an invalid byte.
  EXPECT_EQ(Analytics::Sent().back().missionName, GetParam().missionName);
}

// The accented letter is the two UTF-8 bytes C3 B6 and must come back unchanged. FF cannot occur
// in UTF-8, so it reads back as EF BF BD, the replacement character U+FFFD. In these literals a
// hex escape runs on over any hex digits that follow it, so the next character must not be one;
// here it is a space or an "l".
INSTANTIATE_TEST_SUITE_P(Names, AwkwardNames,
                         ::testing::Values(AwkwardName{"quotes", "say \"hi\"", "say \"hi\""},
                                           AwkwardName{"newline", "two\nlines", "two\nlines"},
                                           AwkwardName{"backslash", "back\\slash", "back\\slash"},
                                           AwkwardName{"accented letter", "K\xC3\xB6ln", "K\xC3\xB6ln"},
                                           // An invalid byte is replaced, not a reason to lose the event.
                                           AwkwardName{"invalid byte", "bad \xFF byte", "bad \xEF\xBF\xBD byte"}),
                         test::NameOfCase());

TEST_F(AnalyticsTest, EachEngineHasItsOwnFileAndRecord) {
  Analytics::SetFile(File());
  Analytics::MissionStarted(false, "level", "Level 1", "1", 1);
  {
    // From here to the end of the block the static calls go to this engine. Destroying it makes
    // the fixture's engine current again, with its file and record untouched.
    Engine second{EngineConfig{}};
    EXPECT_TRUE(Analytics::Sent().empty());
    EXPECT_TRUE(Analytics::File().empty()) << "a new engine sends to the log only";
    Analytics::MissionFailed(false, "level", "Level 1", "1", 1);
  }
  ASSERT_EQ(Analytics::Sent().size(), 1u);
  EXPECT_EQ(Analytics::Sent()[0].kind, MissionEventKind::Started);
  // Still one line: the inner engine's event did not go to the outer engine's file.
  EXPECT_EQ(Lines(File()).size(), 1u);
}

TEST_F(AnalyticsTest, UnwritableFileIsReportedOnceAndLosesNoEventFromTheLog) {
  // The parent folder does not exist, so the file cannot be opened for writing.
  const fs::path file = dir / "missing" / "analytics.jsonl";
  Analytics::SetFile(file);
  // The capture starts after SetFile, so the error counted below comes from sending events, not
  // from choosing the file.
  LogCapture log;
  Analytics::MissionStarted(false, "level", "Level 1", "1", 1);
  Analytics::MissionFailed(false, "level", "Level 1", "1", 1);
  const auto errors = Errors(log);
  // Two events fail to reach the file but one error is logged, so a lasting fault does not flood
  // the log.
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(log.Texts());
  EXPECT_NE(errors[0].find(test::Quoted(file)), std::string::npos) << errors[0];
  EXPECT_EQ(log.Lines().size(), 3u) << "two events and one error";
  EXPECT_EQ(Analytics::Sent().size(), 2u);

  // Once the folder exists, the next event reaches the file without another SetFile. The two
  // earlier events are not written later: the file's one line is attempt 2.
  fs::create_directories(file.parent_path());
  Analytics::MissionStarted(false, "level", "Level 1", "1", 2);
  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["attempt_number"], 2);
}

}  // namespace
}  // namespace cr
