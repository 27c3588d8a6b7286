/*
 * Tests the mission map and its briefing window as the real content builds them, driven by
 * simulated clicks and keys. A click reaches a map button, which calls the menu hooks; the
 * fixture's versions of these record the call and, for a selected quest that it knows, open the
 * briefing. The briefing reports back through further hooks for the store and the loading screen.
 * Quests made with Quest are stored in the fixture, where the selection hook looks them up by id.
 * Opening a window starts fades, so tests settle them before asking what is shown.
 */
#include "tests/missions/quests/QuestFixture.h"

#include "content/scenes/MissionMapPanel.h"
#include "content/scenes/UiKit.h"
#include "core/items/EncryptedList.h"
#include "core/items/WeaponInfo.h"
#include "core/player/UserInfo.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "engine/Transform.h"
#include "engine/audio/AudioManager.h"
#include "engine/input/InputInjector.h"
#include "engine/particles/ParticleSystem.h"
#include "missions/MissionMenuHooks.h"
#include "missions/map/UIMap.h"
#include "missions/map/UIMapButtonParticle.h"
#include "missions/map/UIMapElement.h"
#include "missions/map/UIPreBattlePanel.h"
#include "ui/TweenAlpha.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"
#include "ui/UiDriver.h"

#include <algorithm>

namespace {

using Keys = SaveManager::SaveSettings;

// The main menu's map and briefing as the content builds them, with a menu stand-in behind the
// hooks that records what the map asks of it and, on selection, opens the briefing as the menu
// does.
class MissionMapTest : public QuestFixture {
 protected:
  // One call of the selectQuest hook: the clicked object's name, the quest id it carried and
  // whether the briefing was asked for.
  struct Selection {
    std::string button;
    std::string id;
    bool briefing;
  };
  struct Load {
    std::string scene, picture, status;
  };

  // Has to be declared before ui, which is built from it.
  engine::TestDriver driver;
  ui::UiDriver ui{driver};
  std::vector<Selection> selections;
  std::vector<Load> loads;
  std::vector<std::string> tutorialActions, centred;
  int storeToggles = 0, menuRestarts = 0;
  bool tutorialFinished = true;
  // Null unless a test creates one, and the menuPlayer hook passes that on: the briefing then has
  // no player to recommend a weapon for.
  std::shared_ptr<UserInfo> player;
  std::vector<QuestInfo> quests;
  // Differs from the HARD entry of DIFF_TO_COLORS, so a label in this colour must have got it from
  // the difficultyColor hook.
  const engine::Color hardColour = engine::Color::FromBytes(200, 10, 10);

  MissionMapTest() {
    engine::Application::Reset();
    // Registers the click sound as a group with one clip, so that Plays can count it by the
    // group's name.
    engine::AudioManager::RegisterGroup({"ShotgunUIClick", {{"shotgun_ui_click", 0.3f}}, "SFX"});
    BuildMissionMapPanel(UiKit::Root());
    MissionMenuHooks& hooks = MissionMenuHooks::Current();
    hooks.menuPlayer = [this] { return player; };
    // Records the call before looking for the quest, so a test can check a selection even when its
    // id belongs to no stored quest. In that case the briefing stays closed.
    hooks.selectQuest = [this](UIMapElement& button, const std::string& id, bool briefing) {
      selections.push_back({button.gameObject().name(), id, briefing});
      const auto quest = std::find_if(quests.begin(), quests.end(), [&](const QuestInfo& q) { return q.QuestID == id; });
      if (quest == quests.end() || !briefing) return;
      driver.Find("PreBattlePanel")->SetActive(true);
      Briefing().SetMissionWindow(*quest);
    };
    hooks.showHideStore = [this] { ++storeToggles; };
    hooks.centerStoreOn = [this](const std::string& id) { centred.push_back(id); };
    hooks.restartMenuInit = [this] { ++menuRestarts; };
    hooks.difficultyColor = [this](const QuestInfo& q) {
      return q.Difficulty == Difficulty::HARD ? hardColour : engine::Color::White();
    };
    hooks.tutorialFinished = [this] { return tutorialFinished; };
    hooks.tutorialAction = [this](std::string_view action) { tutorialActions.emplace_back(action); };
    hooks.loadMission = [this](const std::string& scene, const std::string& picture, const std::string& status) {
      loads.push_back({scene, picture, status});
    };
    // The map's opening fade is finished before the test body starts.
    Settle();
  }
  ~MissionMapTest() override { engine::Application::Reset(); }

  // Lets the fades run to their ends, so that what is open is also shown.
  void Settle() {
    // The frame comes first, so that fades which begin in it are among those settled afterwards.
    driver.Frames(1);
    ui.SettleTweens();
  }
  // Opens the window directly, without a click on the map, for tests that are about the briefing
  // alone.
  void OpenBriefing(const QuestInfo& quest) {
    driver.Find("PreBattlePanel")->SetActive(true);
    Briefing().SetMissionWindow(quest);
    Settle();
  }

  // The name must belong to an object with this component; neither lookup is checked for null.
  UIMapElement& Element(std::string_view name) { return *driver.Find(name)->GetComponent<UIMapElement>(); }
  UIPreBattlePanel& Briefing() { return *driver.Find("PreBattlePanel")->GetComponent<UIPreBattlePanel>(); }

  // Makes a generated quest with the map and reward that the test chooses. The stored quest and
  // the returned one are separate copies, so later changes to the result do not reach the
  // selection hook.
  QuestInfo Quest(Difficulty difficulty, std::string map, Reward reward) {
    // The number of quests so far is passed as the last argument, so it differs from call to call.
    QuestInfo quest = QuestManager::GenerateQuest(QuestType::KILL_AMOUNT, difficulty, static_cast<int>(quests.size()));
    quest.MapName = std::move(map);
    quest.Reward = reward;
    quests.push_back(quest);
    return quest;
  }

  // Counts the plays recorded so far under a clip or a group name. The records pile up during a
  // test, so callers compare the count before and after an action.
  static int Plays(std::string_view clip) {
    const auto records = engine::AudioManager::Records();
    return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const engine::AudioRecord& r) {
      return r.kind == engine::AudioRecordKind::Play && (r.clip == clip || r.group == clip);
    }));
  }
};

// ---- The map ----

TEST_F(MissionMapTest, TheButtonsRegisterOnceAndTheMapFadesIn) {
  UIMap& map = *driver.Find("Missions")->GetComponent<UIMap>();
  EXPECT_EQ(map.elements.size(), 5u);
  // The button has already registered itself, so a second Init must leave the count at five.
  Element("btnMissionKill").Init();
  EXPECT_EQ(map.elements.size(), 5u) << "no duplicates";
  EXPECT_FLOAT_EQ(map.missionAlpha->value(), 1.0f) << "faded in";
  EXPECT_EQ(map.missionAlpha->from, 0.0f);
  EXPECT_TRUE(ui.IsShown("Missions/btnMissionSurvive"));
  EXPECT_FLOAT_EQ(driver.Find("btnMissionKill")->transform().localScale().x, UIMapElement::BASE_SCALE);
}

TEST_F(MissionMapTest, AButtonShowsItsQuestInTheColoursOfItsDifficulty) {
  UIMapElement& kill = Element("btnMissionKill");
  const std::pair<Difficulty, engine::Color> cases[] = {
      {Difficulty::EASY, engine::Color::FromBytes(36, 71, 14, 135)},
      {Difficulty::MEDIUM, engine::Color::FromBytes(120, 82, 7, 135)},
      {Difficulty::HARD, engine::Color::FromBytes(223, 36, 23, 135)},
      {Difficulty::TUTORIAL, engine::Color::FromBytes(36, 71, 14, 135)},
  };
  // The same button is recoloured on every pass, so each colour has to replace the one before it.
  for (const auto& [difficulty, colour] : cases) {
    const engine::Color& shown = QuestManager::DIFF_TO_COLORS().at(difficulty);
    EXPECT_EQ(shown, colour);
    kill.SetMissionButton("kill_amount_3", "Solo mission: Extermination", shown);
    kill.SetParticleColor(shown);
    EXPECT_EQ(ui.LabelText("btnMissionKill/Label"), "Solo mission: Extermination");
    EXPECT_EQ(kill.titleLbl->color(), colour);
    EXPECT_EQ(kill.particle->main().startColor, colour);
  }
  // INSANE has no colour, so looking it up with at(), as the loop does, would throw.
  EXPECT_FALSE(QuestManager::DIFF_TO_COLORS().count(Difficulty::INSANE));

  // SetColor tints the background and also the button's default colour, while the quest id from
  // the last pass stays.
  kill.SetColor(UIMapElement::RED);
  EXPECT_EQ(kill.backgroundSprite->color(), UIMapElement::RED);
  EXPECT_EQ(kill.thisBtn->defaultColor(), UIMapElement::RED);
  EXPECT_EQ(kill.MissionID, "kill_amount_3");
}

// Changes the kind of a single button and clicks it each time. Only QUEST and TUTORIAL select,
// only STORE opens the store, and the other four kinds do neither, though each click still plays
// the sound.
TEST_F(MissionMapTest, AClickGoesToTheMenuByTheButtonsKind) {
  struct Case {
    MapElementType type;
    bool selects;
    bool opensStore;
  };
  const Case cases[] = {
      {MapElementType::QUEST, true, false},           {MapElementType::TUTORIAL, true, false},
      {MapElementType::STORE, false, true},           {MapElementType::DAILY_CHALLENGE, false, false},
      {MapElementType::EQUIP, false, false},          {MapElementType::ACHIEVEMENTS, false, false},
      {MapElementType::REWARDED_VIDEO, false, false},
  };
  UIMapElement& kill = Element("btnMissionKill");
  // No stored quest has this id, so the hook records the selection and returns, and the briefing
  // does not open between the cases.
  kill.SetMissionButton("kill_amount_1", "t", engine::Color::White());
  // With the tutorial unfinished, each click also has to report exactly one tutorial action,
  // whatever the button's kind.
  tutorialFinished = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    selections.clear();
    storeToggles = 0;
    tutorialActions.clear();
    const int clicks = Plays("ShotgunUIClick");
    kill.ButtonType = c.type;
    ASSERT_TRUE(ui.Click("btnMissionKill"));
    EXPECT_EQ(Plays("ShotgunUIClick"), clicks + 1);
    EXPECT_EQ(selections.size(), c.selects ? 1u : 0u);
    if (c.selects) {
      EXPECT_EQ(selections[0].id, "kill_amount_1");
      EXPECT_TRUE(selections[0].briefing);
    }
    EXPECT_EQ(storeToggles, c.opensStore ? 1 : 0);
    EXPECT_EQ(tutorialActions, std::vector<std::string>{"IN_MENU_BEGIN_MISSION"}) << "an unfinished tutorial hears of it";
  }
  EXPECT_EQ(menuRestarts, 0) << "the button has a quest";

  // The second half uses the real store button with the tutorial finished, so the list of actions
  // has to stay empty.
  tutorialFinished = true;
  tutorialActions.clear();
  selections.clear();
  ASSERT_TRUE(ui.Click("btnMapStore"));
  EXPECT_EQ(storeToggles, 1);
  EXPECT_TRUE(selections.empty()) << "the store button never opens the briefing";
  EXPECT_FALSE(ui.IsShown("PreBattlePanel"));
  EXPECT_TRUE(tutorialActions.empty());
}

// An empty id is reported when it is set. The click then restarts the menu's set-up through the
// hook.
TEST_F(MissionMapTest, AButtonWithoutAQuestReportsItAndRestartsTheMenu) {
  UIMapElement& survive = Element("btnMissionSurvive");
  survive.SetMissionButton("", "t", engine::Color::White());
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error, "UIMapElement: fatal error, id is null or empty!"));
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error, "UIMapElement: fatal error, MissionID is null or empty!"));
  ASSERT_TRUE(ui.Click("btnMissionSurvive"));
  EXPECT_EQ(menuRestarts, 1);
}

TEST_F(MissionMapTest, SelectingOneButtonSendsTheOthersBackToRest) {
  const char* names[] = {"btnMissionKill", "btnMissionSurvive", "btnMissionCollect"};
  for (const char* name : names) Element(name).SetMissionButton(std::string(name) + "_1", name, engine::Color::White());
  // All three are moved off their resting scale first; otherwise a reset would leave nothing to
  // see.
  for (const char* name : names) driver.Find(name)->transform().SetLocalScale(engine::Vector3(0.9f));
  Element("btnMissionSurvive").ResetOthers();
  EXPECT_FLOAT_EQ(driver.Find("btnMissionKill")->transform().localScale().x, UIMapElement::BASE_SCALE);
  EXPECT_FLOAT_EQ(driver.Find("btnMissionCollect")->transform().localScale().x, UIMapElement::BASE_SCALE);
  EXPECT_FLOAT_EQ(driver.Find("btnMissionSurvive")->transform().localScale().x, 0.9f) << "the selected one stays";

  // Hides the buttons by deactivating their objects, which is why IsActive is false afterwards and
  // Aktivierung can bring a single one back.
  driver.Find("Missions")->GetComponent<UIMap>()->HideAllExceptTutorial();
  EXPECT_FALSE(ui.IsShown("btnMissionKill"));
  EXPECT_FALSE(ui.IsShown("btnMapStore"));
  EXPECT_TRUE(ui.IsShown("btnMissionTutorial"));
  EXPECT_FALSE(Element("btnMissionKill").IsActive());
  Element("btnMissionKill").Aktivierung();
  EXPECT_TRUE(ui.IsShown("btnMissionKill"));
}

TEST_F(MissionMapTest, TheGlowStartsByItselfAndTheLikeButtonGoesOnceRewarded) {
  const engine::ParticleSystem* glow = driver.Find("btnMapStore/glow")->GetComponent<engine::ParticleSystem>();
  EXPECT_TRUE(ui.IsShown("btnMapStore/glow"));
  EXPECT_TRUE(glow->isPlaying());
  EXPECT_FLOAT_EQ(glow->main().simulationSpeed, 2.5f);
  EXPECT_FLOAT_EQ(glow->main().startSize, 0.61f);
  EXPECT_FALSE(ui.IsShown("btnMissionKill/glow")) << "mission buttons glow only when selected";

  // The saved flag is written before the button is created, because the component is expected to
  // act on it within its first frame: with false the button stays, with true it switches itself
  // off.
  for (const bool rewarded : {false, true}) {
    SaveManager::SetBool(Keys::LIEK_REWARD_RECEIVED, rewarded);
    engine::GameObject& like = UiKit::Button(*driver.Find("Missions"), "btnFBLike", "LIKE");
    like.AddComponent<UIMapButtonParticle>();
    driver.Frames(1);
    EXPECT_EQ(like.activeSelf(), !rewarded);
    // Destruction is given a frame to take effect, so that the second pass does not find the old
    // button under the same name.
    engine::Destroy(like);
    driver.Frames(1);
  }
}

// ---- The briefing ----

TEST_F(MissionMapTest, TheBriefingShowsTheQuestItsPictureAndRewards) {
  // Reward takes experience, cash and gold in that order: 850 appears as experience, 12500 as
  // "12,500" in the cash line, and the zero gold hides its line.
  const QuestInfo hard = Quest(Difficulty::HARD, "Hospital_1", Reward(850, 12500, 0));
  // The button gets the stored quest's id, which lets the selection hook find the quest and open
  // the briefing.
  Element("btnMissionKill").SetMissionButton(hard.QuestID, hard.Title, engine::Color::White());
  ASSERT_TRUE(ui.Click("btnMissionKill"));
  Settle();
  ASSERT_TRUE(ui.IsShown("PreBattlePanel"));

  EXPECT_EQ(ui.LabelText("PreBattlePanel/lblMissionTitle"), "Solo mission: Extermination");
  EXPECT_EQ(ui.LabelText("PreBattlePanel/lblMissionDesc"), hard.Description);
  EXPECT_EQ(ui.LabelText("PreBattlePanel/lblDifficulty"), "HARD");
  EXPECT_EQ(Briefing().lblDifficulty->color(), hardColour);
  // The picture is named after the map in lower case.
  EXPECT_EQ(Briefing().texMissionIcon->mainTexture(), "hospital_1");
  EXPECT_TRUE(Briefing().texMissionIcon->isValid());
  EXPECT_EQ(ui.LabelText("PreBattlePanel/rewardCash/lblRewardCash"), "12,500");
  EXPECT_EQ(ui.LabelText("PreBattlePanel/rewardXP/lblRewardXP"), "850");
  EXPECT_TRUE(ui.IsShown("PreBattlePanel/rewardCash"));
  EXPECT_FALSE(ui.IsShown("PreBattlePanel/rewardGold")) << "no gold, no gold line";
  EXPECT_FALSE(ui.IsShown("PreBattlePanel/recommendedWeapon")) << "no player, no recommendation";
  EXPECT_TRUE(ui.IsShown("PreBattlePanel/btnFight"));

  // The window is refilled while it is open. Cash and gold swap places here, so a line that was
  // shown has to disappear and a hidden one has to come back.
  const QuestInfo easy = Quest(Difficulty::EASY, "Trailer_Park_1", Reward(100, 0, 3));
  Briefing().SetMissionWindow(easy);
  EXPECT_EQ(ui.LabelText("PreBattlePanel/lblDifficulty"), "EASY");
  EXPECT_EQ(Briefing().texMissionIcon->mainTexture(), "trailer_park_1");
  EXPECT_FALSE(ui.IsShown("PreBattlePanel/rewardCash"));
  EXPECT_TRUE(ui.IsShown("PreBattlePanel/rewardGold"));
  EXPECT_EQ(ui.LabelText("PreBattlePanel/rewardGold/lblRewardGold"), "3");
}

TEST_F(MissionMapTest, TheBriefingRecommendsAWeaponAndItsViewOpensTheStoreOnIt) {
  // The title data is in place before UserInfo is created further down.
  TitleData::Set("cash", "8000");
  TitleData::Set("gold", "100");
  TitleData::Set("health", "300");
  auto gun = std::make_shared<WeaponInfo>();
  gun->ID = "ak47";
  gun->Name = "AK-47";
  gun->Icon = "ak47_icon";
  // The icon is drawn at twice these sizes: 60 by 20 becomes 120 by 40.
  gun->SpriteSizeX = 60;
  gun->SpriteSizeY = 20;
  // The inventory holds this one weapon, so the recommendation cannot be any other.
  TitleData::Set("inventory_new", *EncryptedList::Serialize({gun}));
  player = std::make_shared<UserInfo>();

  OpenBriefing(Quest(Difficulty::MEDIUM, "Motel_1", Reward(1, 1, 1)));
  ASSERT_TRUE(ui.IsShown("PreBattlePanel/recommendedWeapon"));
  EXPECT_EQ(ui.LabelText("PreBattlePanel/recommendedWeapon/lblWeaponName"), "AK-47");
  const ui::UISprite& icon = *Briefing().lblWeaponIcon;
  EXPECT_EQ(icon.spriteName(), "ak47_icon");
  EXPECT_EQ(icon.width(), 120);
  EXPECT_EQ(icon.height(), 40);

  // View closes the briefing, toggles the store once and asks for it to be centred on the weapon's
  // id, not its display name.
  ASSERT_TRUE(ui.Click("PreBattlePanel/recommendedWeapon/btnView"));
  EXPECT_FALSE(ui.IsShown("PreBattlePanel"));
  EXPECT_EQ(storeToggles, 1);
  EXPECT_EQ(centred, std::vector<std::string>{"ak47"});

  // A recommendation that cannot be read keeps the weapon shown before.
  SaveManager::SetString(Keys::REC_WEAPON, "broken");
  // The last stored quest is shown again, so the saved recommendation is all that has changed.
  OpenBriefing(quests.back());
  EXPECT_EQ(ui.LabelText("PreBattlePanel/recommendedWeapon/lblWeaponName"), "AK-47");
}

TEST_F(MissionMapTest, PlayHandsTheMapToTheLoadingScreenOnce) {
  const QuestInfo quest = Quest(Difficulty::EASY, "Hangars_1", Reward(1, 1, 0));
  OpenBriefing(quest);
  // Switched off only after the briefing is open, so the fight action is the one entry expected in
  // the list.
  tutorialFinished = false;

  ASSERT_TRUE(ui.Click("PreBattlePanel/btnFight"));
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].scene, "Hangars_1");
  EXPECT_EQ(loads[0].picture, "hangars_1");
  EXPECT_EQ(loads[0].status, "Loading...");
  EXPECT_EQ(tutorialActions, std::vector<std::string>{"IN_MENU_FIGHT"});
  // A click on a hidden button returns false, so a second press cannot start a second load.
  EXPECT_FALSE(ui.Click("PreBattlePanel/btnFight")) << "the play button hides itself";
  EXPECT_EQ(loads.size(), 1u);

  ASSERT_TRUE(ui.Click("PreBattlePanel/btnClose"));
  EXPECT_FALSE(ui.IsShown("PreBattlePanel"));
  // Activating the window again, with no new quest set, has to bring the play button back.
  Briefing().gameObject().SetActive(true);
  Settle();
  EXPECT_TRUE(ui.IsShown("PreBattlePanel/btnFight")) << "shown again with the window";
  engine::InputInjector::TapKey(engine::KeyCode::Escape);
  driver.Frames(2);
  EXPECT_FALSE(ui.IsShown("PreBattlePanel")) << "the back key closes the briefing";
}

TEST_F(MissionMapTest, AQuestOnAMapThatIsNoMissionSceneIsRefused) {
  // A name without a mission map, the menu's scene, a path and an empty name: each must be refused
  // before it can reach the loading hook.
  for (const char* map : {"City_1_Day", "MainMenu", "../../etc/passwd", ""}) {
    SCOPED_TRACE(map);
    // Cleared on each pass, so that an error from the previous map cannot satisfy the check.
    driver.logs().Clear();
    OpenBriefing(Quest(Difficulty::EASY, map, Reward(1, 1, 0)));
    EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error, "is not a mission scene"));
    EXPECT_FALSE(ui.IsShown("PreBattlePanel/btnFight")) << "nothing to play";
    EXPECT_EQ(Briefing().iconName, "");
    // Called directly because the hidden button cannot be clicked. Play has to refuse such a map
    // by itself, and loads staying empty after the loop shows that it did.
    Briefing().Play();
    EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error,
                                       "UIPreBattlePanel: error: the map \"" + std::string(map) + "\" is not a mission scene"));
  }
  EXPECT_TRUE(loads.empty());

  // Without a loading hook, Play logs an error instead of calling an empty function.
  MissionMenuHooks::Current().loadMission = nullptr;
  // The window is still open from the loop with its play button hidden, so setting a playable
  // quest has to show the button again.
  OpenBriefing(Quest(Difficulty::EASY, "Motel_1", Reward(1, 1, 0)));
  ASSERT_TRUE(ui.Click("PreBattlePanel/btnFight")) << "a playable quest in the open window can be played";
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error, "UIPreBattlePanel: error: there is no loading screen"));
  EXPECT_FALSE(ui.IsShown("PreBattlePanel/btnFight")) << "hidden all the same";
}

}  // namespace
