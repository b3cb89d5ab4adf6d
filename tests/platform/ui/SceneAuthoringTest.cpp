// UI authored in scene files: every kind reads its fields through the type registry,
// bindings resolve their targets, clones keep their bindings inside the clone, and
// sprites are built-in names or files, with clear errors for bad ones.
#include "UiFixture.h"
#include "platform/scene/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace cr {
namespace {

class SceneAuthoringTest : public UiFixture {
 protected:
  // Matches a substring within a single log entry, so a test can check the telling part of a
  // message without its full text. Two parts checked by two calls may come from different entries.
  bool LogHas(const std::string& part) const {
    for (const std::string& t : h.log().Texts())
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(SceneAuthoringTest, AMenuSceneReadsEveryFieldAndItsBindingsWork) {
  // ASSERT rather than EXPECT, because the lines below dereference what h.Find returns and would
  // crash without the scene. A failure prints the log, where load errors are written.
  ASSERT_TRUE(h.LoadScene("menu.scene.json")) << ::testing::PrintToString(h.log().Texts());
  h.Step();
  Object* panel = h.Find("Canvas/Panel");
  auto* panelImage = panel->GetComponent<Image>();
  EXPECT_EQ(panelImage->imageType, ImageType::Sliced);
  EXPECT_EQ(panelImage->color, Color(1, 128 / 255.0f, 0, 1));
  EXPECT_FALSE(panelImage->raycastTarget);
  EXPECT_EQ(panelImage->sprite->cornerRadius, 28);
  EXPECT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 0.5f);
  // Matched by height: 960 / 1920 pixels a unit, 40 pixels of inset each side.
  EXPECT_EQ(panel->GetComponent<RectTransform>()->GetScreenRect(), (UiRect{{20, 20}, {520, 940}}));

  auto* label = h.Find("Canvas/Panel/Play/Label")->GetComponent<Text>();
  EXPECT_EQ(label->GetText(), "Play");
  EXPECT_TRUE(label->bold);
  EXPECT_EQ(label->fontSize, 64);
  auto* play = h.Find("Canvas/Panel/Play")->GetComponent<Button>();
  // The reference in the scene must resolve to the Image component of the button's own object, not
  // just to some image.
  EXPECT_EQ(play->targetGraphic.Get(), play->GetComponent<Image>());
  EXPECT_EQ(play->GetComponent<Image>()->sprite->builtInName, "rounded");

  auto* sound = h.Find("Canvas/Panel/Sound")->GetComponent<Toggle>();
  EXPECT_FALSE(sound->isOn());
  // Find must return the child even while it is inactive, and the next line relies on that to read
  // the Image.
  EXPECT_FALSE(h.Find("Canvas/Panel/Sound")->Find("Check")->IsActiveSelf()) << "the check mark follows isOn";
  auto* check = h.Find("Canvas/Panel/Sound")->Find("Check")->GetComponent<Image>();
  EXPECT_EQ(check->fillMethod, FillMethod::Radial360);
  EXPECT_EQ(check->fillAmount, 0.25f);

  // The two controls are worked by different routes: Play by a queued pointer tap at its centre,
  // Sound by a direct press through its path. The calls must be recorded in that order, and Sound,
  // which was loaded off, passes true.
  Tap(play->GetComponent<RectTransform>()->GetScreenRect().center());
  EXPECT_TRUE(UiSystem::Press("Canvas/Panel/Sound"));
  EXPECT_EQ(h.Find("Game")->GetComponent<Recorder>()->calls,
            (std::vector<std::string>{"Add 7", "SetFlag true"}));
  // The same click also changed the label, which read "Play" above, so Play's click reaches both
  // the label and the Game object.
  EXPECT_EQ(label->GetText(), "Go!");
}

TEST_F(SceneAuthoringTest, AClonedButtonCallsIntoItsOwnCopy) {
  ASSERT_TRUE(h.LoadScene("menu.scene.json"));
  Object* play = h.Find("Canvas/Panel/Play");
  // Only the Play subtree is cloned. Its label lies inside that subtree, while the Recorder on
  // Game lies outside it, which is the difference the checks below turn on.
  Object* copy = Instantiate(*play, &h.Find("Canvas")->transform());
  copy->SetName("Copy");
  EXPECT_TRUE(UiSystem::Press(copy));
  EXPECT_EQ(copy->Find("Label")->GetComponent<Text>()->GetText(), "Go!");
  EXPECT_EQ(play->Find("Label")->GetComponent<Text>()->GetText(), "Play");
  // Exactly one call shows that the original button did not fire as well, and that the copy's
  // binding still reaches the scene's own Game object.
  EXPECT_EQ(h.Find("Game")->GetComponent<Recorder>()->calls, std::vector<std::string>{"Add 7"})
      << "a target outside the template stays the same";
}

TEST_F(SceneAuthoringTest, SpriteFilesGiveShapePathSizeAndBorders) {
  auto png = Sprite::LoadFromFile(CELLRALLY_TEST_DATA_DIR "/sprites/dot.png");
  EXPECT_EQ(png->shape, SpriteShape::Image);
  EXPECT_EQ(png->size, Vec2(4, 2));
  auto framed = Sprite::LoadFromFile(CELLRALLY_TEST_DATA_DIR "/sprites/framed.sprite.json");
  // The path comes out with the sprite folder in front, and the size of 4 x 2 agrees with the
  // image it names.
  EXPECT_EQ(framed->imagePath, CELLRALLY_TEST_DATA_DIR "/sprites/dot.png");
  EXPECT_EQ(framed->size, Vec2(4, 2));
  EXPECT_EQ(framed->border, Vec4(1, 0, 1, 0));
  for (const std::string& name : Sprite::BuiltInNames()) EXPECT_EQ(Sprite::BuiltIn(name)->builtInName, name);
  // An unknown built-in name gives null here, while a bad file makes LoadFromFile throw, as the
  // next test shows.
  EXPECT_EQ(Sprite::BuiltIn("star"), nullptr);
}

TEST_F(SceneAuthoringTest, BadSpritesAreErrorsNamingTheFile) {
  struct Case {
    const char* file;
    const char* message;
  };
  const std::string dir = CELLRALLY_TEST_DATA_DIR "/sprites/";
  const Case cases[] = {
      {"broken.png", ": not a PNG image"},
      {"missing.png", ": cannot open the image: No such file or directory"},
      {"bad-shape.sprite.json", ": unknown shape \"star\" (known: image, white, rounded, circle, pill)"},
      {"dot.gif", ": a sprite is a .png or a .sprite.json file"},
  };
  for (const Case& c : cases) {
    try {
      Sprite::LoadFromFile(dir + c.file);
      // Reached only when no exception was thrown. It records the failure without leaving the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << c.file;
    } catch (const std::exception& e) {
      // The whole message is compared: the path exactly as it was passed in, then the reason, such
      // as dir + "dot.gif" + ": a sprite is a .png or a .sprite.json file".
      EXPECT_EQ(std::string(e.what()), dir + c.file + c.message);
    }
  }
}

TEST_F(SceneAuthoringTest, AnUnknownBuiltInSpriteNameStopsTheSceneLoad) {
  // The bad name makes the load return false instead of throwing out of LoadScene. The reason is
  // found in the log.
  EXPECT_FALSE(h.LoadScene("bad-sprite.scene.json"));
  EXPECT_TRUE(LogHas("bad-sprite.scene.json")) << ::testing::PrintToString(h.log().Texts());
  EXPECT_TRUE(LogHas(
      "unknown built-in sprite \"star\" (known: white, rounded, circle, pill; or a path under assets/)"))
      << ::testing::PrintToString(h.log().Texts());
}

}  // namespace
}  // namespace cr
