#include "scene/SceneBuilder.h"

namespace zumlo {

void BuildSaveFile(SceneContext& ctx) { (void)ctx; }

void LinkSaveFile(SceneContext& ctx) { (void)ctx; }

}  // namespace zumlo
