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
// Makes `obj` tappable: a collider of the given size and a button that tints its sprite.
Button* MakeTappable(GameObject* obj, float colliderWidth, float colliderHeight, Color normal, Color pressed,
                     std::function<void()> onClick);
// A full-screen sprite that swallows every touch under it.
Sprite* AddCover(Scene& scene, GameObject* parent, const std::string& name, Color colour, int depth);

}  // namespace zumlo
