#include "scene/SceneBuilder.h"

namespace zumlo {

void LinkScene(SceneContext& ctx) { (void)ctx; }

}  // namespace zumlo
