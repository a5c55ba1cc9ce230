#pragma once
#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace zumlo {

class Button;
class GameObject;
class Label;
class Scene;
class Sprite;

// The small pieces every part of the scene is made of. Positions and sizes are UI local units.

// A sprite or panel big enough to cover any screen the camera fit allows, from a window four times as wide as
// it is high to a phone four times as high as it is wide.
inline constexpr float kCoverWidth = 4000, kCoverHeight = 2400;

GameObject* AddObject(Scene& scene, GameObject* parent, const std::string& name, Vec3 localPosition);
Sprite* AddSprite(GameObject* obj, const std::string& spriteName, float width, float height, Color colour, int depth);
Label* AddLabel(GameObject* obj, const std::string& text, int fontSize, Color colour, int depth, bool bold = true);
// Makes `obj` tappable: a collider of the given size and a button; its sprite rests in `normal` and shows
// `pressed` while held.
Button* MakeTappable(GameObject* obj, float colliderWidth, float colliderHeight, Color normal, Color pressed,
                     std::function<void()> onClick);
// A full-screen sprite that swallows every touch under it.
Sprite* AddCover(Scene& scene, GameObject* parent, const std::string& name, Color colour, int depth);

// The one way every part of the scene makes its objects: a named object at a local position, then what it
// shows (sprite name, size, colour, depth, in that order). Labels made by name get a text box `labelWidth`
// wide and 1.3 font sizes high.
class SceneParts {
public:
    SceneParts(Scene& scene, float labelWidth) : scene(scene), labelWidth(labelWidth) {}

    Scene& scene;
    float labelWidth;

    GameObject* Object(GameObject* parent, const std::string& name, Vec3 pos) const;
    Sprite* SpriteOn(GameObject* obj, const std::string& spriteName, float w, float h, Color colour, int depth) const;
    Sprite* SpriteObject(GameObject* parent, const std::string& name, const std::string& spriteName, Vec3 pos, float w,
                         float h, Color colour, int depth) const;
    // A label on an object of its own, with no text box of its own.
    Label* LabelOn(GameObject* obj, const std::string& text, int fontSize, Color colour, int depth,
                   bool bold = true) const;
    Label* LabelObject(GameObject* parent, const std::string& name, const std::string& text, Vec3 pos, int fontSize,
                       Color colour, int depth, bool bold = true) const;
    Sprite* Cover(GameObject* parent, const std::string& name, Color colour, int depth) const;
    // A tappable sprite whose collider lies in front of what it sits on; pressing tints it `pressed`.
    GameObject* ButtonObject(GameObject* parent, const std::string& name, Vec3 pos, const std::string& spriteName,
                             float w, float h, Color body, Color pressed, int depth,
                             std::function<void()> onClick) const;
};

}  // namespace zumlo
