/*
 * Exercises the composite controls: grids and tables, a button that plays tweens, and text input
 * fields. Each test builds its objects under the fixture's `root`, sets the component's public
 * fields, then advances time with `driver` or acts through `ui`. Callbacks count or store what
 * happened, so the tests can check how often an event fired as well as the final state. Grid and
 * table share one templated check, which requires both to offer the same sorting and repositioning
 * members.
 */
#include "tests/ui/UiFixture.h"

#include "ui/TweenScale.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"
#include "ui/UIPlayTween.h"
#include "ui/UIGrid.h"
#include "ui/UITable.h"

#include <string>
#include <vector>

namespace ui::testing {
namespace {

using Controls = UiTest;
using Names = std::vector<std::string>;

// Comparing names instead of pointers makes a failed expectation print readable lists.
Names NamesOf(const std::vector<engine::Transform*>& list) {
  Names names;
  for (const engine::Transform* t : list) names.push_back(t->gameObject().name());
  return names;
}

// Children "b", "c" (inactive) and "a" under a new Layout; checks which take part, in what order,
// and when the layout repositions.
template <class Layout>
void CheckChildChoiceAndRepositioning(engine::TestDriver& driver, engine::GameObject& root, const char* name) {
  // The check runs once for each layout type; the trace tells which one a failure belongs to.
  SCOPED_TRACE(name);
  engine::GameObject& holder = engine::GameObject::Create(name, &root.transform());
  // The creation order b, c, a differs from both the alphabetic and the reversed order, so each
  // sorting rule gives a list that cannot be mistaken for another.
  for (const char* child : {"b", "c", "a"})
    engine::GameObject::Create(child, &holder.transform()).AddComponent<UISprite>().SetDimensions(10, 10);
  holder.transform().Find("c")->gameObject().SetActive(false);
  Layout& layout = holder.AddComponent<Layout>();
  int repositioned = 0;
  layout.onReposition.Add([&] { ++repositioned; });

  EXPECT_EQ(NamesOf(layout.GetChildList()), (Names{"b", "a"})) << "child order, inactive ones left out";
  layout.sorting = Layout::Sorting::Alphabetic;
  EXPECT_EQ(NamesOf(layout.GetChildList()), (Names{"a", "b"}));
  layout.hideInactive = false;
  EXPECT_EQ(NamesOf(layout.GetChildList()), (Names{"a", "b", "c"}));
  layout.sorting = Layout::Sorting::Custom;
  EXPECT_EQ(NamesOf(layout.GetChildList()), (Names{"b", "c", "a"})) << "no rule keeps child order";
  // The rule returns true when `x` goes before `y`; "greater than" on names therefore sorts in
  // descending order: c, b, a.
  layout.onCustomSort = [](const engine::Transform& x, const engine::Transform& y) {
    return x.gameObject().name() > y.gameObject().name();
  };
  EXPECT_EQ(NamesOf(layout.GetChildList()), (Names{"c", "b", "a"}));

  // Two frames with a count of one show that the layout does not reposition every frame, and that
  // the `GetChildList` calls and field changes above triggered nothing.
  driver.Frames(2);
  EXPECT_EQ(repositioned, 1) << "once on start, then only when asked";
  // The flag is a one-time request: the next frame serves it and clears it, so it has to be set
  // again for another pass.
  layout.repositionNow = true;
  driver.Frames(1);
  EXPECT_EQ(repositioned, 2);
  EXPECT_FALSE(layout.repositionNow);
}

TEST_F(Controls, GridsAndTablesChooseAndSortTheirChildrenAlikeAndRepositionWhenAsked) {
  CheckChildChoiceAndRepositioning<UIGrid>(driver, root, "grid");
  CheckChildChoiceAndRepositioning<UITable>(driver, root, "table");
}

TEST_F(Controls, PlayTweenRunsTheTargetsTweensOfItsGroupOnClickAndReportsTheirEnd) {
  engine::GameObject& panel = engine::GameObject::Create("panel", &root.transform());
  TweenScale& grow = panel.AddComponent<TweenScale>();
  grow.to = {2, 2, 2};
  // Both tweens are switched off first, so a tween found playing later can only have been started
  // by the click.
  grow.SetEnabled(false);
  TweenScale& other = panel.AddComponent<TweenScale>();
  other.tweenGroup = 1;
  other.SetEnabled(false);
  engine::GameObject& b = MakeButton("btnOpen");
  UIPlayTween& play = b.AddComponent<UIPlayTween>();
  play.tweenTarget = &panel;
  play.resetOnPlay = true;
  play.disableWhenFinished = UIPlayTween::DisableCondition::DisableAfterForward;
  int finished = 0;
  play.onFinished.Add([&] { ++finished; });

  ASSERT_TRUE(ui.Click("btnOpen"));
  EXPECT_TRUE(grow.isPlaying());
  EXPECT_FALSE(other.isPlaying()) << "another group is left alone";
  // `grow` keeps its default duration, so the checks below rely on that duration ending within
  // 1.05 s.
  driver.Seconds(1.05f);
  EXPECT_EQ(panel.transform().localScale(), engine::Vector3(2, 2, 2));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(panel.activeSelf());

  // The first play ended by deactivating the panel, so it is shown again by hand. The click then
  // puts the scale back from 2 to 1 because `resetOnPlay` is set.
  panel.SetActive(true);
  ASSERT_TRUE(ui.Click("btnOpen"));
  EXPECT_EQ(panel.transform().localScale(), engine::Vector3(1, 1, 1)) << "replayed from the beginning";
  ui.SettleTweens();
  EXPECT_EQ(finished, 2) << "an earlier play's hooks do not fire twice";
}

// With heights 40, 60 and 20 and a vertical padding of 5, the row tops are expected at -5, then -5
// - 40 - 10 = -55, then -55 - 60 - 10 = -125.
TEST_F(Controls, TableStacksChildrenByTheirOwnSizes) {
  engine::GameObject& table = engine::GameObject::Create("table", &root.transform());
  const int heights[] = {40, 60, 20};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& row = engine::GameObject::Create("row" + std::to_string(i), &table.transform());
    row.AddComponent<UISprite>().SetDimensions(100, heights[i]);
  }
  UITable& t = table.AddComponent<UITable>();
  t.columns = 1;
  t.padding = {0, 5};
  t.Reposition();
  // Each row's top sits below the previous row's bottom plus twice the padding.
  float top = -5;
  for (int i = 0; i < 3; ++i) {
    const UISprite* s = table.transform().GetChild(i)->gameObject().GetComponent<UISprite>();
    const engine::Vector3 p = s->transform().localPosition();
    // The position plus the rectangle's own edge gives the real top or left side wherever the
    // widget's pivot lies.
    EXPECT_FLOAT_EQ(p.y + s->localRect().yMax(), top) << i;
    EXPECT_FLOAT_EQ(p.x + s->localRect().xMin(), 0.0f) << i;
    top -= static_cast<float>(heights[i]) + 10;
  }
}

TEST_F(Controls, InputFieldsShowTypedTextLiterallyCutAtTheLimitAndSubmit) {
  engine::GameObject& field = engine::GameObject::Create("inputSend", &root.transform());
  field.AddComponent<UIBoxCollider>();
  UILabel& label = engine::GameObject::Create("Label", &field.transform()).AddComponent<UILabel>();
  UIInput& input = field.AddComponent<UIInput>();
  input.defaultText = "[AAAAAA]Type here[-]";
  input.characterLimit = 12;
  std::string sent;
  input.onSubmit.Add([&] { sent = UIInput::current()->value(); });
  // One frame passes before the label is read. The default text is parsed as markup, so its colour
  // codes vanish from the plain text, unlike typed text below.
  driver.Frames(1);
  EXPECT_EQ(label.plainText(), "Type here");

  // "[FF0000]" takes 8 characters, "hi" brings it to 10, and the limit of 12 leaves room for "[-"
  // only. The cut falls inside a code, and the value and the label must both keep the fragment as
  // it is.
  ASSERT_TRUE(ui.Type("inputSend", "[FF0000]hi[-] there"));
  EXPECT_EQ(input.value(), "[FF0000]hi[-");
  EXPECT_EQ(label.plainText(), "[FF0000]hi[-") << "typed brackets are not markup";
  ASSERT_TRUE(ui.Submit("inputSend"));
  EXPECT_EQ(sent, "[FF0000]hi[-");
  ASSERT_TRUE(ui.Click("inputSend"));
  EXPECT_TRUE(input.isSelected());
  EXPECT_FALSE(ui.Type("nowhere", "x"));
}

}  // namespace
}  // namespace ui::testing
