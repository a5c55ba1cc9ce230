#include "scene/SceneBuilder.h"

namespace zumlo {

void BuildPieces(SceneContext& ctx) { (void)ctx; }

void LinkPieces(SceneContext& ctx) { (void)ctx; }

}  // namespace zumlo
