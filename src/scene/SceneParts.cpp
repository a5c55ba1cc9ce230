/*
 * Creates the basic scene pieces: placed objects, sprites, labels, tappable buttons and
 * full-screen covers. The free functions do the work; the SceneParts methods forward to them with
 * the scene they hold, and some add a text box or a depth offset. Components are added to an
 * object one after another, and the order counts for buttons, whose sprite must exist before they
 * are made tappable.
 */
#include "scene/SceneParts.h"

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

namespace zumlo {

// The position is relative to the parent, so moving the parent later carries the object along.
GameObject* AddObject(Scene& scene, GameObject* parent, const std::string& name, Vec3 localPosition) {
    GameObject* o = scene.CreateObject(name, parent);
    o->transform.localPosition = localPosition;
    return o;
}

Sprite* AddSprite(GameObject* obj, const std::string& spriteName, float width, float height, Color colour, int depth) {
    auto* s = obj->AddComponent<Sprite>();
    s->spriteName = spriteName;
    s->width = width;
    s->height = height;
    s->color = colour;
    s->depth = depth;
    return s;
}

// Leaves the text box at the component's defaults; callers that need a width, height or alignment
// set it on the returned label.
Label* AddLabel(GameObject* obj, const std::string& text, int fontSize, Color colour, int depth, bool bold) {
    auto* l = obj->AddComponent<Label>();
    l->text = text;
    l->fontSize = fontSize;
    l->color = colour;
    l->depth = depth;
    l->bold = bold;
    return l;
}

// Call this after the sprite has been added. Without a sprite on the object the resting colour is
// dropped, while the collider and button are still made.
Button* MakeTappable(GameObject* obj, float colliderWidth, float colliderHeight, Color normal, Color pressed,
                     std::function<void()> onClick) {
    obj->AddComponent<BoxCollider>()->size = {colliderWidth, colliderHeight, 10};
    if (auto* sprite = obj->GetComponent<Sprite>()) sprite->color = normal;
    auto* b = obj->AddComponent<Button>();
    b->pressedColor = pressed;
    // An empty function is left out, since calling an empty std::function throws.
    if (onClick) b->onClick.push_back(std::move(onClick));
    return b;
}

Sprite* AddCover(Scene& scene, GameObject* parent, const std::string& name, Color colour, int depth) {
    Sprite* s = AddSprite(AddObject(scene, parent, name, {0, 0, 0}), "rect", kCoverWidth, kCoverHeight, colour, depth);
    // The collider matches the sprite's size and has no button, so a touch on it triggers nothing
    // by itself. A caller that wants taps on the cover adds a Button to the same object.
    s->gameObject()->AddComponent<BoxCollider>()->size = {kCoverWidth, kCoverHeight, 10};
    return s;
}

GameObject* SceneParts::Object(GameObject* parent, const std::string& name, Vec3 pos) const {
    return AddObject(scene, parent, name, pos);
}

Sprite* SceneParts::SpriteOn(GameObject* obj, const std::string& spriteName, float w, float h, Color colour,
                             int depth) const {
    return AddSprite(obj, spriteName, w, h, colour, depth);
}

Sprite* SceneParts::SpriteObject(GameObject* parent, const std::string& name, const std::string& spriteName, Vec3 pos,
                                 float w, float h, Color colour, int depth) const {
    return AddSprite(Object(parent, name, pos), spriteName, w, h, colour, depth);
}

Label* SceneParts::LabelOn(GameObject* obj, const std::string& text, int fontSize, Color colour, int depth,
                           bool bold) const {
    return AddLabel(obj, text, fontSize, colour, depth, bold);
}

// Unlike LabelOn, this sets a text box: at font size 30 it is labelWidth wide and 39 high.
Label* SceneParts::LabelObject(GameObject* parent, const std::string& name, const std::string& text, Vec3 pos,
                               int fontSize, Color colour, int depth, bool bold) const {
    Label* l = AddLabel(Object(parent, name, pos), text, fontSize, colour, depth, bold);
    l->width = labelWidth;
    l->height = static_cast<float>(fontSize) * 1.3f;
    return l;
}

Sprite* SceneParts::Cover(GameObject* parent, const std::string& name, Color colour, int depth) const {
    return AddCover(scene, parent, name, colour, depth);
}

GameObject* SceneParts::ButtonObject(GameObject* parent, const std::string& name, Vec3 pos,
                                     const std::string& spriteName, float w, float h, Color body, Color pressed,
                                     int depth, std::function<void()> onClick) const {
    // Lower z is nearer the viewer, so a button given z = -5 ends up at -15, ahead of its parent's
    // collider. The position is a copy; the caller's value stays as it was.
    pos.z -= 10;
    GameObject* o = Object(parent, name, pos);
    AddSprite(o, spriteName, w, h, body, depth);
    MakeTappable(o, w, h, body, pressed, std::move(onClick));
    return o;
}

}  // namespace zumlo
