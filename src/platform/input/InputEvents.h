#pragma once
#include <vector>

namespace zumlo {

// What a front end reports of one frame's pointer and window. Pixels, origin at the bottom left.
struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Move;
    float x = 0, y = 0;
    bool touch = false;
};

struct FrameInput {
    std::vector<PointerEvent> pointer;
    bool quit = false;
    bool resized = false;
    bool focusLost = false;    // application paused
    bool focusGained = false;  // application resumed
};

}  // namespace zumlo
