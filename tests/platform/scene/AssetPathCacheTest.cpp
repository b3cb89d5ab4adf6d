// Asset paths as a running engine resolves them: remembered per path, and refused just as
// strictly the second time as the first.
#include <gtest/gtest.h>

#include "platform/scene/AssetPathCache.h"
#include "platform/scene/Codec.h"
#include "platform/testing/CaseName.h"
#include "platform/testing/Harness.h"
#include "platform/testing/TempFolder.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

// root/outside.json, root/assets/{a.json, sub/b.json, out -> ../}, and root/link ->
// assets: an asset folder with a way out, reachable through a link of its own.
class AssetFolder {
 public:
  AssetFolder() {
    fs::create_directories(assets() / "sub");
    test::WriteText(tmp_ / "outside.json", "{}");
    test::WriteText(assets() / "a.json", "{}");
    test::WriteText(assets() / "sub/b.json", "{}");
    fs::create_directory_symlink("..", assets() / "out");
    fs::create_directory_symlink("assets", tmp_ / "link");
  }
  fs::path root() const { return tmp_.Path(); }
  fs::path assets() const { return tmp_ / "assets"; }

 private:
  test::TempFolder tmp_;
};

// The full path, or the error.
std::string Resolve(const std::string& assetsDir, const std::string& relative) {
  ReadContext ctx("where.json", assetsDir);
  try {
    return ctx.ResolveAssetPath(relative);
  } catch (const SceneError& e) {
    return e.what();
  }
}

struct PathCase {
  const char* name;
  const char* relative;
  const char* resolved;  // under the asset folder with its links followed, or "" when refused
  const char* error;     // part of the error when refused
};

class AssetPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(AssetPaths, ResolveAlikeEveryTime) {
  const PathCase& c = GetParam();
  AssetFolder folder;
  // Through the link, so a path inside is told from one outside by where it really is.
  const std::string assetsDir = (folder.root() / "link").string();
  testing::Harness h(assetsDir);
  const std::string expected = *c.resolved ? (fs::canonical(folder.assets()) / c.resolved).string() : "";
  for (int time = 1; time <= 3; ++time) {
    const std::string got = Resolve(assetsDir, c.relative);
    if (*c.resolved) {
      EXPECT_EQ(got, expected) << "time " << time;
    } else {
      EXPECT_NE(got.find(std::string("where.json: at /: the asset path \"") + c.relative + "\" " + c.error),
                std::string::npos)
          << "time " << time << ": " << got;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetPaths,
    ::testing::Values(PathCase{"plain file", "a.json", "a.json", ""},
                      PathCase{"in a folder", "sub/b.json", "sub/b.json", ""},
                      PathCase{"back up inside", "sub/../a.json", "a.json", ""},
                      PathCase{"missing", "sub/none.json", "sub/none.json", ""},
                      PathCase{"up and out", "../outside.json", "", "leaves the asset folder"},
                      PathCase{"out through a link", "out/outside.json", "", "leaves the asset folder"},
                      PathCase{"in and out again", "sub/../../outside.json", "", "leaves the asset folder"},
                      PathCase{"absolute", "/etc/passwd", "", "must be relative to the asset folder"},
                      PathCase{"empty", "", "", "must be relative to the asset folder"}),
    test::NameOfCase());

TEST(AssetPathCacheTest, APathThatLedNowhereIsCheckedAgainWhenItAppears) {
  AssetFolder folder;
  testing::Harness h(folder.assets().string());
  const std::string late = (fs::canonical(folder.assets()) / "late.json").string();
  EXPECT_EQ(Resolve(folder.assets().string(), "late.json"), late);
  // Now a link out of the folder stands where nothing was.
  fs::create_symlink(folder.root() / "outside.json", folder.assets() / "late.json");
  EXPECT_NE(Resolve(folder.assets().string(), "late.json").find("leaves the asset folder"),
            std::string::npos);
}

TEST(AssetPathCacheTest, AnotherFolderThanTheEnginesIsResolvedOnItsOwn) {
  AssetFolder mine, other;
  testing::Harness h(mine.assets().string());
  ASSERT_EQ(Resolve(mine.assets().string(), "sub/b.json"),
            (fs::canonical(mine.assets()) / "sub/b.json").string());
  // The same relative path, in a folder where it is a link out.
  fs::remove(other.assets() / "sub/b.json");
  fs::create_symlink(other.root() / "outside.json", other.assets() / "sub/b.json");
  EXPECT_NE(Resolve(other.assets().string(), "sub/b.json").find("leaves the asset folder"),
            std::string::npos);
  EXPECT_EQ(Resolve(mine.assets().string(), "sub/b.json"),
            (fs::canonical(mine.assets()) / "sub/b.json").string());
}

TEST(AssetPathCacheTest, AssetsOfTheDumpAreNamedRelativeToTheFolder) {
  AssetFolder folder;
  testing::Harness h((folder.root() / "link").string());
  const std::string full = Resolve((folder.root() / "link").string(), "a.json");
  auto asset =
      LoadAssetCached(typeid(AssetFolder), full, [](const std::string&) { return std::make_shared<int>(1); });
  EXPECT_EQ(AssetPathOf(asset.get()), "a.json");
}

}  // namespace
}  // namespace cr
