/*
 * Runs the seven link steps in sequence; the builders must have finished before.
 */
#include "scene/SceneBuilder.h"

namespace zumlo {

void LinkScene(SceneContext& ctx) {
    LinkBoard(ctx);
    LinkPieces(ctx);
    LinkSaveFile(ctx);
    LinkScreens(ctx);
    LinkServices(ctx);
    LinkEngagement(ctx);
    LinkTutorial(ctx);
}

}  // namespace zumlo
