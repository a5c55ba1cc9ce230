#include "scene/SceneBuilder.h"

namespace zumlo {

void BuildTutorial(SceneContext& ctx) { (void)ctx; }

void LinkTutorial(SceneContext& ctx) { (void)ctx; }

}  // namespace zumlo
