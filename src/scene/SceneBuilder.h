#pragma once
#include <string>

#include "scene/SceneContext.h"

namespace zumlo {

// Builds the whole game scene: camera, UI root, board, tray, HUD, screens, services. `resourcesDir` holds
// scene/*.json (designer values) and the settings assets.
void BuildGameScene(SceneContext& ctx, const std::string& resourcesDir);

// The parts, in the order they are built. Each lives in its own file.
void BuildFrame(SceneContext& ctx);       // camera, UI root, layers
void BuildBoard(SceneContext& ctx);       // game flow, board, sums, score display, continue offer
void BuildPieces(SceneContext& ctx);      // tile and shape templates, dealer, touch input
void BuildSaveFile(SceneContext& ctx);    // save file and loader
void BuildScreens(SceneContext& ctx);     // screens, themes, sound and effects
void BuildServices(SceneContext& ctx);    // facade, ads, consent
void BuildEngagement(SceneContext& ctx);  // continue offer, analytics, rating, probe, haptics, leaderboard
void BuildTutorial(SceneContext& ctx);    // the first-game lesson
void BuildPlayAids(SceneContext& ctx);    // drop preview, clear texts and flashes
void BuildStatistics(SceneContext& ctx);  // the statistics kept over finished games, and their panel
void LinkScene(SceneContext& ctx);        // references between the parts, once all exist

// Each part's links to the others, defined beside its builder; LinkScene calls them in this order.
void LinkBoard(SceneContext& ctx);
void LinkPieces(SceneContext& ctx);
void LinkSaveFile(SceneContext& ctx);
void LinkScreens(SceneContext& ctx);
void LinkServices(SceneContext& ctx);
void LinkEngagement(SceneContext& ctx);
void LinkTutorial(SceneContext& ctx);

}  // namespace zumlo
