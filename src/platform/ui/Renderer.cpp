/*
 * Turns a scene into a flat list of draw items sorted by depth. BuildDrawList starts at the root
 * objects; collect walks each tree, parents before children, carrying the ancestors' alphas in one
 * shared stack, and appends visible sprites, labels and particles. SortByDepth then orders the
 * list while keeping that walk order within a depth. SameFrame compares two finished lists item by
 * item.
 */
#include "platform/ui/Renderer.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/Camera.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Widget.h"

namespace zumlo {

namespace {

// `chain`: for each ancestor, root first, the alpha its first widget passes down (1 when it has none or that
// widget is switched off), so a widget's final alpha is computed as Widget::finalAlpha does, without looking
// the ancestors' widgets up again for every widget.
void collect(const GameObject* o, DrawList& out, std::vector<float>& chain) {
    // Returning here drops the whole subtree, since children are reached only through their
    // parent.
    if (!o->activeSelf() || o->destroyPending() || o->isTemplate()) return;
    const Transform& t = o->transform;
    float passDown = 1;
    bool firstWidget = true;
    for (auto& c : o->components()) {
        if (c->destroyPending) continue;
        const Widget* w = c->asWidget();
        if (w && firstWidget) {
            firstWidget = false;
            // Read before the checks below, so a widget that draws nothing, such as a sprite
            // without a name, still fades its children. A switched-off first widget passes down 1,
            // and later widgets on the object do not replace it.
            if (w->enabled()) passDown = w->color.a;
        }
        if (!c->enabled()) continue;
        if (!w) {
            if (const ParticleSystem* p = c->asParticleSystem()) p->AppendDrawItems(out, 0);
            continue;
        }
        DrawItem d;
        if (auto* s = w->asSprite()) {
            if (s->spriteName.empty()) continue;
            d.kind = DrawItem::Kind::Sprite;
            d.spriteName = s->spriteName;
            d.fillAmount = s->fillAmount();
        } else if (auto* l = w->asLabel()) {
            if (l->text.empty()) continue;
            d.kind = DrawItem::Kind::Label;
            d.text = l->text;
            d.fontSize = static_cast<float>(l->fontSize) * t.lossyScale().y;
            d.bold = l->bold;
            d.align = l->align;
            d.wrap = l->wrap;
        }
        const Vec3 centre = t.position();
        const Vec3 s = t.lossyScale();
        d.x = centre.x;
        d.y = centre.y;
        d.width = w->width * s.x;
        d.height = w->height * s.y;
        d.angle = t.worldAngleZ();
        d.color = w->color;
        float alpha = w->color.a;
        // Multiplies from the nearest ancestor up to the root, the order finalAlpha uses, so the
        // rounding matches too.
        for (size_t i = chain.size(); i-- > 0;) alpha *= chain[i];
        d.color.a = alpha;
        if (d.color.a <= 0.001f || d.width == 0 || d.height == 0) continue;
        d.depth = w->depth;
        out.items.push_back(std::move(d));
    }
    // Pushed even when the value is 1, so the pop below always matches and siblings see only their
    // own ancestors.
    chain.push_back(passDown);
    for (Transform* ch : t.children()) collect(ch->gameObject(), out, chain);
    chain.pop_back();
}

// By depth, in the order collected within one depth. The items are large: the keys are sorted, and then each
// item is moved once, along the cycles of the order.
void SortByDepth(std::vector<DrawItem>& items) {
    const auto shallower = [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; };
    if (std::is_sorted(items.begin(), items.end(), shallower)) return;
    std::vector<std::pair<int, uint32_t>> order(items.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = {items[i].depth, i};
    // Pairs compare by depth and then by index, which keeps equal depths in collected order
    // although std::sort is not stable.
    std::sort(order.begin(), order.end());
    constexpr uint32_t kPlaced = UINT32_MAX;
    for (uint32_t start = 0; start < order.size(); ++start) {
        if (order[start].second == kPlaced || order[start].second == start) continue;
        // Follows one cycle: depths 5, 1, 3 give the sources 1, 2, 0, so the 5 is held, the 1 and
        // the 3 each move forward one place, and the 5 fills the last slot.
        DrawItem held = std::move(items[start]);
        uint32_t to = start;
        for (uint32_t from = order[to].second; from != start; from = order[to].second) {
            items[to] = std::move(items[from]);
            order[to].second = kPlaced;
            to = from;
        }
        items[to] = std::move(held);
        order[to].second = kPlaced;
    }
}

}  // namespace

void BuildDrawList(const Scene& scene, DrawList& out) {
    out.items.clear();
    std::vector<float> chain;
    // Without a main camera the list keeps the size and clear colour it already had.
    if (Camera* cam = Camera::main()) {
        out.orthographicSize = cam->orthographicSize;
        out.clearColor = cam->backgroundColor;
    }
    for (auto& o : scene.objects())
        if (!o->transform.parent() && !o->isTemplate()) collect(o.get(), out, chain);
    SortByDepth(out.items);
}

bool SameFrame(const DrawList& a, const DrawList& b) {
    if (a.items.size() != b.items.size() || a.orthographicSize != b.orthographicSize || !(a.clearColor == b.clearColor))
        return false;
    for (size_t i = 0; i < a.items.size(); ++i) {
        const DrawItem &x = a.items[i], &y = b.items[i];
        if (x.kind != y.kind || x.x != y.x || x.y != y.y || x.width != y.width || x.height != y.height ||
            x.angle != y.angle || !(x.color == y.color) || x.fillAmount != y.fillAmount || x.depth != y.depth ||
            x.fontSize != y.fontSize || x.align != y.align || x.spriteName != y.spriteName || x.text != y.text)
            return false;
    }
    return true;
}

}  // namespace zumlo
