#include "scene/SceneBuilder.h"

namespace zumlo {

void BuildBoard(SceneContext& ctx) { (void)ctx; }

void LinkBoard(SceneContext& ctx) { (void)ctx; }

}  // namespace zumlo
