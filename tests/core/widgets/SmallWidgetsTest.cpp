/*
 * Checks a set of small display components by building their objects in code, calling their
 * setters and reading back text, colour, fill, position and visibility. Star and statistic rows
 * are copied from templates registered in the fixture's constructor, while the other cases wire
 * labels and sprites by hand. Where a component animates, the driver moves simulated time forward
 * before the values are read. The culture is set to US English for each case, since number
 * grouping depends on it.
 */
#include "core/items/CustomizationPart.h"
#include "core/widgets/RotateWeapon.h"
#include "core/save/SaveManager.h"
#include "core/widgets/UIRank.h"
#include "core/widgets/UIRankStarItem.h"
#include "core/widgets/UIRankStars.h"
#include "core/widgets/UIStatItem.h"
#include "core/widgets/UIStats.h"
#include "core/widgets/UITweenNumber.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TestDriver.h"
#include "engine/Transform.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITools.h"
#include "ui/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

using engine::GameObject;
using Colors = SaveManager::Colors;

class SmallWidgetsTest : public ::testing::Test {
 protected:
  engine::TestDriver driver;
  ui::UiDriver ui{driver};

  SmallWidgetsTest() {
    engine::Culture::SetCurrent(engine::Culture::EnUS());
    // The templates must be registered before MakeRow asks for them by name. The star's sprite is
    // stored in starEnabled because StarColor reads the colour through that field.
    engine::Resources::RegisterTemplate("TestStar", [](GameObject& star) {
      UIRankStarItem& item = star.AddComponent<UIRankStarItem>();
      item.starEnabled = &star.AddComponent<ui::UISprite>();
    });
    engine::Resources::RegisterTemplate("TestStatRow", [](GameObject& row) {
      row.AddComponent<ui::UIWidget>();
      row.AddComponent<UIStatItem>();
    });
  }

  // A row whose template, made from a registered template, sits at the origin of its parent.
  template <class Row>
  Row& MakeRow(const char* templateName) {
    GameObject& holder = GameObject::Create("Holder");
    GameObject* first = ui::UITools::AddChild(holder, templateName);
    // The template is scaled to half size so that the star test can tell whether the copies take
    // over its scale rather than falling back to 1.
    first->transform().SetLocalScale({0.5f, 0.5f, 1});
    Row& row = holder.AddComponent<Row>();
    // The star template has just a UISprite, so this look-up relies on a sprite being found as a
    // UIWidget.
    row.baseItem = first->GetComponent<ui::UIWidget>();
    return row;
  }
  static engine::Color StarColor(const UIRankStars& row, std::size_t i) {
    return row.items[i]->GetComponent<UIRankStarItem>()->starEnabled->color();
  }
};

TEST_F(SmallWidgetsTest, AStarRowGrowsToTheRightOnceAndShowsTheRankLitUpToTheCurrentOne) {
  UIRankStars& stars = MakeRow<UIRankStars>("TestStar");
  stars.Init(10);
  ASSERT_EQ(stars.items.size(), 10u);
  EXPECT_EQ(stars.items[0].Get(), &stars.baseItem->gameObject()) << "the template is the first star";
  for (std::size_t i = 0; i < 10; ++i) {
    // Stars stand 38 units apart, starting at the template: the second is at 38 and the tenth at 9
    // * 38 = 342.
    EXPECT_FLOAT_EQ(stars.items[i]->transform().localPosition().x, 38.0f * static_cast<float>(i));
    EXPECT_EQ(stars.items[i]->transform().localScale(), engine::Vector3(0.5f, 0.5f, 1));
    EXPECT_FALSE(stars.items[i]->activeSelf());
  }
  stars.Init(3);
  EXPECT_EQ(stars.items.size(), 10u) << "built once";

  // Rank 2 of 5 splits the ten stars in three: 0 and 1 are white, 2 to 4 are black, and 5 to 9 are
  // hidden.
  stars.SetRank(2, 5);
  for (std::size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stars.items[i]->activeSelf(), i < 5);
    if (i < 5) {
      EXPECT_EQ(StarColor(stars, i), i < 2 ? Colors::COLOR_WHITE : Colors::COLOR_BLACK);
    }
  }
  // A smaller maximum has to hide stars 3 and 4, which the call before had shown.
  stars.SetRank(1, 3);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(stars.items[i]->activeSelf(), i < 3);
  stars.SetRank(0, 0);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_FALSE(stars.items[i]->activeSelf());

  driver.logs().Clear();
  // Twelve is more than the ten stars built, so the call logs an error but still shows the whole
  // row.
  stars.SetRank(12, 12);
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error, "rank 12 asked of a row of 10 items"));
  for (std::size_t i = 0; i < 10; ++i) EXPECT_TRUE(stars.items[i]->activeSelf()) << "shown as far as the row goes";
}

TEST_F(SmallWidgetsTest, AStatisticListGrowsDownwardAndItsRowsAreShownOneByOne) {
  UIStats& stats = MakeRow<UIStats>("TestStatRow");
  stats.Init(6);
  ASSERT_EQ(stats.items.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_FLOAT_EQ(stats.items[i]->transform().localPosition().y, -40.0f * static_cast<float>(i));

  // Row 1 is hidden and row 2 left visible, so a HideAll that changed either state would be
  // noticed. Filling row 1 afterwards also makes it visible again.
  stats.SetStatActive(1, false);
  stats.HideAll();
  EXPECT_FALSE(stats.items[1]->activeSelf());
  EXPECT_TRUE(stats.items[2]->activeSelf()) << "hiding all leaves the rows as they were";
  stats.SetStat(1, "DAMAGE", 0.6f, "60");
  EXPECT_TRUE(stats.items[1]->activeSelf());

  driver.logs().Clear();
  // Six rows have the indices 0 to 5, which makes 6 the first one out of range.
  stats.SetStat(6, "+5");
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error, "no statistic row 6 among 6"));
}

TEST_F(SmallWidgetsTest, AStatisticRowShowsValueAndGainAndPulsesOnlyThreeSecondsAfterEachEnabling) {
  GameObject& row = GameObject::Create("Stat");
  // The row stays inactive while its labels and sprites are assigned, so that they are in place
  // when it is enabled below.
  row.SetActive(false);
  UIStatItem& stat = row.AddComponent<UIStatItem>();
  auto label = [&](const char* name) { return &GameObject::Create(name, &row.transform()).AddComponent<ui::UILabel>(); };
  auto sprite = [&](const char* name) { return &GameObject::Create(name, &row.transform()).AddComponent<ui::UISprite>(); };
  stat.lblWeapStat = label("lblWeapStat");
  stat.lblStatDesc = label("lblStatDesc");
  stat.lblStatUpg = label("lblStatUpg");
  stat.sprPrg = sprite("sprPrg");
  stat.sprPrgUpg = sprite("sprPrgUpg");
  ui::UISprite* glow = sprite("glow");
  stat.alphas = {glow};

  row.SetActive(true);
  stat.SetStat("+15");
  EXPECT_EQ(stat.lblStatUpg->text(), "+15");
  EXPECT_TRUE(stat.lblStatUpg->gameObject().activeSelf());
  // The form with a description, share and value hides the gain label that the one-argument form
  // has just shown, along with the gain bar.
  stat.SetStat("FIRE RATE", 0.25f, "25");
  EXPECT_FALSE(stat.lblStatUpg->gameObject().activeSelf());
  EXPECT_FALSE(stat.sprPrgUpg->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(stat.sprPrg->fillAmount(), 0.25f);
  EXPECT_EQ(stat.lblStatDesc->text(), "25");

  // The row is enabled for 2 s, switched off, then enabled for 2 s more. That makes 4 s in total,
  // but neither stretch reaches 3 s, so no pulse may start yet. The further 1.1 s brings the
  // second stretch to 3.1 s.
  driver.Seconds(2.0f);
  row.SetActive(false);
  EXPECT_EQ(glow->alpha(), 0.0f);
  row.SetActive(true);
  driver.Seconds(2.0f);
  EXPECT_FALSE(stat.tween) << "a row disabled before its pulse began starts counting afresh";
  driver.Seconds(1.1f);
  EXPECT_TRUE(stat.tween);
  // The extremes start at the wrong ends, low at 1 and high at 0, so the checks after the loop
  // pass only if the glow was really seen both near dark and near full during the 90 frames.
  float low = 1, high = 0;
  for (int i = 0; i < 90; ++i) {
    driver.Frames(1);
    low = std::min(low, glow->alpha());
    high = std::max(high, glow->alpha());
  }
  EXPECT_LT(low, 0.1f);
  EXPECT_GT(high, 0.9f);

  // Disabling in the middle of a pulse has to put the glow back to 0, whatever alpha it had
  // reached.
  stat.SetEnabled(false);
  EXPECT_FALSE(stat.tween);
  EXPECT_EQ(glow->alpha(), 0.0f);
}

TEST_F(SmallWidgetsTest, ACountingLabelRisesFastThenSlowlyToItsNumberInTwoSeconds) {
  GameObject& holder = GameObject::Create("lblScore");
  ui::UILabel& label = holder.AddComponent<ui::UILabel>();
  UITweenNumber& number = holder.AddComponent<UITweenNumber>();
  number.SetNumber(250);
  EXPECT_EQ(label.text(), "0") << "at once";

  int previous = 0, firstSecond = 0;
  for (float t = 0; t < 2.0f; t += 0.25f) {
    driver.Seconds(0.25f);
    const int shown = std::stoi(label.plainText());
    EXPECT_GE(shown, previous);
    // The share of the two seconds that has passed once this step is done. At 1 s it is 0.5, and
    // the expected number is 250 * 0.5 * 1.5 = 187.5, give or take 6.
    const float u = (t + 0.25f) / 2.0f;
    EXPECT_NEAR(shown, 250 * u * (2 - u), 6.0f) << "quadratic ease-out at " << t + 0.25f << " s";
    if (t + 0.25f <= 1.0f) firstSecond = shown;
    previous = shown;
  }
  EXPECT_EQ(label.text(), "250");
  EXPECT_GT(firstSecond, 250 - firstSecond) << "most of the way in the first second";

  // 16777217 is 2^24 + 1, the first whole number a float cannot hold; the odd 20000001 below
  // cannot be held either. A count that ended on a float value would show a neighbouring number.
  number.TweenNumber(0, 16777217);
  driver.Seconds(0.5f);
  number.TweenNumber(100, 20000001);  // replaces the count still running
  driver.Seconds(2.1f);
  EXPECT_EQ(label.text(), "20000001") << "the end is shown exactly, beyond what a float holds";
  number.SetString("DONE");
  EXPECT_EQ(label.text(), "DONE");
}

TEST_F(SmallWidgetsTest, TheLevelDisplayGroupsTheExperienceAndFillsTheBarByItsShare) {
  GameObject& header = GameObject::Create("Rank");
  UIRank& rank = header.AddComponent<UIRank>();
  rank.lblLVL = &GameObject::Create("lblLVL", &header.transform()).AddComponent<ui::UILabel>();
  rank.lblXP = &GameObject::Create("lblXP", &header.transform()).AddComponent<ui::UILabel>();
  rank.lblPlayerName = &GameObject::Create("lblPlayerName", &header.transform()).AddComponent<ui::UILabel>();
  rank.sprPrg = &GameObject::Create("sprPrg", &header.transform()).AddComponent<ui::UISprite>();

  // 1500 of 2000 fills 0.75 of the bar.
  rank.SetRank(12, 1500, 2000, "Ghost");
  EXPECT_EQ(rank.lblLVL->text(), "12");
  EXPECT_EQ(rank.lblXP->text(), "1,500/2,000");
  EXPECT_EQ(rank.lblPlayerName->text(), "Ghost");
  EXPECT_FLOAT_EQ(rank.sprPrg->fillAmount(), 0.75f);

  // The culture changes while the component is alive, and the next SetRank already groups with
  // dots, so the format is looked up at the call and not kept from before.
  engine::Culture::SetCurrent(*engine::Culture::Find("de-DE"));
  rank.SetRank(3, 0, 0, "Ghost");
  EXPECT_EQ(rank.lblXP->text(), "0/0");
  EXPECT_EQ(rank.sprPrg->fillAmount(), 0.0f) << "no threshold gives an empty bar, not an undefined one";
  rank.SetRank(40, 12000, 15000, "Ghost");
  EXPECT_EQ(rank.lblXP->text(), "12.000/15.000");
  rank.SetPlayerName("Shade");
  EXPECT_EQ(rank.lblPlayerName->text(), "Shade");
}

TEST_F(SmallWidgetsTest, APreviewModelFindsItsPartOnceAndClampsAngles) {
  GameObject& model = GameObject::Create("Boonie");
  CustomizationPart& part = model.AddComponent<CustomizationPart>();
  RotateWeapon& rotate = model.AddComponent<RotateWeapon>();
  rotate.InitCustomPart();
  EXPECT_EQ(rotate.part.Get(), &part);
  // Resetting switches the rotate flag on, which gives the disabling below something to switch
  // off.
  rotate.ResetRotation();
  EXPECT_TRUE(rotate.rotate);
  rotate.SetEnabled(false);
  EXPECT_FALSE(rotate.rotate);

  struct Case {
    float angle, from, to, expected;
  };
  // 90 lies above the upper bound and comes back as 60, while 350 and 200 come back as what they
  // lack to a full turn, 10 and 160.
  for (const Case c : {Case{90, -60, 60, 60}, Case{350, -60, 60, 10}, Case{-30, -60, 60, 330}, Case{200, 0, 360, 160}})
    EXPECT_FLOAT_EQ(RotateWeapon::ClampAngle(c.angle, c.from, c.to), c.expected) << c.angle;
}

}  // namespace
