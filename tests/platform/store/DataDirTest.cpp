// Data directory: which folder wins, and how it is created.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/store/DataDir.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/TempFolder.h"

namespace cr {
namespace {
namespace fs = std::filesystem;
using test::TempFolder;
using test::WriteText;

// Sets (or unsets, with nullptr) an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string before the change, because setenv and unsetenv may
    // invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    // An empty optional means the variable was not set, which differs from set to an empty string:
    // the first is unset again, the second is restored as empty.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, at the end of its own scope.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // The pointer is kept, not the text, and is used again in the destructor, so the name must
  // outlive this object. The callers here pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

class DataDirTest : public ::testing::Test {
 protected:
  // The override is static and would carry over from one test to the next, so it is cleared on
  // both sides of each test.
  void SetUp() override { DataDir::ClearOverride(); }
  void TearDown() override { DataDir::ClearOverride(); }
  TempFolder dir;
};

struct FolderCase {
  const char* name;
  const char* overrideDir;  // nullptr: none
  const char* xdg;          // nullptr: unset
  const char* expected;     // relative: to the working folder
};

class DataDirResolve : public DataDirTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(DataDirResolve, TakesTheOverrideThenXdgThenHome) {
  const FolderCase& c = GetParam();
  // HOME is fixed so that the fallback path does not depend on the account that runs the tests.
  EnvVar home("HOME", "/home/player");
  EnvVar xdg("XDG_DATA_HOME", c.xdg);
  if (c.overrideDir) DataDir::SetOverride(c.overrideDir);
  EXPECT_EQ(DataDir::HasOverride(), c.overrideDir != nullptr);
  // Joining with an absolute path on the right drops the left side: "/games/saves" stays as it is,
  // while "saves" becomes the working folder plus "saves". One expression thus serves both kinds
  // of case.
  EXPECT_EQ(DataDir::Resolve(), fs::current_path() / c.expected);
}

// An XDG_DATA_HOME that is unset, empty or relative falls back to the folder under HOME. The
// folder "cellrally" is added to the XDG and HOME paths but not to an override, which is taken as
// the whole path.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataDirResolve,
    ::testing::Values(FolderCase{"override wins", "/games/saves", "/xdg", "/games/saves"},
                      FolderCase{"relative override is made absolute", "saves", "/xdg", "saves"},
                      FolderCase{"override is normalised", "/games/x/../saves", nullptr, "/games/saves"},
                      FolderCase{"xdg", nullptr, "/xdg", "/xdg/cellrally"},
                      FolderCase{"xdg unset", nullptr, nullptr, "/home/player/.local/share/cellrally"},
                      FolderCase{"xdg empty", nullptr, "", "/home/player/.local/share/cellrally"},
                      FolderCase{"xdg relative is ignored", nullptr, "data", "/home/player/.local/share/cellrally"}),
    test::NameOfCase());

TEST_F(DataDirTest, EnsureCreatesTheFolderAndItsParents) {
  const fs::path target = dir / "a" / "b" / "cellrally";
  DataDir::SetOverride(target);
  EXPECT_EQ(DataDir::Ensure(), target);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(DataDir::Ensure(), target) << "an existing folder is fine";

  // File joins the name to the folder and does not create the file.
  EXPECT_EQ(DataDir::File("prefs.json"), target / "prefs.json");
  EXPECT_FALSE(fs::exists(target / "prefs.json"));
}

TEST_F(DataDirTest, XdgFolderIsCreatedUnderIt) {
  // The temporary path lives until the end of this statement. That is long enough, since EnvVar
  // does not keep the value's pointer and setenv copies the text.
  EnvVar xdg("XDG_DATA_HOME", (dir / "share").c_str());
  // No override is set, so XDG_DATA_HOME decides. Neither "share" nor "cellrally" exists yet.
  EXPECT_EQ(DataDir::Ensure(), dir / "share" / "cellrally");
  EXPECT_TRUE(fs::is_directory(dir / "share" / "cellrally"));
}

struct Blocked {
  const char* name;
  const char* under;  // the folder wanted, under the scratch folder; "blocker" is a file
};

class EnsureBlocked : public DataDirTest, public ::testing::WithParamInterface<Blocked> {};

TEST_P(EnsureBlocked, ThrowsNamingTheFolderItCannotMake) {
  // Blocks the target in two ways: as a parent that is not a folder, or as a file at the target
  // path itself.
  WriteText(dir / "blocker", "a file, not a folder");
  const fs::path target = dir / GetParam().under;
  DataDir::SetOverride(target);
  try {
    DataDir::Ensure();
    // Reached when Ensure returns normally; without it the test would pass with no exception
    // thrown.
    ADD_FAILURE() << "no error";
  } catch (const DataDirError& e) {
    EXPECT_EQ(e.Path(), target);
    EXPECT_NE(std::string(e.what()).find(test::Quoted(target)), std::string::npos) << e.what();
  }
  // The file in the way must be left alone, not replaced by a folder.
  EXPECT_TRUE(fs::is_regular_file(dir / "blocker"));
}

INSTANTIATE_TEST_SUITE_P(Targets, EnsureBlocked,
                         ::testing::Values(Blocked{"a folder under a file", "blocker/cellrally"},
                                           Blocked{"a file in the folder's place", "blocker"}),
                         test::NameOfCase());

}  // namespace
}  // namespace cr
