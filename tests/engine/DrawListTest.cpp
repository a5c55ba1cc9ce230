// What a frame draws: live shown widgets in world units, back to front by depth, alpha through parents.
#include "EngineFixture.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Widget.h"

namespace zumlo::testing {
namespace {

class Drawing : public EngineTest {
protected:
    DrawList Frame() {
        DrawList d;
        BuildDrawList(scene, d);
        return d;
    }
};

TEST_F(Drawing, WidgetsInWorldUnitsBackToFrontWithTheirParentsAlpha) {
    GameObject* root = scene.CreateObject("root");
    root->AddComponent<UIRoot>();
    GameObject* panel = scene.CreateObject("panel", root);
    auto* ps = panel->AddComponent<Sprite>();
    ps->spriteName = "panel";
    ps->color.a = 0.5f;
    ps->depth = 100;
    GameObject* label = scene.CreateObject("label", panel);
    label->transform.localPosition = {36, 72, 0};
    auto* l = label->AddComponent<Label>();
    l->text = "10";
    l->width = 180;
    l->align = TextAlign::Right;
    l->depth = 5;
    GameObject* hidden = scene.CreateObject("hidden", panel);
    hidden->AddComponent<Sprite>()->spriteName = "tile";
    hidden->SetActive(false);
    GameObject* blank = scene.CreateObject("blank", panel);
    blank->AddComponent<Sprite>();  // no picture: draws nothing

    const DrawList d = Frame();
    ASSERT_EQ(d.items.size(), 2u);
    const DrawItem& first = d.items[0];  // depth 5 before depth 100
    EXPECT_EQ(first.kind, DrawItem::Kind::Label);
    EXPECT_EQ(first.text, "10");
    EXPECT_NEAR(first.x, 0.1f, 1e-6);
    EXPECT_NEAR(first.y, 0.2f, 1e-6);
    EXPECT_NEAR(first.width, 0.5f, 1e-6);
    EXPECT_NEAR(first.color.a, 0.5f, 1e-6);
    EXPECT_EQ(first.align, TextAlign::Right);
    EXPECT_EQ(d.items[1].spriteName, "panel");

    // A change of alignment alone is a change of picture.
    DrawList before = d;
    l->align = TextAlign::Left;
    EXPECT_FALSE(SameFrame(before, Frame()));
    l->align = TextAlign::Right;
    EXPECT_TRUE(SameFrame(before, Frame()));
}

TEST_F(Drawing, AFullyTransparentParentHidesWhatLiesOnIt) {
    GameObject* panel = scene.CreateObject("panel");
    panel->AddComponent<Sprite>()->color.a = 0;
    GameObject* child = scene.CreateObject("child", panel);
    child->AddComponent<Sprite>()->spriteName = "tile";
    EXPECT_TRUE(Frame().items.empty());
}

}  // namespace
}  // namespace zumlo::testing
