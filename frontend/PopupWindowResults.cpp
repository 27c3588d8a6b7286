// The mission results window of PopupWindow: its fill and the count-up of the five values.
#include "frontend/PopupWindow.h"

#include "backend/TitleKeys.h"
#include "core/SoundManagerWrapper.h"
#include "core/items/PickupType.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "frontend/MenuServices.h"
#include "frontend/UITutorialManager.h"
#include "missions/GameManager.h"
#include "missions/quests/QuestManager.h"
#include "player/manager/Boosts.h"
#include "player/body/FPSPlayer.h"
#include "player/manager/PlayerManager.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace {

constexpr std::string_view kCountSound = "points_countSnd";

void SetShown(const engine::Ref<engine::GameObject>& ref, bool shown) {
  if (engine::GameObject* object = ref.Get()) object->SetActive(shown);
}

void SetSprite(const engine::Ref<ui::UISprite>& ref, const std::string& sprite) {
  if (ui::UISprite* widget = ref.Get()) widget->SetSpriteName(sprite);
}

bool DoubleBoostActive() {
  PlayerManager* players = engine::FindObjectOfType<PlayerManager>();
  return players && players->Boosts && players->Boosts->CheckIsActive(static_cast<int>(PickupType::DOUBLE_MONEY_XP));
}

}  // namespace

const engine::MessageTable* PopupWindow::Messages() const {
  static const auto table = engine::MessageTable::Of<PopupWindow>({{"OnClick", &PopupWindow::OnClick}});
  return &table;
}

void PopupWindow::ShowPopupFinished(const std::string& /*title*/, std::deque<IntCounter> queue, bool failed) {
  if (UITutorialManager* tutorial = engine::FindObjectOfType<UITutorialManager>(); tutorial && !tutorial->tutFinished)
    tutorial->HidePanel();

  const bool vip = DoubleBoostActive();
  SetShown(vip1, vip);
  SetShown(vip2, vip);

  if (FPSPlayer* player = engine::FindObjectOfType<FPSPlayer>()) player->SetCrosshairActive(false);
  GameManager* game = engine::FindObjectOfType<GameManager>();
  if (game) {
    game->HideMissionCompleted();
    game->ShowCursorFlag = true;
  }

  MenuServices& services = MenuServices::Current();
  const std::optional<QuestInfo> quest = game ? game->CurrentQuest : QuestManager::GetCurrentQuest();
  const auto progression = [&](bool completed) {
    if (!services.progressionEvent || !quest) return;
    const auto& titles = QuestManager::QUEST_TO_LOCALE_TITLE();
    const auto title = titles.find(quest->QuestType);
    services.progressionEvent(completed, quest->MapName, std::string(DifficultyName(quest->Difficulty)),
                              title != titles.end() ? title->second : std::string());
  };
  ui::UILabel* headline = lblMission.Get();
  if (failed) {
    SetSprite(sprLeftIconCompl, "100");
    SetSprite(sprRightIconCompl, "100");
    if (headline) {
      headline->SetColor(SaveManager::Colors::COLOR_RED_2);
      headline->SetText(LocMan::Get("UI_MISSION_FAILED"));
    }
    const std::string key(SaveManager::SaveSettings::START_AD_SHOWN_VANTOR);
    if (services.adShouldShow && services.adShouldShow(key, TitleKeys::AdTime.value()) && services.adShowInterstitial)
      services.adShowInterstitial(key);
    progression(false);
  } else {
    progression(true);
    if (headline) {
      headline->SetColor(SaveManager::Colors::COLOR_GREEN);
      headline->SetText(LocMan::Get("UI_MISSION_COMPLETED"));
    }
    SetSprite(sprLeftIconCompl, "172");
    SetSprite(sprRightIconCompl, "172");
  }

  intQueue = std::move(queue);
  currentIntCounter.reset();
  currentLabelObj = nullptr;
  for (const engine::Ref<ui::UILabel>* label : {&lblMoneyFound, &lblGoldReward, &lblMissionReward, &lblXpReward, &lblZombies})
    if (ui::UILabel* l = label->Get()) l->gameObject().SetActive(false);
  SetShown(btnComplete, false);
  beginCount = true;
}

void PopupWindow::OnClick() {
  interruptCount = true;
  engine::Log::Info("POPUP WINDOW CLICK");
}

void PopupWindow::LateUpdate() {
  if (beginCount) CountStep();
}

void PopupWindow::CountStep() {
  if (interruptCount) {
    if (currentIntCounter) {
      if (ui::UILabel* label = currentLabelObj.Get()) {
        label->SetText(std::to_string(currentIntCounter->CountValue));
        label->gameObject().SetActive(true);
      }
      currentIntCounter.reset();
    }
    for (const IntCounter& entry : intQueue) SetNextLabel(entry, true);
    intQueue.clear();
    currentIntCounter.reset();
    beginCount = false;
    FinishCount();
    return;
  }
  if (!currentIntCounter) {
    beginCount = false;
    if (!intQueue.empty()) {
      StartCoroutine(SetNextLblLater());
    } else {
      FinishCount();
      engine::Log::Info("COUNT ALL FINISHED");
    }
    return;
  }
  ui::UILabel* label = currentLabelObj.Get();
  if (!label) {
    engine::Log::Error("Label object is null!");
    return;
  }
  const int step = currentIntCounter->DivideBy;
  const int target = currentIntCounter->CountValue;
  // A step that is not positive would never reach the target (or divide by zero): the value
  // shows at once.
  if (step <= 0) {
    curCountValue = target;
    currentIntCounter.reset();
  } else {
    const int last = step * (target / step);
    if (curCountValue < last) {
      curCountValue += step;
    } else if (curCountValue == last) {
      if (target % step != 0) curCountValue = target;
      currentIntCounter.reset();
    } else {
      // Only a negative target lies below its own multiple; it ends where it is asked to.
      curCountValue = target;
      currentIntCounter.reset();
    }
  }
  label->SetText(std::to_string(curCountValue));
}

engine::Routine PopupWindow::SetNextLblLater() {
  co_await engine::WaitForSeconds(0.2f);
  SetNextLbl();
}

void PopupWindow::SetNextLbl() {
  if (intQueue.empty()) return;
  SoundManagerWrapper::PlaySound(kCountSound, 1.0f);
  const IntCounter entry = intQueue.front();
  intQueue.pop_front();
  SetNextLabel(entry, false);
  beginCount = true;
}

ui::UILabel* PopupWindow::ResultLabel(std::string_view id) const {
  for (const engine::Ref<ui::UILabel>* label : {&lblMoneyFound, &lblGoldReward, &lblMissionReward, &lblXpReward, &lblZombies})
    if (ui::UILabel* l = label->Get(); l && l->gameObject().name() == id) return l;
  return nullptr;
}

void PopupWindow::SetNextLabel(const IntCounter& entry, bool showFull) {
  if (ui::UILabel* label = ResultLabel(entry.ID)) {
    label->SetText(showFull ? std::to_string(entry.CountValue) : std::string("0"));
    label->gameObject().SetActive(true);
    currentLabelObj = label;
  }
  curCountValue = 0;
  currentIntCounter = entry;
}

void PopupWindow::FinishCount() {
  SoundManagerWrapper::PlaySound(kCountSound, 1.0f);
  SetShown(btnComplete, true);
}
