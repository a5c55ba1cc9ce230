#include "platform/ui/Renderer.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Camera.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Widget.h"

namespace zumlo {

namespace {

void collect(const GameObject* o, DrawList& out) {
    if (!o->activeSelf() || o->destroyPending() || o->isTemplate()) return;
    const Transform& t = o->transform;
    for (auto& c : o->components()) {
        if (!c->enabled() || c->destroyPending) continue;
        if (auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
            p->AppendDrawItems(out, 0);
            continue;
        }
        auto* w = dynamic_cast<const Widget*>(c.get());
        if (!w) continue;
        DrawItem d;
        if (auto* s = dynamic_cast<const Sprite*>(w)) {
            if (s->spriteName.empty()) continue;
            d.kind = DrawItem::Kind::Sprite;
            d.spriteName = s->spriteName;
            d.fillAmount = s->fillAmount();
        } else if (auto* l = dynamic_cast<const Label*>(w)) {
            if (l->text.empty()) continue;
            d.kind = DrawItem::Kind::Label;
            d.text = l->text;
            d.fontSize = static_cast<float>(l->fontSize) * t.lossyScale().y;
            d.bold = l->bold;
            d.align = l->align;
        }
        const Vec3 centre = t.position();
        const Vec3 s = t.lossyScale();
        d.x = centre.x;
        d.y = centre.y;
        d.width = w->width * s.x;
        d.height = w->height * s.y;
        d.angle = t.worldAngleZ();
        d.color = w->color;
        d.color.a = w->finalAlpha();
        if (d.color.a <= 0.001f || d.width == 0 || d.height == 0) continue;
        d.depth = w->depth;
        out.items.push_back(std::move(d));
    }
    for (Transform* ch : t.children()) collect(ch->gameObject(), out);
}

}  // namespace

void BuildDrawList(const Scene& scene, DrawList& out) {
    out.items.clear();
    if (Camera* cam = Camera::main()) {
        out.orthographicSize = cam->orthographicSize;
        out.clearColor = cam->backgroundColor;
    }
    for (auto& o : scene.objects())
        if (!o->transform.parent() && !o->isTemplate()) collect(o.get(), out);
    std::stable_sort(out.items.begin(), out.items.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
}

bool SameFrame(const DrawList& a, const DrawList& b) {
    if (a.items.size() != b.items.size() || a.orthographicSize != b.orthographicSize || !(a.clearColor == b.clearColor))
        return false;
    for (size_t i = 0; i < a.items.size(); ++i) {
        const DrawItem &x = a.items[i], &y = b.items[i];
        if (x.kind != y.kind || x.x != y.x || x.y != y.y || x.width != y.width || x.height != y.height || x.angle != y.angle ||
            !(x.color == y.color) || x.fillAmount != y.fillAmount || x.depth != y.depth || x.fontSize != y.fontSize || x.align != y.align ||
            x.spriteName != y.spriteName || x.text != y.text)
            return false;
    }
    return true;
}

}  // namespace zumlo
