/*
 * Turns pointer events into the down, held and up state of one frame, then into button presses and
 * clicks. BeginFrame updates the shared state that ProcessFrame reads, so each frame needs them in
 * that order.
 */
#include "platform/input/Input.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"

namespace zumlo {

void Input::BeginFrame(const std::vector<PointerEvent>& events) {
    down_ = up_ = false;
    std::vector<PointerEvent> queue = std::move(carried_);
    carried_.clear();
    queue.insert(queue.end(), events.begin(), events.end());
    for (size_t i = 0; i < queue.size(); ++i) {
        const PointerEvent& e = queue[i];
        // A frame shows at most one edge, down or up. Down, Up, Down, Up arriving together are
        // spread over four frames; everything from the conflicting event on is carried, moves
        // included, so the order holds.
        if ((e.type == PointerEvent::Type::Up && down_) || (e.type == PointerEvent::Type::Down && up_)) {
            carried_.assign(queue.begin() + static_cast<long>(i), queue.end());
            break;
        }
        position_ = {e.x, e.y, 0};
        // A second Down while held, or an Up with nothing held, moves the position but makes no
        // new edge.
        if (e.type == PointerEvent::Type::Down && !held_) {
            down_ = held_ = true;
        } else if (e.type == PointerEvent::Type::Up && held_) {
            up_ = true;
            held_ = false;
        }
    }
}

void Input::Reset() {
    down_ = held_ = up_ = false;
    position_ = {};
    carried_.clear();
    multiTouchEnabled = true;
}

namespace {
Button* buttonUnder(const Vec3& pixels, BoxCollider** colliderOut) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    BoxCollider* hit = Physics::PickTopmost(cam->ScreenToWorldPoint(pixels));
    // Reports the collider even when it has no usable button; without a main camera it is left
    // untouched, so callers initialise it.
    if (colliderOut) *colliderOut = hit;
    if (!hit) return nullptr;
    auto* b = hit->gameObject()->GetComponent<Button>();
    return (b && b->isActiveAndEnabled()) ? b : nullptr;
}
}  // namespace

void UICamera::ProcessFrame() {
    const Vec3 pos = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        BoxCollider* hit = nullptr;
        Button* b = buttonUnder(pos, &hit);
        lastHit_ = Ref<BoxCollider>(hit);
        pressed_ = Ref<Button>(b);
        if (b) b->SetPressed(true);
    }
    if (Input::GetMouseButtonUp(0)) {
        Button* b = buttonUnder(pos, nullptr);
        Button* p = pressed_.get();
        // Forgotten before the click runs, so code called by Click finds no press pending.
        pressed_.reset();
        if (p) {
            p->SetPressed(false);
            // Clicks only when the release is over the button that was pressed. Sliding off it, or
            // its being disabled meanwhile, just lifts it.
            if (b == p) p->Click();
        }
    }
}

void UICamera::Reset() {
    lastHit_.reset();
    pressed_.reset();
}

}  // namespace zumlo
