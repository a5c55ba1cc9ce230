/*
 * Lists the buttons and labels of a scene as JSON rectangles in screen pixels. DumpWidgets walks
 * the objects in scene order and takes a button's rectangle from its collider through ToPixels and
 * a label's from its measured text through LabelBox; Entry then rounds both the same way. The
 * result depends on the main camera and Screen::height at the time of the call.
 */
#include "app/Widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/sdl/TextMeasure.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Widget.h"

namespace zumlo {

namespace {

bool Shown(const GameObject* obj) {
    return obj && obj->alive() && !obj->destroyPending() && !obj->isTemplate() && obj->activeInHierarchy();
}

// Searches depth first, the object's own label before its children's. An empty label does not end
// the search; null means that no label has text.
const Label* FirstLabel(const GameObject* obj) {
    if (auto* l = obj->GetComponent<Label>(); l && !l->text.empty()) return l;
    for (Transform* ch : obj->transform.children())
        if (auto* l = FirstLabel(ch->gameObject())) return l;
    return nullptr;
}

struct PixelBox {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// World units to screen pixels, y downwards.
PixelBox ToPixels(const Camera& cam, Vec3 lo, Vec3 hi) {
    // Screen points count y from the bottom, so the flip swaps the edges: at height 960, y values
    // of 100 and 300 become bottom 860 and top 660.
    const Vec3 a = cam.WorldToScreenPoint(lo), b = cam.WorldToScreenPoint(hi);
    const float h = static_cast<float>(Screen::height);
    return {std::min(a.x, b.x), h - std::max(a.y, b.y), std::max(a.x, b.x), h - std::min(a.y, b.y)};
}

nlohmann::json Entry(const GameObject* obj, const std::string& text, const PixelBox& box) {
    // The size is the difference of the rounded edges, so boxes that share an edge stay flush:
    // 10.4 to 20.6 gives x 10 and w 11, not the 10 of a rounded width.
    const long left = std::lround(box.left), top = std::lround(box.top);
    return {{"name", obj->name},
            {"text", text},
            {"x", left},
            {"y", top},
            {"w", std::lround(box.right) - left},
            {"h", std::lround(box.bottom) - top}};
}

// The text's own box, turned with the label, as the front ends draw it: a wrapping label's lines broken to fit.
bool LabelBox(const Camera& cam, const Label& label, PixelBox* out) {
    const Transform& t = label.transform();
    const Vec3 scale = t.lossyScale();
    // orthographicSize is half the height of the view: 960 pixels at size 5 give 96 pixels per
    // unit.
    const float pixelsPerUnit = static_cast<float>(Screen::height) / (2.0f * cam.orthographicSize);
    const float fontPx = static_cast<float>(label.fontSize) * std::fabs(scale.y) * pixelsPerUnit;
    const float boxPx = std::fabs(label.width * scale.x) * pixelsPerUnit;
    float w = 0, h = 0;
    float inkShift = 0;  // from the drawn picture's centre to its letters' centre, pixels
    float inkW = 0;
    if (label.wrap && boxPx > 0) {
        sdl::WrappedText text;
        if (!sdl::MeasureWrappedText(label.text, fontPx, label.bold, boxPx, &text)) return false;
        w = text.width;
        h = text.height;
        inkW = text.inkWidth;
        // With a picture 100 wide and ink 60 wide starting at 10, this is 10 + 30 - 50 = -10: the
        // letters' centre lies 10 pixels left of the picture's.
        inkShift = text.inkLeft + text.inkWidth * 0.5f - text.width * 0.5f;
    } else {
        if (!sdl::MeasureText(label.text, fontPx, label.bold, &w, &h)) return false;
        inkW = w;
    }
    if (w <= 0 || h <= 0 || inkW <= 0) return false;
    const Vec3 centre = cam.WorldToScreenPoint(t.position());
    const float angle = t.worldAngleZ() * 3.14159265f / 180.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    float shift = inkShift;  // along the label's own x axis, pixels
    // The label's position is the centre of its box. Text 60 wide in a box of 100 moves by -20
    // when aligned left and by 20 when aligned right.
    if (label.align != TextAlign::Center)
        shift += label.align == TextAlign::Left ? (w - boxPx) * 0.5f : (boxPx - w) * 0.5f;
    // Must follow the alignment, which places the whole picture; from here on only the letters'
    // width counts.
    w = inkW;
    const float cx = centre.x + shift * c, cy = static_cast<float>(Screen::height) - (centre.y + shift * s);
    // Half the upright box around the turned text: 100 by 20 turned by 90 degrees gives halfW 10
    // and halfH 50.
    const float halfW = (std::fabs(w * c) + std::fabs(h * s)) * 0.5f;
    const float halfH = (std::fabs(w * s) + std::fabs(h * c)) * 0.5f;
    *out = {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
    return true;
}

}  // namespace

nlohmann::json DumpWidgets(const Scene& scene) {
    nlohmann::json widgets = nlohmann::json::array();
    const Camera* cam = Camera::main();
    if (!cam) return widgets;
    for (auto& o : scene.objects()) {
        const GameObject* obj = o.get();
        if (!Shown(obj)) continue;
        if (obj->GetComponent<Button>()) {
            auto* col = obj->GetComponent<BoxCollider>();
            if (col && col->enabled()) {
                Vec3 lo, hi;
                col->WorldBounds(lo, hi);
                // The pick returns the topmost collider at the centre, so a button covered there
                // fails the comparison and gets no entry.
                if (Physics::PickTopmost((lo + hi) * 0.5f) == col) {
                    const Label* l = FirstLabel(obj);
                    widgets.push_back(Entry(obj, l ? l->text : "", ToPixels(*cam, lo, hi)));
                }
            }
        }
        if (auto* label = obj->GetComponent<Label>()) {
            // These skips go on to the next object. A button entry for the same object has already
            // been added above, so an object with both components can appear twice.
            if (!label->enabled() || label->finalAlpha() <= 0.001f) continue;
            if (label->text.find_first_not_of(" \n") == std::string::npos) continue;
            PixelBox box;
            if (LabelBox(*cam, *label, &box)) widgets.push_back(Entry(obj, label->text, box));
        }
    }
    return widgets;
}

}  // namespace zumlo
