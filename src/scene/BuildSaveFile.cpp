#include "presentation/Load_Manager.h"
#include "presentation/SaveManager.h"
#include "scene/SceneBuilder.h"

namespace zumlo {

void BuildSaveFile(SceneContext& ctx) {
    GameObject* obj = ctx.scene.CreateObject("SaveFile", ctx.gameLayer);
    obj->AddComponent<SaveManager>();
    obj->AddComponent<Load_Manager>();
    ctx.named["SaveFile"] = obj;
}

// Restored tiles are copies of the dealer's single-tile template, which the themes recolour, so they match
// the tiles of dealt shapes.
void LinkSaveFile(SceneContext& ctx) {
    GameObject* obj = ctx.Named("SaveFile");
    auto* loader = obj ? obj->GetComponent<Load_Manager>() : nullptr;
    if (loader) loader->_tileTemplate = ctx.Named("NumberTileTemplate");
}

}  // namespace zumlo
