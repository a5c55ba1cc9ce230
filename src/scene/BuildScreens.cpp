#include "scene/SceneBuilder.h"

namespace zumlo {

void BuildScreens(SceneContext& ctx) { (void)ctx; }

void LinkScreens(SceneContext& ctx) { (void)ctx; }

}  // namespace zumlo
