/*
 * Exercises the list, text, fade, crosshair and progress widgets in a headless engine, with no
 * rendering checked. The tests build objects under the fixture's root, move time on through
 * driver, and read results from the components or, as a player would see them, through ui by
 * object name or path. Frame time and time scale both matter: some widgets run on game time,
 * others on real time, and the expected numbers depend on which. List tests share MakeList, whose
 * cards come from the template registered in the constructor.
 */
#include "tests/ui/UiFixture.h"

#include "engine/Resources.h"
#include "engine/Time.h"
#include "ui/BleedBehavior.h"
#include "ui/Crosshair.h"
#include "ui/HUDText.h"
#include "ui/ScreenFader.h"
#include "ui/TemplateOrigin.h"
#include "ui/TweenAlpha.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIDragScrollView.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIProgressBar.h"
#include "ui/UIScrollView.h"
#include "ui/UITextList.h"
#include "ui/UITools.h"

namespace ui::testing {
namespace {

class Widgets : public UiTest {
 protected:
  // The template must be registered before MakeList asks for "ItemCard" by name. UIDragScrollView
  // passes a drag on a card to the scroll view, which the drag test relies on, and "lblName" is
  // the child that MakeList looks up to set the text.
  Widgets() {
    engine::Resources::RegisterTemplate("ItemCard", [](engine::GameObject& card) {
      card.AddComponent<UISprite>().SetDimensions(100, 100);
      UITools::AddWidgetCollider(card);
      card.AddComponent<UIDragScrollView>();
      engine::GameObject::Create("lblName", &card.transform()).AddComponent<UILabel>();
    });
  }

  // A horizontal scroll view 300 wide with a grid of `count` 100-wide cards, built by copying
  // a hidden template row as the list screens do.
  UIGrid& MakeList(int count) {
    // Cards are not placed here: callers run Reposition before they rely on any position.
    engine::GameObject& view = engine::GameObject::Create("scrollView", &root.transform());
    UIPanel& panel = view.AddComponent<UIPanel>();
    panel.SetClipping(UIPanel::Clipping::SoftClip);
    panel.SetBaseClipRegion({0, 0, 300, 100});
    view.AddComponent<UIScrollView>().movement = UIScrollView::Movement::Horizontal;
    engine::GameObject& grid = engine::GameObject::Create("grid", &view.transform());
    // Cells are placed by their centres, so the first centre at -100 puts a 100-wide card's left
    // edge at -150, the left edge of the 300-wide region. Cards 0 to 2 then fill the region
    // exactly.
    grid.transform().SetLocalPosition({-100, 0, 0});
    UIGrid& g = grid.AddComponent<UIGrid>();
    g.cellWidth = 100;
    g.cellHeight = 100;
    engine::GameObject* baseItem = UITools::AddChild(grid, "ItemCard");
    baseItem->SetName("baseItem");
    // The row is hidden so that the grid gives it no cell; the copies are switched on one by one
    // below.
    baseItem->SetActive(false);
    for (int i = 0; i < count; ++i) {
      engine::GameObject* card = UITools::AddChild(grid, *baseItem);
      card->SetActive(true);
      card->transform().Find("lblName")->gameObject().GetComponent<UILabel>()->SetText("card " + std::to_string(i));
    }
    return g;
  }
};

TEST_F(Widgets, CopiesOfATemplateRowAreLaidOutInChildOrderSkippingHiddenOnes) {
  UIGrid& grid = MakeList(4);
  grid.Reposition();
  // Positions run 0, 100, 200, 300 in the grid's own space, so the grid's offset of -100 does not
  // appear in them.
  const auto cells = grid.GetChildList();
  ASSERT_EQ(cells.size(), 4u) << "the hidden template takes no cell";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i]->gameObject().name(), "baseItem(Clone)");
    EXPECT_EQ(cells[i]->localPosition(), engine::Vector3(100.0f * static_cast<float>(i), 0, 0));
    EXPECT_EQ(cells[i]->gameObject().layer(), grid.gameObject().layer());
  }
  // All the copies share one name, so this path fits four objects; the expected text shows that
  // the first child wins.
  EXPECT_EQ(ui.LabelText("UI Root/scrollView/grid/baseItem(Clone)/lblName"), "card 0");

  // Both refusals return null: an object that was built by hand, and a template name that was
  // never registered.
  engine::GameObject& stray = engine::GameObject::Create("stray", &root.transform());
  EXPECT_EQ(UITools::AddChild(root, stray), nullptr) << "only template-made objects can be copied";
  EXPECT_EQ(UITools::AddChild(root, "NoSuchTemplate"), nullptr);
}

TEST_F(Widgets, ScrollViewDragsNotifyResetAndRecentreOnTheNearestCard) {
  UIGrid& grid = MakeList(6);
  grid.Reposition();
  auto& view = *grid.GetComponentInParent<UIScrollView>();
  int started = 0, finished = 0;
  view.onDragStarted.Add([&] { ++started; });
  view.onDragFinished.Add([&] { ++finished; });
  UICenterOnChild& centre = grid.gameObject().AddComponent<UICenterOnChild>();
  // The start position is read after a frame has run with the centring component in place, so the
  // -200 below measures only the drag and what follows it.
  driver.Frames(1);

  const engine::Vector3 start = view.transform().localPosition();
  // Cards 3..6 lie right of the region; drag the content 160 to the left.
  ASSERT_TRUE(ui.Drag("UI Root/scrollView/grid/baseItem(Clone)", {-160, 0}));
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 1);
  ASSERT_NE(centre.centeredObject(), nullptr);
  // The card's world position is brought into the panel's space, because the clip region is
  // expressed there.
  const engine::Vector3 centred = view.GetComponent<UIPanel>()->transform().InverseTransformPoint(
      centre.centeredObject()->transform().position());
  EXPECT_NEAR(centred.x - view.GetComponent<UIPanel>()->finalClipRegion().center().x, 0.0f, 0.01f);
  // With the content moved by -160, card 2 is centred at -60 and card 3 at 40. Card 3 is nearer to
  // the middle, so the view goes on by another 40, which makes -200 in all.
  EXPECT_NEAR(view.transform().localPosition().x - start.x, -200.0f, 0.01f) << "160 settles on the nearest card, two cells along";

  view.ResetPosition();
  const Rect shown = view.GetComponent<UIPanel>()->finalClipRegion();
  EXPECT_NEAR(shown.xMin(), view.bounds().xMin(), 0.01f) << "back to the first card";
}

TEST_F(Widgets, FloatingTextsRiseFadeAndAreAllRecorded) {
  engine::GameObject& g = engine::GameObject::Create("HUDText", &root.transform());
  HUDText& hud = g.AddComponent<HUDText>();
  hud.fontSize = 30;
  hud.iconName = "cash";
  hud.iconSize = {50, 40};
  hud.iconOffset = 7;
  // A stay of -1 gives no hold and a fade of 1 + 1 = 2 seconds; the second text, with a stay of 0,
  // fades in 1 second. The fields changed between the two calls must affect only the second text.
  hud.Add("-50", engine::Color::Green(), -1.0f);
  hud.fontSize = 35;
  hud.iconName.clear();
  hud.Add("Not enough cash", engine::Color::Red(), 0.0f);
  engine::Time::SetTimeScale(0.0f);

  ASSERT_EQ(hud.entries().size(), 2u);
  // The newer text has not risen yet, so the older one is lifted by the newer one's font size, 35,
  // and not by its own 30.
  EXPECT_GE(hud.entries()[0].offset, hud.entries()[1].offset + 35) << "the newer text pushes the older up";
  driver.Seconds(0.5f);
  // After half a second the newer text is halfway through its 1 second, alpha 0.5, and the older a
  // quarter through its 2 seconds, alpha 0.75.
  EXPECT_NEAR(hud.entries()[1].alpha, 0.5f, 0.03f) << "real time runs while the game is paused";
  EXPECT_NEAR(hud.entries()[0].alpha, 0.75f, 0.03f) << "a negative stay rises at once and takes longer";
  driver.Seconds(0.55f);
  // At 1.05 seconds the newer text has expired before the older one, so entries do not leave in
  // the order they came.
  ASSERT_EQ(hud.entries().size(), 1u);
  EXPECT_EQ(hud.entries()[0].text, "-50");
  driver.Seconds(1.0f);
  EXPECT_FALSE(hud.isVisible());

  // The log still holds both texts after the widget has dropped them, each with the look it had
  // when added.
  const auto all = ui.FloatingTexts();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].widget, "HUDText");
  EXPECT_EQ(all[0].text, "-50");
  EXPECT_EQ(all[0].iconName, "cash");
  EXPECT_EQ(all[0].iconSize, engine::Vector2(50, 40));
  EXPECT_EQ(all[0].stay, -1.0f);
  EXPECT_EQ(all[1].fontSize, 35);
  EXPECT_EQ(all[1].iconName, "");
}

TEST_F(Widgets, ShownMeansActiveAndNotFadedOutAnywhereAbove) {
  engine::GameObject& window = engine::GameObject::Create("PopupWindow", &root.transform());
  UIPanel& panel = window.AddComponent<UIPanel>();
  engine::GameObject& title = engine::GameObject::Create("lblTitle", &window.transform());
  title.AddComponent<UILabel>().SetText("[FFD700]Reward[-]");
  // The label itself is never hidden in this test: its visibility changes only through the window
  // above it, by alpha or by being inactive.
  EXPECT_TRUE(ui.IsShown("lblTitle"));
  EXPECT_EQ(ui.LabelText("lblTitle"), "Reward");

  panel.SetAlpha(0);
  EXPECT_FALSE(ui.IsShown("lblTitle"));
  TweenAlpha& fade = TweenAlpha::Begin(window, 0.3f, 1.0f);
  driver.Frames(2);
  // Two frames are far less than the 0.3 second fade, so the alpha is above 0 but still short of
  // 1.
  EXPECT_TRUE(ui.IsShown("lblTitle")) << "fading in counts as shown";
  ui.SettleTweens();
  EXPECT_EQ(panel.alpha(), 1.0f);
  EXPECT_FALSE(fade.enabled());
  window.SetActive(false);
  EXPECT_FALSE(ui.IsShown("lblTitle"));
  EXPECT_FALSE(ui.IsShown("missing"));
}

TEST_F(Widgets, ScreenFaderFadesInRealTimeAndReportsTheEnd) {
  engine::GameObject& g = engine::GameObject::Create("screenFader", &root.transform());
  ScreenFader& fader = g.AddComponent<ScreenFader>();
  int done = 0;
  fader.onFinished.Add([&] { ++done; });
  // At this scale one real second is only 0.01 of game time, so a fade on game time would still be
  // near 0 when the test expects 0.5.
  engine::Time::SetTimeScale(0.01f);
  fader.FadeIn(2.0f);
  driver.Seconds(1.0f);
  EXPECT_NEAR(fader.alpha(), 0.5f, 0.02f);
  driver.Seconds(1.05f);
  EXPECT_EQ(fader.alpha(), 1.0f);
  EXPECT_EQ(done, 1);
  fader.FadeOut(5.0f);
  // The count is the one running fade. Settling it must also fire onFinished, which takes done to
  // 2 without waiting 5 seconds.
  EXPECT_EQ(ui.SettleTweens(), 1);
  EXPECT_EQ(fader.alpha(), 0.0f);
  EXPECT_EQ(done, 2);
}

TEST_F(Widgets, BloodFadesByItselfButNeverShowsBelowTheSharedFloor) {
  engine::GameObject::Create("bleed").AddComponent<BleedBehavior>().fadeSpeed = 0.5f;
  // Both amounts are static and outlive a test's fixture, so they are set here before any time
  // passes.
  BleedBehavior::BloodAmount = 0.55f;
  BleedBehavior::minBloodAmount = 0.42f;
  driver.Seconds(0.5f);
  // Half a second at 0.5 a second takes 0.25 off 0.55. The floor of 0.42 lifts only the shown
  // amount, not the stored one.
  EXPECT_NEAR(BleedBehavior::BloodAmount, 0.30f, 0.02f);
  EXPECT_FLOAT_EQ(BleedBehavior::shownAmount(), 0.42f);
  BleedBehavior::minBloodAmount = 0.0f;
  driver.Seconds(1.0f);
  EXPECT_EQ(BleedBehavior::BloodAmount, 0.0f);
  EXPECT_EQ(BleedBehavior::shownAmount(), 0.0f);
}

TEST_F(Widgets, CrosshairSpreadsWithinItsLimitsAndClosesAgain) {
  Crosshair& c = engine::GameObject::Create("crosshair", &root.transform()).AddComponent<Crosshair>();
  c.MinSpread = 10;
  c.MaxSpread = 30;
  c.SpreadSpeed = 20;
  c.CurrentSpread = 10;
  c.Spread(15);
  EXPECT_EQ(c.CurrentSpread, 25);
  // 25 + 100 would be 125, so the upper limit of 30 applies.
  c.Spread(100);
  EXPECT_EQ(c.CurrentSpread, 30);
  driver.Seconds(0.5f);
  // Closing at 20 a second, 30 falls to 20 in half a second; the next full second would reach 0
  // but stops at MinSpread.
  EXPECT_NEAR(c.CurrentSpread, 20, 0.5f);
  driver.Seconds(1.0f);
  EXPECT_EQ(c.CurrentSpread, 10);
}

TEST_F(Widgets, ProgressBarsFillSpritesOrSizeWidgetsAndReportChanges) {
  engine::GameObject& bar = engine::GameObject::Create("hpBar", &root.transform());
  UISprite& fill = engine::GameObject::Create("fg", &bar.transform()).AddComponent<UISprite>();
  fill.SetType(UISprite::Type::Filled);
  UIProgressBar& p = bar.AddComponent<UIProgressBar>();
  p.foregroundWidget = &fill;
  int changes = 0;
  p.onChange.Add([&] { ++changes; });
  p.SetValue(0.25f);
  EXPECT_EQ(fill.fillAmount(), 0.25f);
  p.SetValue(7.0f);
  EXPECT_EQ(p.value(), 1.0f);
  // Setting the same value again is no change, and 7 was already clamped to 1, so the count stays
  // at 2.
  p.SetValue(1.0f);
  EXPECT_EQ(changes, 2);

  UISprite& plain = engine::GameObject::Create("fg2", &bar.transform()).AddComponent<UISprite>();
  plain.SetDimensions(200, 20);
  p.foregroundWidget = &plain;
  p.SetValue(0.5f);
  // A sprite that is not of the Filled type is resized instead: half of its full width of 200.
  EXPECT_EQ(plain.width(), 100);
}

TEST_F(Widgets, TextListKeepsItsHistoryAndScrollsToTheLatestLines) {
  UILabel& label = engine::GameObject::Create("chatList", &root.transform()).AddComponent<UILabel>();
  label.SetDimensions(400, 60);  // three 20-unit lines
  label.SetFontSize(20);
  UITextList& list = label.gameObject().AddComponent<UITextList>();
  list.paragraphHistory = 3;
  driver.Frames(1);
  for (const char* line : {"one", "two", "three", "four", "five"}) list.Add(line);
  EXPECT_EQ(list.paragraphs().size(), 3u);
  // The history holds three paragraphs, so "one" and "two" are gone.
  EXPECT_EQ(label.plainText(), "three\nfour\nfive");
  list.Add("[url=u6]six[/url]");
  list.SetScrollValue(1.0f);
  ASSERT_EQ(label.layout().lineCount, 3);
  // The offset from the centre of the 400 x 60 label lands 5 units in from the left edge and 5
  // above the bottom, inside the last of the three lines.
  EXPECT_EQ(label.GetUrlAtLocalPosition(label.localRect().center() + engine::Vector2(-195, -25)), "u6")
      << "the last shown line holds the latest block";
  list.Clear();
  EXPECT_EQ(label.plainText(), "");
}

}  // namespace
}  // namespace ui::testing
