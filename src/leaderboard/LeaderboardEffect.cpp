// LeaderboardManager: the player-row effect. The player's row is blanked in place and a
// floating copy with the player's highlight, car, time and position flies into it, while
// the list scrolls to it; on last place the copy takes the last slot and pulses.
#include <functional>

#include "leaderboard/LeaderboardManager.h"
#include "leaderboard/RankUIData.h"
#include "leaderboard/UiPlacement.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "race/RaceManager.h"

namespace cr {

namespace {
// Times are in seconds. For a row above last place, the waits take 0.35 + 0.2 + 0.35, the landing
// 0.25 and the settling 0.1: about 1.25 in all.
constexpr float LastPlaceWait = 0.2f;
constexpr float PopWait = 0.35f;
constexpr float PopScale = 1.1f;
constexpr float PopTime = 0.1f;
constexpr float LiftWait = 0.2f;
constexpr float Rise = 200;  // canvas units up, above the list
constexpr float RiseTime = 0.35f;
constexpr float LandTime = 0.25f;
constexpr float SettleTime = 0.1f;
constexpr float PulseUpTime = 0.2f;

void ShowOutline(RankUIData& row) {
  if (row.redOutlineImg) row.redOutlineImg->object()->SetActive(true);
}
}  // namespace

// Hides the row's content but leaves the row object active, so its slot stays in the list as the
// place to fly to.
void LeaderboardManager::MakeRandDataOff(Object& rankData) {
  Transform& t = rankData.transform();
  for (size_t i = 0; i < t.children().size(); ++i) t.children()[i]->object()->SetActive(false);
  if (Image* image = rankData.GetComponent<Image>()) image->SetEnabled(false);
}

// The caller has checked the prefab and the content object. The placeholder's texts can still be
// read although their objects are inactive. Returns null if the prefab has no RankUIData.
RankUIData* LeaderboardManager::MakeFloatingRow(const RankUIData& placeholder) {
  Object* copy = Instantiate(*ranKDataPrefab, &scrollViewContent->object()->transform());
  RankUIData* row = copy->GetComponent<RankUIData>();
  if (!row) return nullptr;
  if (row->selectionBg) row->selectionBg->color = Yellow;
  if (row->positionTxt) row->positionTxt->color = Yellow;
  if (row->carImage) row->carImage->sprite = carImages.empty() ? nullptr : carImages[0];
  if (row->finishTimeTxt && placeholder.finishTimeTxt) row->finishTimeTxt->SetText(placeholder.finishTimeTxt->GetText());
  if (row->positionTxt && placeholder.positionTxt) row->positionTxt->SetText(placeholder.positionTxt->GetText());
  return row;
}

void LeaderboardManager::ScrollToMainPlayerPosition(int mainPlayerIndex, float delay) {
  if (!scrollRect) return;
  const int n = int(ranks.size());
  // The first row gives 1 and the last 0; index 3 of 10 rows gives 1 - 3/9, about 0.67. This needs
  // at least two rows, which the effect ensures by handling last place before it scrolls.
  const Vec2 target(scrollRect->horizontalNormalizedPosition(), 1 - float(mainPlayerIndex) / float(n - 1));
  Tweens::To(*scrollRect, &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition, target, delay)
      .SetEase(Ease::OutQuad);
}

Routine LeaderboardManager::PLayLeaderBoardEffect(int mainPlayerRank) {
  const int p = mainPlayerRank;
  const int n = int(ranks.size());
  // Ranks count from 1, and the index is not checked: the caller must pass a rank from 1 to n.
  RankUIData* placeholder = ranks[size_t(p - 1)].Get();
  if (!placeholder || !ranKDataPrefab || !scrollViewContent) co_return;
  MakeRandDataOff(*placeholder->object());
  RankUIData* made = MakeFloatingRow(*placeholder);
  if (!made) co_return;
  // Held by handle across the waits: the scene may go before the effect ends.
  const Ref<RankUIData> floating(made);
  const Ref<RankUIData> slot(placeholder);

  if (p == n) {
    // Here the placeholder goes completely, so the copy under the same content can take its slot.
    placeholder->object()->SetActive(false);
    ShowOutline(*made);
    co_await WaitSeconds(LastPlaceWait);
    if (!floating) co_return;
    Transform& t = floating->object()->transform();
    // The tween outlives this coroutine, so the callback holds its own handle and tests it again.
    Tweens::DoScale(t, PopScale, PulseUpTime).OnComplete([floating] {
      if (floating) Tweens::DoScale(floating->object()->transform(), 1, SettleTime);
    });
    co_return;
  }

  const RaceManager* race = RaceManager::instance();
  // With a qualifying position of 3, rank 4 gets the outline and rank 3 does not.
  if (race && p > race->qualifyPosition) ShowOutline(*made);
  co_await WaitSeconds(PopWait);
  if (!floating || !slot) co_return;

  Tweens::DoScale(floating->object()->transform(), PopScale, PopTime);
  RectTransform* rect = floating->object()->GetComponent<RectTransform>();
  // Under the viewport the copy no longer moves with the scrolling content; keeping its screen
  // place avoids a visible jump.
  if (rect && viewPortTransform) SetParentKeepingScreenPlace(*rect, viewPortTransform->object()->transform());
  co_await WaitSeconds(LiftWait);
  if (!floating || !slot) co_return;

  if (rect) {
    const Ref<RectTransform> r(rect);
    const float fromY = rect->anchoredPosition.y;
    Tweens::To<float>(
        rect, [r] { return r ? r->anchoredPosition.y : 0.0f; },
        [r](const float& y) {
          if (r) r->anchoredPosition.y = y;
        },
        fromY + Rise, RiseTime)
        .SetEase(Ease::Linear);
  }
  // Scrolling takes as long as the rise, so both are due to end with the wait below.
  ScrollToMainPlayerPosition(p - 1, RiseTime);
  co_await WaitSeconds(RiseTime);
  if (!floating || !slot) co_return;

  RectTransform* slotRect = slot->object()->GetComponent<RectTransform>();
  if (!rect || !slotRect) co_return;
  // Measured only now, because scrolling has moved the slot. The slot's pivot on screen is
  // converted to an anchored position for the copy under its present parent.
  const Vec2 target = AnchoredPositionFor(*rect, PivotOnScreen(*slotRect));
  const Ref<RectTransform> r(rect);
  Tweens::To(*rect, [](const RectTransform& x) { return x.anchoredPosition; },
             [](RectTransform& x, const Vec2& v) { x.anchoredPosition = v; }, target, LandTime)
      .SetEase(Ease::Linear)
      .OnComplete([r, slot] {
        if (!r || !slot) return;
        // As a child of the slot the copy scrolls with the list again; then it shrinks from 1.1 to
        // its normal size.
        SetParentKeepingScreenPlace(*r, slot->object()->transform());
        Tweens::DoScale(r->object()->transform(), 1, SettleTime);
      });
}

}  // namespace cr
