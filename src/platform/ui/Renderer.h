#pragma once
#include "platform/ui/DrawList.h"

namespace zumlo {

class Scene;

// Collects what the live, shown widgets and particles of a scene draw this frame, back to front:
// by drawing depth, then hierarchy order.
void BuildDrawList(const Scene& scene, DrawList& out);

bool SameFrame(const DrawList& a, const DrawList& b);

}  // namespace zumlo
