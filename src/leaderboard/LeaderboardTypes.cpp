// The results board's components and records, as scene and template files name them.
#include "leaderboard/CarImageData.h"
#include "leaderboard/FakePlayerGenerator.h"
#include "leaderboard/LeaderManager.h"
#include "leaderboard/LeaderboardManager.h"
#include "leaderboard/RankUIData.h"
#include "platform/scene/Template.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "race/NpcCarInfo.h"
#include "race/RaceManager.h"

namespace cr {

// Each string is tied to its member by hand. A member can be renamed in C++ without touching the
// files, but a changed string no longer matches the files that use it.
CR_REGISTER_TYPES(Leaderboard) {
  RegisterRecord<CarImageData>("CarImageData")
      .Field("carType", &CarImageData::carType)
      .Field("carImgBg", &CarImageData::carImgBg)
      .Field("carImgColor", &CarImageData::carImgColor);
  // AssignLeaderboardRanks tests each part it writes for null first, so a row template may leave
  // those parts unset.
  RegisterComponent<RankUIData>("RankUIData")
      .Field("playerName", &RankUIData::playerName)
      .Field("positionTxt", &RankUIData::positionTxt)
      .Field("carImage", &RankUIData::carImage)
      .Field("finishTimeTxt", &RankUIData::finishTimeTxt)
      .Field("selectionBg", &RankUIData::selectionBg)
      .Field("redOutlineImg", &RankUIData::redOutlineImg)
      .Field("eleminatedImg", &RankUIData::eleminatedImg)
      .Field("carColorImg", &RankUIData::carColorImg);
  // An authored playersCount lasts only where there is no race, since SpawnLeaderboard replaces it
  // with totalPos. Entries authored in npcsCarData are dropped at the first valid result, while
  // those in ranks stay and come before the spawned rows. The private spawned_ and
  // pendingEffectRank_ are not registered here and start at false and 0.
  RegisterComponent<LeaderboardManager>("LeaderboardManager")
      .Field("playersCount", &LeaderboardManager::playersCount, {0, RaceManager::MaxPlaces})
      .Field("ranKDataPrefab", &LeaderboardManager::ranKDataPrefab)
      .Field("ranks", &LeaderboardManager::ranks)
      .Field("scrollViewContent", &LeaderboardManager::scrollViewContent)
      .Field("scrollRect", &LeaderboardManager::scrollRect)
      .Field("viewPortTransform", &LeaderboardManager::viewPortTransform)
      .Field("carImages", &LeaderboardManager::carImages)
      .Field("playerRankObject", &LeaderboardManager::playerRankObject)
      .Field("npcsCarData", &LeaderboardManager::npcsCarData)
      .Field("carImgData", &LeaderboardManager::carImgData)
      .Field("minTime", &LeaderboardManager::minTime)
      .Method("SpawnLeaderboard", &LeaderboardManager::SpawnLeaderboard)
      .Method("RedForEliminatedPlayers", &LeaderboardManager::RedForEliminatedPlayers)
      .Method("PlayLeaderBoardAnimation", &LeaderboardManager::PlayLeaderBoardAnimation);
  // These last two have no fields here, so a file can name them but has no values to set through
  // this registration.
  RegisterComponent<FakePlayerGenerator>("FakePlayerGenerator");
  RegisterComponent<LeaderManager>("LeaderManager");
}

}  // namespace cr
