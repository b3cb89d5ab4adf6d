// LeaderboardManager: the results board of a level scene. Makes one row per place of the
// race at its start step, and at a result ranks them around the player's place and time:
// made-up rivals ahead and behind, the player's row highlighted, the places that do not
// qualify in red; then animates a copy of the player's row into its place.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "leaderboard/CarImageData.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/loop/Routine.h"
#include "platform/scene/Component.h"
#include "screens/ResultsBoard.h"
#include "shell/Singleton.h"

namespace cr {

class NpcCarInfo;
class Object;
class RankUIData;
class RectTransform;
class ScrollRect;
class Sprite;
class Template;
class Text;

class LeaderboardManager : public Component, public ResultsBoard, public Singleton<LeaderboardManager> {
 public:
  static constexpr Color Yellow{1, 235.0f / 255, 4.0f / 255, 1};
  static constexpr Color Red{1, 0, 0, 1};
  static constexpr float MinTimeStep = 1;  // a rival's time per place from the player's, at least
  static constexpr float MaxTimeStep = 3;  // and at most

  int playersCount = 5;  // rows; the race's number of places from the start step on
  std::shared_ptr<Template> ranKDataPrefab;
  std::vector<Ref<RankUIData>> ranks;  // [0] is position 1
  Ref<RectTransform> scrollViewContent;
  Ref<ScrollRect> scrollRect;
  Ref<RectTransform> viewPortTransform;
  std::vector<std::shared_ptr<Sprite>> carImages;  // [0] is the player's car
  Ref<Object> playerRankObject;
  std::vector<Ref<NpcCarInfo>> npcsCarData;  // captured at each result, row i reads [i]
  std::vector<CarImageData> carImgData;
  float minTime = 0;  // kept for authored scenes; nothing reads it

  void OnCreate() override;
  void Start() override;
  void OnEnable() override;

  void SpawnLeaderboard();
  // `mainPlayerRank` 1..rows; `finishTime` in seconds.
  void AssignLeaderboardRanks(int mainPlayerRank, float finishTime) override;
  void RedForEliminatedPlayers();
  // The picture and the paint layer of row `i`'s car type, or none without a table row.
  std::shared_ptr<Sprite> GetCarBgSprite(int i) const;
  std::shared_ptr<Sprite> GetCarMainImgSprite(int i) const;
  // Blanks a row in place: its children hidden and its own image off; it keeps its slot.
  void MakeRandDataOff(Object& rankData);
  void PlayLeaderBoardAnimation() {}

  // "mm : ss", whole seconds rounded down; the minutes have no upper bound.
  static std::string TimeText(float seconds);
  // The times of the rows, position 1 first: the player's at `rank` - 1, the rivals
  // 1 to 3 s a place away from it, drawn top down, sorted.
  static std::vector<float> MakeTimes(int rows, int rank, float finishTime);

 private:
  const CarImageData* CarImageOf(int i) const;
  void SetTimerUI(float finishTime, Text& timerText);
  Routine PLayLeaderBoardEffect(int mainPlayerRank);
  void ScrollToMainPlayerPosition(int mainPlayerIndex, float delay);
  RankUIData* MakeFloatingRow(const RankUIData& placeholder);

  bool spawned_ = false;
  int pendingEffectRank_ = 0;  // a result that came while the board was hidden
};

}  // namespace cr
