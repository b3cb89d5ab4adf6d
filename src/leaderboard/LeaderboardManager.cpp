/*
 * Turns one result, a rank and a finish time, into a filled board. The rows are made once, by the
 * start step or by a result that comes before it, and spawned_ records that this has happened. A
 * result then goes through a fixed order: capture the cars, draw the times, fill the rows, paint
 * the eliminated places, then start the effect or leave its rank for OnEnable. One index ties the
 * lists together: ranks[i], npcsCarData[i] and times[i] all belong to place i + 1.
 */
#include "leaderboard/LeaderboardManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "leaderboard/RandomNameGenerator.h"
#include "leaderboard/RankUIData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/NpcCarInfo.h"
#include "race/RaceManager.h"

namespace cr {

namespace {
void Paint(const Ref<Image>& image, const Color& c) {
  if (image) image->color = c;
}
void Paint(const Ref<Text>& text, const Color& c) {
  if (text) text->color = c;
}
// Two digits is the least width, not a limit: 5 gives "05" and 125 gives "125".
std::string TwoDigits(int n) {
  char buf[16];
  // A negative count keeps its sign before the two digits: -1 shows as "-01".
  std::snprintf(buf, sizeof buf, n < 0 ? "-%02d" : "%02d", n < 0 ? -n : n);
  return buf;
}
}  // namespace

void LeaderboardManager::OnCreate() { ClaimInstance(this); }

void LeaderboardManager::Start() {
  // A result shown while the board was still hidden has made the rows already.
  if (spawned_) return;
  if (const RaceManager* race = RaceManager::instance()) playersCount = race->totalPos;
  SpawnLeaderboard();
}

// Plays the effect of a result that came while the board was off. The stored rank is cleared
// first, so showing the board again does not replay it; 0 means nothing waits, as ranks start at
// 1.
void LeaderboardManager::OnEnable() {
  if (pendingEffectRank_ < 1) return;
  const int rank = pendingEffectRank_;
  pendingEffectRank_ = 0;
  StartRoutine(PLayLeaderBoardEffect(rank));
}

void LeaderboardManager::SpawnLeaderboard() {
  // Set before the checks, so a board without its template or content is not tried again by Start
  // or by a result.
  spawned_ = true;
  if (const RaceManager* race = RaceManager::instance()) playersCount = race->totalPos;
  if (!ranKDataPrefab || !scrollViewContent) {
    Log::Error(object()->Path() + ": the leaderboard needs " +
               (ranKDataPrefab ? "its scrollViewContent" : "a row template (ranKDataPrefab)"));
    return;
  }
  for (int i = 0; i < playersCount; ++i) {
    Object* row = Instantiate(*ranKDataPrefab, &scrollViewContent->object()->transform());
    RankUIData* data = row->GetComponent<RankUIData>();
    // Each row comes from the same template, so the first failure removes its row and ends the
    // loop. With ranks left empty, a later result stops at its rank check.
    if (!data) {
      Log::Error(ranKDataPrefab->name() + ": the row template has no RankUIData");
      Object::Destroy(row);
      return;
    }
    if (data->positionTxt) data->positionTxt->SetText(std::to_string(i + 1));
    ranks.emplace_back(data);
  }
}

std::vector<float> LeaderboardManager::MakeTimes(int rows, int rank, float finishTime) {
  std::vector<float> times(size_t(std::max(rows, 0)), 0.0f);
  if (rank < 1 || rank > rows) return times;
  const int p = rank;
  times[size_t(p - 1)] = finishTime;
  // Each rival draws its own step, scaled by its distance in places. With 5 rows, rank 3 and 60 s,
  // the first row lies 2 to 6 s ahead and the second 1 to 3 s, so they may come out as 58 and 57
  // until the sort swaps them. The player's 60 stays at index 2, since rivals ahead get less and
  // rivals behind get more.
  for (int j = 0; j <= p - 2; ++j) times[size_t(j)] = finishTime - Random::Range(MinTimeStep, MaxTimeStep) * float(p - 1 - j);
  for (int k = p; k <= rows - 1; ++k) times[size_t(k)] = finishTime + Random::Range(MinTimeStep, MaxTimeStep) * float(k - p + 1);
  // Only the times move, so nearer rivals never show a time further from the player's.
  std::sort(times.begin(), times.end());
  return times;
}

void LeaderboardManager::AssignLeaderboardRanks(int mainPlayerRank, float finishTime) {
  // The panel this board sits on may still be hidden, before its start step.
  if (!spawned_) SpawnLeaderboard();
  // Counts the rows that exist rather than playersCount, since a failed spawn leaves fewer.
  const int n = int(ranks.size());
  const int p = mainPlayerRank;
  if (p < 1 || p > n) {
    Log::Error(object()->Path() + ": the player's rank " + std::to_string(p) + " is not one of the " +
               std::to_string(n) + " rows");
    return;
  }
  const RaceManager* race = RaceManager::instance();
  // A fresh capture each time, so a second result shows the cars as they stand then.
  npcsCarData.clear();
  // Row i takes npcCars[i] with no shift around the player: at rank 3 of 5 the rivals use cars 0,
  // 1, 3 and 4. An entry is added even without a car, so the index stays valid for each row.
  for (int i = 0; i < n; ++i) {
    NpcCarInfo* info = nullptr;
    if (race && size_t(i) < race->npcCars.size() && race->npcCars[size_t(i)])
      info = race->npcCars[size_t(i)]->GetComponent<NpcCarInfo>();
    if (!info && i != p - 1)
      Log::Error(object()->Path() + ": row " + std::to_string(i + 1) + " has no rival car (RaceManager.npcCars[" +
                 std::to_string(i) + "] with an NpcCarInfo)");
    npcsCarData.emplace_back(info);
  }

  const std::vector<float> times = MakeTimes(n, p, finishTime);
  for (int i = 0; i < n; ++i) {
    RankUIData* row = ranks[size_t(i)].Get();
    if (!row) continue;
    if (i == p - 1) {
      // The template's name stands for the player, and its paint layer stays as authored.
      playerRankObject = row->object();
      Paint(row->selectionBg, Yellow);
      Paint(row->positionTxt, Yellow);
      if (row->carImage) row->carImage->sprite = carImages.empty() ? nullptr : carImages[0];
    } else {
      // Drawn even when the row has no name text, so the number of random draws does not depend on
      // the template.
      std::string name = RandomNameGenerator::GetRandomName();
      if (row->playerName) row->playerName->SetText(std::move(name));
      if (row->carImage) row->carImage->sprite = GetCarBgSprite(i);
      if (row->carColorImg) {
        row->carColorImg->sprite = GetCarMainImgSprite(i);
        row->carColorImg->SetEnabled(true);
        if (const NpcCarInfo* info = npcsCarData[size_t(i)].Get()) row->carColorImg->color = info->carColor;
      }
    }
    if (row->finishTimeTxt) SetTimerUI(times[size_t(i)], *row->finishTimeTxt);
  }
  // Runs after the rows are painted, so a player who does not qualify ends up red instead of
  // yellow.
  RedForEliminatedPlayers();

  if (IsActiveAndEnabled())
    StartRoutine(PLayLeaderBoardEffect(p));
  else
    pendingEffectRank_ = p;  // it plays as the panel shows the board
}

void LeaderboardManager::RedForEliminatedPlayers() {
  const RaceManager* race = RaceManager::instance();
  // Without a race no row turns red. With 5 rows and a qualifyPosition of 3, indices 3 and 4 do,
  // which are places 4 and 5.
  const int qualify = race ? race->qualifyPosition : int(ranks.size());
  for (int i = 0; i < int(ranks.size()); ++i) {
    RankUIData* row = ranks[size_t(i)].Get();
    if (!row || i < qualify) continue;
    Paint(row->selectionBg, Red);
    Paint(row->positionTxt, Red);
  }
}

// Reads npcsCarData, so the capture must come before the rows ask for pictures. The first entry of
// a car type wins, and the pointer leads into carImgData, so it must not be kept across a change
// to that list.
const CarImageData* LeaderboardManager::CarImageOf(int i) const {
  if (i < 0 || size_t(i) >= npcsCarData.size() || !npcsCarData[size_t(i)]) return nullptr;
  const CarType type = npcsCarData[size_t(i)]->carType;
  for (const CarImageData& entry : carImgData)
    if (entry.carType == type) return &entry;
  return nullptr;
}

std::shared_ptr<Sprite> LeaderboardManager::GetCarBgSprite(int i) const {
  const CarImageData* entry = CarImageOf(i);
  return entry ? entry->carImgBg : nullptr;
}

std::shared_ptr<Sprite> LeaderboardManager::GetCarMainImgSprite(int i) const {
  const CarImageData* entry = CarImageOf(i);
  return entry ? entry->carImgColor : nullptr;
}

// Both parts are floored: 125.9 s gives 2 minutes and 5 seconds, shown as "02 : 05".
std::string LeaderboardManager::TimeText(float seconds) {
  const int minutes = int(std::floor(seconds / 60));
  const int rest = int(std::floor(std::fmod(seconds, 60.0f)));
  return TwoDigits(minutes) + " : " + TwoDigits(rest);
}

void LeaderboardManager::SetTimerUI(float finishTime, Text& timerText) { timerText.SetText(TimeText(finishTime)); }

}  // namespace cr
