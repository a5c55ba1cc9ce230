#include "scene/SceneBuilder.h"

namespace zumlo {

void BuildEngagement(SceneContext& ctx) { (void)ctx; }

void LinkEngagement(SceneContext& ctx) { (void)ctx; }

}  // namespace zumlo
