// What a frame draws: live shown widgets in world units, back to front by depth, alpha through parents.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

// Back to front by depth; at one depth, in the order the scene holds them (later ones are drawn over).
TEST_F(Drawing, ItemsOfOneDepthKeepTheSceneOrder) {
    const struct {
        const char* name;
        std::vector<int> depths;  // of the sprites, in scene order; each sprite is named after its place
    } cases[] = {
        {"already in order", {0, 0, 1, 2, 2}},
        {"reversed", {4, 3, 2, 1, 0}},
        {"one long cycle and ties", {3, 1, 2, 1, 3, 0, 2, 1}},
        {"two swaps", {1, 0, 3, 2}},
    };
    for (const auto& c : cases) {
        GameObject* group = scene.CreateObject(c.name);
        std::vector<std::pair<int, std::string>> want;
        for (size_t i = 0; i < c.depths.size(); ++i) {
            auto* sprite = scene.CreateObject("s", group)->AddComponent<Sprite>();
            sprite->spriteName = "s" + std::to_string(i);
            sprite->depth = c.depths[i];
            want.emplace_back(c.depths[i], sprite->spriteName);
        }
        std::stable_sort(want.begin(), want.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<std::pair<int, std::string>> got;
        for (const DrawItem& item : Frame().items) got.emplace_back(item.depth, item.spriteName);
        EXPECT_EQ(got, want) << c.name;
        group->SetActive(false);
    }
}

}  // namespace
}  // namespace zumlo::testing
