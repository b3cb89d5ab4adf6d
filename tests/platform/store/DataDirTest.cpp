// Data directory: which folder wins, and how it is created.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/testing/TempFolder.h"
#include "platform/store/DataDir.h"

namespace cr {
namespace {
namespace fs = std::filesystem;
using test::TempFolder;
using test::WriteText;

// Sets (or unsets, with nullptr) an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override { DataDir::ClearOverride(); }
  void TearDown() override { DataDir::ClearOverride(); }
  TempFolder dir;
};

TEST_F(DataDirTest, ResolvesOverrideThenXdgThenHome) {
  struct Case {
    const char* name;
    const char* overrideDir;  // nullptr: none
    const char* xdg;          // nullptr: unset
    fs::path expected;
  };
  const fs::path cwd = fs::current_path();
  const std::vector<Case> cases = {
      {"override wins", "/games/saves", "/xdg", "/games/saves"},
      {"relative override is made absolute", "saves", "/xdg", cwd / "saves"},
      {"override is normalised", "/games/x/../saves", nullptr, "/games/saves"},
      {"xdg", nullptr, "/xdg", "/xdg/cellrally"},
      {"xdg unset", nullptr, nullptr, "/home/player/.local/share/cellrally"},
      {"xdg empty", nullptr, "", "/home/player/.local/share/cellrally"},
      {"xdg relative is ignored", nullptr, "data", "/home/player/.local/share/cellrally"},
  };
  EnvVar home("HOME", "/home/player");
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    DataDir::ClearOverride();
    if (c.overrideDir) DataDir::SetOverride(c.overrideDir);
    EXPECT_EQ(DataDir::HasOverride(), c.overrideDir != nullptr);
    EXPECT_EQ(DataDir::Resolve(), c.expected);
  }
}

TEST_F(DataDirTest, EnsureCreatesTheFolderAndItsParents) {
  const fs::path target = dir / "a" / "b" / "cellrally";
  DataDir::SetOverride(target);
  EXPECT_EQ(DataDir::Ensure(), target);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(DataDir::Ensure(), target) << "an existing folder is fine";

  EXPECT_EQ(DataDir::File("prefs.json"), target / "prefs.json");
  EXPECT_FALSE(fs::exists(target / "prefs.json"));
}

TEST_F(DataDirTest, XdgFolderIsCreatedUnderIt) {
  EnvVar xdg("XDG_DATA_HOME", (dir / "share").c_str());
  EXPECT_EQ(DataDir::Ensure(), dir / "share" / "cellrally");
  EXPECT_TRUE(fs::is_directory(dir / "share" / "cellrally"));
}

TEST_F(DataDirTest, EnsureThrowsNamingTheFolderItCannotMake) {
  WriteText(dir / "blocker", "a file, not a folder");
  for (const fs::path& target : {dir / "blocker" / "cellrally", dir / "blocker"}) {
    SCOPED_TRACE(target.string());
    DataDir::SetOverride(target);
    try {
      DataDir::Ensure();
      ADD_FAILURE() << "no error";
    } catch (const DataDirError& e) {
      EXPECT_EQ(e.Path(), target);
      EXPECT_NE(std::string(e.what()).find(test::Quoted(target)), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(fs::is_regular_file(dir / "blocker"));
}

}  // namespace
}  // namespace cr
