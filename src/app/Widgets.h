#pragma once
#include <nlohmann/json.hpp>

namespace zumlo {

class Scene;

// Every shown button and text label with its rectangle in screen pixels (x, y of the top-left corner, y
// growing downwards): [{"name", "text", "x", "y", "w", "h"}]. A button counts as shown when a tap at its
// centre reaches it, so one under a cover is left out; its rectangle is what takes the tap. A label's
// rectangle is its text as drawn.
nlohmann::json DumpWidgets(const Scene& scene);

}  // namespace zumlo
