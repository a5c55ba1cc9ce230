/*
 * Builds the scene in three stages that share one SceneContext. The designer values are loaded
 * first, because the builders read them as they go. BuildFrame then creates the camera, the root
 * and the layers that later builders use as parents, and LinkScene comes last.
 */
#include "scene/SceneBuilder.h"

#include "platform/ui/Camera.h"

namespace zumlo {

void BuildGameScene(SceneContext& ctx, const std::string& resourcesDir) {
    ctx.values.LoadDirectory(resourcesDir + "/scene");
    BuildFrame(ctx);
    BuildBoard(ctx);
    BuildPieces(ctx);
    BuildSaveFile(ctx);
    BuildScreens(ctx);
    BuildServices(ctx);
    BuildEngagement(ctx);
    BuildTutorial(ctx);
    BuildPlayAids(ctx);
    BuildStatistics(ctx);
    LinkScene(ctx);
}

void BuildFrame(SceneContext& ctx) {
    Scene& s = ctx.scene;
    ctx.templates = s.CreateTemplate("Templates");
    ctx.camera = s.CreateObject("UICamera");
    auto* cam = ctx.camera->AddComponent<Camera>();
    cam->orthographicSize = 1.2283f;
    cam->backgroundColor = Color::From(ctx.values.Colour("frame", "clearColour", {24, 26, 33, 255}));
    ctx.uiRoot = s.CreateObject("UI Root");
    ctx.uiRoot->AddComponent<UIRoot>();
    ctx.gameLayer = s.CreateObject("Game", ctx.uiRoot);
    ctx.board = s.CreateObject("Board", ctx.gameLayer);
    ctx.tray = s.CreateObject("Tray", ctx.gameLayer);
    ctx.hud = s.CreateObject("HUD", ctx.gameLayer);
    ctx.screens = s.CreateObject("Screens", ctx.uiRoot);
    // Local z adds up through the parents: the statistics panel at -30 under this layer ends at
    // -230, still behind the overlay at -300.
    ctx.screens->transform.localPosition = {0, 0, -200};
    ctx.overlay = s.CreateObject("Overlay", ctx.uiRoot);
    ctx.overlay->transform.localPosition = {0, 0, -300};
}

}  // namespace zumlo
