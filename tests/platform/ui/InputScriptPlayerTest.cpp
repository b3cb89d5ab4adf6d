// InputScriptPlayer: steps fire on the first frame at or after their time, tap UI and
// board objects, press controls, set the time scale, quit, and report failed steps by
// file and line.
#include "UiFixture.h"
#include "platform/input/InputScript.h"
#include "platform/ui/InputScriptPlayer.h"

namespace cr {
namespace {

class InputScriptPlayerTest : public UiFixture {
 protected:
  void SetUp() override {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeButton("Pause", canvas->object(), {100, 100});
    RectTransform* sound = MakeRect("Sound", canvas->object(), {300, 100}, {100, 100});
    sound->object()->AddComponent<Image>();
    toggle = sound->object()->AddComponent<Toggle>();
    Object* board = h.world().NewObject("Board");
    h.world().NewObject("Stack 3", &board->transform());
    player = h.engine().System<InputScriptPlayer>();
  }
  void Play(const std::string& file) {
    player->Play(InputScript::LoadFile(std::string(CELLRALLY_TEST_DATA_DIR "/") + file),
                 [this](const std::string& path) -> std::optional<Vec2> {
                   resolved.push_back(path);
                   if (path == "Board/Stack 3") return Vec2(100, 100);  // where the camera shows it
                   return std::nullopt;
                 });
  }

  InputScriptPlayer* player = nullptr;
  Toggle* toggle = nullptr;
  std::vector<std::string> resolved;
};

TEST_F(InputScriptPlayerTest, StepsFireAtTheirTimeInOrder) {
  Play("menu-run.txt");
  h.Step(29);  // 29/60 s: before the first step
  EXPECT_TRUE(clicks.empty());
  h.Step();  // 0.5 s: the tap goes down in this very frame
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  h.Step();
  EXPECT_EQ(clicks, std::vector<std::string>{"Pause"});

  h.RunSeconds(0.5);  // 1 s: the press and the tap on a board object
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(resolved, std::vector<std::string>{"Board/Stack 3"});
  h.Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Pause", "Pause"}));

  h.RunSeconds(0.5);  // 1.5 s: a UI object is tapped at its rect's centre, no resolver
  h.Step();
  EXPECT_EQ(clicks.size(), 3u);
  EXPECT_EQ(resolved.size(), 1u);
  EXPECT_EQ(player->errorCount(), 0);

  h.RunSeconds(0.5);  // 2 s
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(player->errorCount(), 1);
  EXPECT_TRUE(h.log().Contains(CELLRALLY_TEST_DATA_DIR
                               "/menu-run.txt:6: the press of \"Canvas/Missing\" did nothing"));

  h.RunSeconds(2);  // quits at 3 s
  EXPECT_TRUE(h.log().Contains(CELLRALLY_TEST_DATA_DIR "/menu-run.txt:7: no object \"Board/Nothing\""));
  EXPECT_EQ(player->errorCount(), 2);
  EXPECT_TRUE(player->finished());
  EXPECT_FALSE(player->playing());
  EXPECT_TRUE(h.engine().hasQuit());
  EXPECT_NEAR(Time::unscaledTime(), 3, 1e-6);
}

TEST_F(InputScriptPlayerTest, StepsDueTogetherAllFireInOneFrameAndStopHaltsTheRest) {
  player->Play(
      InputScript::Parse("at 0 press \"Canvas/Sound\"\nat 0 press \"Canvas/Sound\"\n"
                         "at 0 press \"Canvas/Sound\"\nat 1 press \"Canvas/Sound\"\n",
                         "inline.txt"));
  h.Step();
  EXPECT_EQ(player->stepsFired(), 3u);
  EXPECT_FALSE(toggle->isOn());
  player->Stop();
  h.RunSeconds(2);
  EXPECT_FALSE(toggle->isOn());
}

TEST_F(InputScriptPlayerTest, TappingABoardObjectWithoutAResolverIsAnError) {
  player->Play(InputScript::Parse("at 0 tap-object \"Board/Stack 3\"\n", "run.txt"));
  h.Step();
  EXPECT_TRUE(h.log().Contains(
      "run.txt:1: no way to find the screen point of \"Board/Stack 3\" (no resolver was given)"));
  EXPECT_EQ(player->errorCount(), 1);
}

}  // namespace
}  // namespace cr
