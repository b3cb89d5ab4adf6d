// Prefs: defaults, persistence, and what happens to damaged files and interrupted writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace cr {
namespace {
namespace fs = std::filesystem;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Drives the static Prefs store through opening, changing, closing and reopening a file in a
// scratch folder. Open loads the values, a change goes to a temp file that is then renamed over
// the real one, and Close flushes what is still unsaved and forgets the values. As the store is
// shared by the whole process, the fixture resets it around each test. Tests look at the file
// itself to see what was saved and at the captured log to see what was reported. Two parameterised
// suites cover files that are unusable as a whole and files with one bad value.
std::vector<std::string> Errors(const LogCapture& log) { return log.Errors(); }

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Prefs::Close();
    Prefs::SetBeforeRenameHook({});
  }
  void TearDown() override {
    // The hook goes first because Close flushes, and a hook left by a test would stop that flush.
    // Both run before the scratch folder is destroyed.
    Prefs::SetBeforeRenameHook({});
    Prefs::Close();
  }

  fs::path File() const { return dir / "prefs.json"; }
  // The temp file sits beside the real one, which keeps the rename within one file system.
  fs::path TempFile() const { return dir / "prefs.json.tmp"; }
  nlohmann::json OnDisk() const { return nlohmann::json::parse(ReadText(File())); }
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> out;
    for (auto& entry : fs::directory_iterator(dir.Path())) {
      if (entry.path().filename().string().starts_with("prefs.json.damaged-")) {
        out.push_back(entry.path());
      }
    }
    // Directory iteration has no set order, so the paths are sorted to make the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
  }

  TempFolder dir;
};

TEST_F(PrefsTest, MissingKeyReadsTheDefaultAndAStoredZeroIsNotMissing) {
  Prefs::Open(File());
  EXPECT_EQ(Prefs::GetInt("level"), 0);
  EXPECT_EQ(Prefs::GetInt("level", 7), 7);
  EXPECT_FALSE(Prefs::HasKey("level"));
  // Asking for a missing key must not store the default either.
  EXPECT_FALSE(fs::exists(File())) << "reading must not create the file";

  Prefs::SetInt("level", 0);
  EXPECT_TRUE(Prefs::HasKey("level"));
  // The stored 0 wins over the default 7, so a missing key is told by its absence and not by its
  // value.
  EXPECT_EQ(Prefs::GetInt("level", 7), 0);
}

TEST_F(PrefsTest, ValuesSurviveReopenQuietly) {
  // The ends of the int range, then keys that need care in JSON: empty, with a quote and a
  // backslash, outside ASCII and with a line break.
  const std::vector<std::pair<std::string, int>> cases = {
      {"level", 12}, {"coins", -1},  {"min", INT_MIN},    {"max", INT_MAX},   {"zero", 0},
      {"", 5},       {"a\"b\\c", 6}, {"Zeit\xC3\xA4", 7}, {"line\nbreak", 8},
  };
  Prefs::Open(File());
  Prefs::SetInt("level", 1);  // overwritten below
  for (auto& [key, value] : cases) Prefs::SetInt(key, value);
  Prefs::Close();
  EXPECT_FALSE(Prefs::HasKey("level")) << "Close forgets the values";

  LogCapture log;
  Prefs::Open(File());
  // 999 is not among the stored values, so a lost key cannot pass by returning its default.
  for (auto& [key, value] : cases) EXPECT_EQ(Prefs::GetInt(key, 999), value) << key;
  EXPECT_TRUE(Errors(log).empty());
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PrefsTest, EveryChangeIsOnDiskAtOnceWithNoTempFileLeft) {
  Prefs::Open(File());
  Prefs::SetInt("level", 3);
  Prefs::SetInt("sound", 1);
  // JSON objects compare equal whatever the order of their keys, so this does not fix the order in
  // the file.
  EXPECT_EQ(OnDisk(), nlohmann::json({{"level", 3}, {"sound", 1}}));
  Prefs::DeleteKey("sound");
  EXPECT_EQ(OnDisk(), nlohmann::json({{"level", 3}}));
  // Deleting a key that is not there is harmless.
  Prefs::DeleteKey("absent");
  Prefs::DeleteAll();
  // Deleting everything leaves a file with an empty object, not a missing file.
  EXPECT_EQ(OnDisk(), nlohmann::json::object());
  EXPECT_FALSE(fs::exists(TempFile()));
}

TEST_F(PrefsTest, DeletionsSurviveReopen) {
  Prefs::Open(File());
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::DeleteKey("a");
  // Closing and opening again makes the check read the file, not the values in memory.
  Prefs::Close();
  Prefs::Open(File());
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("b"), 2);

  Prefs::DeleteAll();
  Prefs::Close();
  Prefs::Open(File());
  EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, OpeningAnotherFileSwitchesValues) {
  const fs::path other = dir / "other.json";
  Prefs::Open(File());
  Prefs::SetInt("level", 4);
  // There is no Close in between: Open itself must let go of the first file's values. The 9 set
  // next goes to the other file, so the first still holds 4.
  Prefs::Open(other);
  EXPECT_FALSE(Prefs::HasKey("level"));
  Prefs::SetInt("level", 9);
  Prefs::Open(File());
  EXPECT_EQ(Prefs::GetInt("level"), 4);
  EXPECT_EQ(Prefs::File(), File());
}

struct DamagedCase {
  const char* name;
  std::string content;
  std::string reason;  // part of the error line
  // gtest finds this by argument lookup and prints the short name, not the content, which is over
  // a mebibyte in one case.
  friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }
};

class PrefsCaseTest : public PrefsTest, public ::testing::WithParamInterface<DamagedCase> {
 protected:
  // Opens a file of the case's content: the one error it logs, naming the file and the reason.
  std::string OpenReported() {
    const DamagedCase& c = GetParam();
    // Written directly, past Prefs, because Prefs itself would not produce such a file.
    WriteText(File(), c.content);
    LogCapture log;
    Prefs::Open(File());
    const auto errors = Errors(log);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
    // string. The next line therefore has to cope with an empty list.
    EXPECT_EQ(errors.size(), 1u) << ::testing::PrintToString(log.Texts());
    const std::string error = errors.empty() ? std::string() : errors[0];
    EXPECT_NE(error.find(test::Quoted(File())), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    return error;
  }
};

// A suite of its own, so that its cases are instantiated apart from those with a single bad value.
class PrefsDamagedTest : public PrefsCaseTest {};

TEST_P(PrefsDamagedTest, IsReportedOnceKeptAsideAndReadAsEmpty) {
  const DamagedCase& c = GetParam();
  const std::string error = OpenReported();
  EXPECT_FALSE(Prefs::HasKey("level"));
  EXPECT_EQ(Prefs::GetInt("level", -5), -5);

  const auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), c.content);
  // The error gives the copy's full path, so that a reader of the log can find it.
  EXPECT_NE(error.find(aside[0].string()), std::string::npos) << error;

  // A fresh, good file takes its place; the damaged copy stays.
  Prefs::SetInt("level", 2);
  EXPECT_EQ(OnDisk(), nlohmann::json({{"level", 2}}));
  Prefs::Close();
  // A new capture, so the error from the first opening does not count against this one.
  LogCapture log;
  Prefs::Open(File());
  EXPECT_EQ(Prefs::GetInt("level"), 2);
  EXPECT_TRUE(Errors(log).empty());
  EXPECT_EQ(ReadText(aside[0]), c.content);
}

// The binary case passes its length, 4, because the text contains a zero byte that would otherwise
// end it after two. 1e400 and the 400 digits are valid JSON but exceed the largest double, about
// 1.8e308, and so have their own reason. 5000 brackets pass the limit of 100 levels. The padding
// alone is 1 << 20 = 1048576 bytes, so the text around it takes the file over 1 MiB. The names
// become test names, so they use letters alone.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsDamagedTest,
    ::testing::Values(
        DamagedCase{"Truncated", "{\"level\": 3", "not valid JSON"},
        DamagedCase{"Empty", "", "not valid JSON"},
        DamagedCase{"TrailingGarbage", "{\"level\": 3} x", "not valid JSON"},
        DamagedCase{"Binary", std::string("\xFF\xFE\0{", 4), "not valid JSON"},
        DamagedCase{"Array", "[1, 2]", "the top level is array, not an object"},
        DamagedCase{"Number", "42", "the top level is number, not an object"},
        DamagedCase{"NumberBeyondADouble", "{\"level\": 1e400}", "a number does not fit"},
        DamagedCase{"FourHundredDigits", "{\"level\": " + std::string(400, '7') + "}", "a number does not fit"},
        DamagedCase{"NestedTooDeep", "{\"level\": " + std::string(5000, '[') + std::string(5000, ']') + "}",
                    "nested deeper than 100 levels at line 1"},
        DamagedCase{"OverOneMebibyte", "{\"level\": 1, \"pad\": \"" + std::string(1 << 20, 'x') + "\"}",
                    "larger than the 1 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

// One key whose value no int can hold: that key is left out (not clamped: the game never
// writes such a value), the others are kept, and the file as it was is kept aside.
class PrefsBadValueTest : public PrefsCaseTest {};

TEST_P(PrefsBadValueTest, IsLeftOutAndTheOtherKeysKept) {
  const DamagedCase& c = GetParam();
  const std::string error = OpenReported();
  // The key's name follows straight after the quoted path, so the message tells which value was
  // dropped.
  EXPECT_NE(error.find(test::Quoted(File()) + ": the value of \"level\""), std::string::npos) << error;
  EXPECT_FALSE(Prefs::HasKey("level"));
  // The default is -1, so a 0 here can only be the stored value.
  EXPECT_EQ(Prefs::GetInt("MuteToggle", -1), 0);

  const auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), c.content);
  EXPECT_NE(error.find(aside[0].string()), std::string::npos) << error;
  // Opening alone rewrites the file; no change by the caller is needed.
  EXPECT_EQ(OnDisk(), nlohmann::json({{"MuteToggle", 0}})) << "written again at once, without the bad key";

  Prefs::Close();
  LogCapture log;
  Prefs::Open(File());
  EXPECT_EQ(Prefs::GetInt("MuteToggle", -1), 0);
  EXPECT_TRUE(Errors(log).empty());
  // The rewritten file is good, so opening it again reports nothing and makes no second copy.
  EXPECT_EQ(AsideFiles().size(), 1u);
}

// 2147483648 is one above the largest int and -2147483649 one below the smallest.
// 18446744073709551615 is 2^64 - 1, too large even for a signed 64-bit integer, so it must be
// caught before any narrowing. The boolean case puts the bad key second, to show that its place in
// the file does not matter.
INSTANTIATE_TEST_SUITE_P(
    Values, PrefsBadValueTest,
    ::testing::Values(
        DamagedCase{"String", "{\"level\": \"3\", \"MuteToggle\": 0}", "\"level\" is a string, not an integer"},
        DamagedCase{"Fraction", "{\"level\": 1.5, \"MuteToggle\": 0}", "\"level\" (1.5) is not a whole number"},
        DamagedCase{"Boolean", "{\"MuteToggle\": 0, \"level\": true}", "\"level\" is a boolean"},
        DamagedCase{"Null", "{\"level\": null, \"MuteToggle\": 0}", "\"level\" is a null"},
        DamagedCase{"Nested", "{\"level\": {\"a\": 1}, \"MuteToggle\": 0}", "\"level\" is an object"},
        DamagedCase{"TooLarge", "{\"level\": 2147483648, \"MuteToggle\": 0}", "(2147483648) does not fit in an int"},
        DamagedCase{"TooSmall", "{\"level\": -2147483649, \"MuteToggle\": 0}", "(-2147483649) does not fit in an int"},
        DamagedCase{"Huge", "{\"level\": 18446744073709551615, \"MuteToggle\": 0}", "does not fit in an int"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, DamagedTwiceInTheSameSecondKeepsBothCopies) {
  WriteText(File(), "first{");
  Prefs::Open(File());
  Prefs::Close();
  // The first opening moved the damaged file aside, so this writes a new file at the same path.
  WriteText(File(), "second{");
  Prefs::Open(File());

  const auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {ReadText(aside[0]), ReadText(aside[1])};
  // The copies come sorted by name, which need not be the order they were made in, so the contents
  // are sorted before comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first{", "second{"}));
}

TEST_F(PrefsTest, WriteInterruptedBeforeTheRenameKeepsTheOldValue) {
  Prefs::Open(File());
  Prefs::SetInt("level", 3);

  // Returning false stops the write after the temp file is complete and before it replaces the
  // real one.
  Prefs::SetBeforeRenameHook([](const fs::path&) { return false; });
  Prefs::SetInt("level", 4);
  EXPECT_EQ(Prefs::GetInt("level"), 4) << "the value stays in memory";
  Prefs::Close();  // its flush is stopped too: the process "died" before any rename
  // Must be cleared before the last part, or the write of 5 would be stopped as well.
  Prefs::SetBeforeRenameHook({});

  ASSERT_TRUE(fs::exists(TempFile())) << "the interrupted write leaves its temp file";
  EXPECT_EQ(nlohmann::json::parse(ReadText(TempFile())), nlohmann::json({{"level", 4}}));

  LogCapture log;
  Prefs::Open(File());
  // The file still holds 3. The newer 4 is in the temp file, which opening ignores.
  EXPECT_EQ(Prefs::GetInt("level"), 3);
  EXPECT_TRUE(Errors(log).empty());

  Prefs::SetInt("level", 5);
  EXPECT_EQ(OnDisk(), nlohmann::json({{"level", 5}}));
  // The next good write reuses the temp name and renames it away, so the leftover goes without a
  // separate clean-up.
  EXPECT_FALSE(fs::exists(TempFile()));
}

TEST_F(PrefsTest, StaleTempFileIsNeverRead) {
  struct Case {
    const char* name;
    std::string file;  // "" for no file
    std::string temp;
    int expected;
  };
  const std::vector<Case> cases = {
      {"torn temp", "{\"level\": 3}", "{\"lev", 3},
      {"whole temp", "{\"level\": 3}", "{\"level\": 9}", 3},
      {"temp without a file", "", "{\"level\": 9}", -1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so the file of the case before has to go. The temp file is
    // simply written over.
    fs::remove(File());
    if (!c.file.empty()) WriteText(File(), c.file);
    WriteText(TempFile(), c.temp);
    LogCapture log;
    Prefs::Open(File());
    EXPECT_EQ(Prefs::GetInt("level", -1), c.expected);
    EXPECT_TRUE(Errors(log).empty());
    EXPECT_TRUE(AsideFiles().empty());
    Prefs::Close();
  }
}

TEST_F(PrefsTest, FailedWriteIsReportedOnceKeepsTheValuesAndIsRetried) {
  // Not created yet, so both writes below fail: Prefs does not make the folder itself.
  const fs::path folder = dir / "later";
  const fs::path file = folder / "prefs.json";
  Prefs::Open(file);

  LogCapture log;
  Prefs::SetInt("level", 6);
  Prefs::SetInt("coins", 40);
  const auto errors = Errors(log);
  // Two changes fail but one error is logged.
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(log.Texts());
  EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
  EXPECT_EQ(Prefs::GetInt("level"), 6);
  EXPECT_EQ(Prefs::GetInt("coins"), 40);
  EXPECT_FALSE(Prefs::Save());

  fs::create_directories(folder);
  // One retry writes both values, since a save writes the whole set and not just the last change.
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(nlohmann::json::parse(ReadText(file)), nlohmann::json({{"level", 6}, {"coins", 40}}));
}

TEST_F(PrefsTest, CloseSavesWhatAFailedWriteLeftInMemory) {
  const fs::path folder = dir / "later";
  const fs::path file = folder / "prefs.json";
  Prefs::Open(file);
  Prefs::SetInt("level", 6);
  // Nothing is changed or saved between this and Close, so the value can reach the disk only
  // through Close's own flush.
  fs::create_directories(folder);
  Prefs::Close();
  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("level"), 6);
}

TEST_F(PrefsTest, UnreadableFileIsReportedAndNeverOverwritten) {
  // A directory in the file's place: readable by nobody as a file, even as root.
  fs::create_directories(File());
  // Something inside the directory, to show later that it was neither emptied nor replaced.
  WriteText(File() / "keep", "x");

  LogCapture log;
  Prefs::Open(File());
  const auto errors = Errors(log);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot read " + test::Quoted(File())), std::string::npos) << errors[0];

  // After a failed read the old content is unknown, so changes stay in memory and no write is
  // tried over it. This differs from a damaged file, which could be read and is moved aside.
  Prefs::SetInt("level", 2);
  EXPECT_EQ(Prefs::GetInt("level"), 2);
  EXPECT_EQ(Errors(log).size(), 1u) << "memory only: no write is tried";
  EXPECT_TRUE(fs::is_directory(File()));
  EXPECT_EQ(ReadText(File() / "keep"), "x");
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PrefsTest, WithoutAFileValuesLiveInMemory) {
  Prefs::SetInt("level", 3);
  EXPECT_EQ(Prefs::GetInt("level"), 3);
  EXPECT_FALSE(Prefs::IsOpen());
  // With no file open there is nothing to write, and Save counts that as success, not as a failed
  // write.
  EXPECT_TRUE(Prefs::Save());
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

}  // namespace
}  // namespace cr
