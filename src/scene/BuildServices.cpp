#include "scene/SceneBuilder.h"

namespace zumlo {

void BuildServices(SceneContext& ctx) { (void)ctx; }

void LinkServices(SceneContext& ctx) { (void)ctx; }

}  // namespace zumlo
