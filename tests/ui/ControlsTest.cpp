#include "tests/ui/UiFixture.h"

#include "ui/TweenScale.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"
#include "ui/UIPlayTween.h"
#include "ui/UITable.h"

namespace ui::testing {
namespace {

using Controls = UiTest;

TEST_F(Controls, PlayTweenRunsTheTargetsTweensOfItsGroupOnClickAndReportsTheirEnd) {
  engine::GameObject& panel = engine::GameObject::Create("panel", &root.transform());
  TweenScale& grow = panel.AddComponent<TweenScale>();
  grow.to = {2, 2, 2};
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
  driver.Seconds(1.05f);
  EXPECT_EQ(panel.transform().localScale(), engine::Vector3(2, 2, 2));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(panel.activeSelf());

  panel.SetActive(true);
  ASSERT_TRUE(ui.Click("btnOpen"));
  EXPECT_EQ(panel.transform().localScale(), engine::Vector3(1, 1, 1)) << "replayed from the beginning";
  ui.SettleTweens();
  EXPECT_EQ(finished, 2) << "an earlier play's hooks do not fire twice";
}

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
  driver.Frames(1);
  EXPECT_EQ(label.plainText(), "Type here");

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
