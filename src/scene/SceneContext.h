#pragma once
#include <string>
#include <unordered_map>

#include "platform/core/Scene.h"
#include "scene/SceneValues.h"

namespace zumlo {

// What the scene builders share while they put the scene together. Positions are local units of the UI
// root (360 to a world unit), origin at the centre of the screen, y up.
struct SceneContext {
    Scene& scene;
    SceneValues values;

    GameObject* camera = nullptr;     // Camera (+ ScaleCamera)
    GameObject* uiRoot = nullptr;     // UIRoot
    GameObject* gameLayer = nullptr;  // board, tray and HUD; rests at the UI root's origin (it is what shakes)
    GameObject* board = nullptr;      // GridManager and SumManager, at the game layer's origin
    GameObject* tray = nullptr;       // TileManager, at the game layer's origin
    GameObject* hud = nullptr;        // score labels and the pause button
    GameObject* screens = nullptr;    // menus and panels, in front of the game (z = -200)
    GameObject* overlay = nullptr;    // services' popups and the banner, in front of the screens (z = -300)
    GameObject* templates = nullptr;  // parent of every template

    // Objects that one builder makes and another links to, by a name of the builders' choosing.
    std::unordered_map<std::string, GameObject*> named;
    GameObject* Named(const std::string& name) const {
        auto it = named.find(name);
        return it == named.end() ? nullptr : it->second;
    }

    explicit SceneContext(Scene& s) : scene(s) {}
};

}  // namespace zumlo
