#include "pieces/InputManager.h"

#include "game/GameManager.h"
#include "game/HUD_Manager.h"
#include "pieces/DropPreview.h"
#include "pieces/ShapeElement.h"
#include "pieces/TileManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Camera.h"
#include "platform/ui/ScreenCover.h"
#include "platform/ui/Tween.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/Settings_Handler.h"
#include "services/Custom_IDN.h"

namespace zumlo {

namespace {

// The carrying check avoids redrawing an already hidden preview.
void HidePreview() {
    if (DropPreview::_instance && DropPreview::_instance->carrying) DropPreview::_instance->Hide();
}

}  // namespace

// canTakeInput starts false, so nothing can be placed before the first call. Shapes can still be
// picked up and carried meanwhile.
void InputManager::Reset() { canTakeInput = true; }

bool InputManager::FingerMoved(Vec2f finger) const {
    const float dx = finger.x - _pressPoint.x, dy = finger.y - _pressPoint.y;
    return dx * dx + dy * dy > kPutBackRadius * kPutBackRadius;
}

bool InputManager::GameCovered() const {
    return Application::takeoverActive() || ScreenCover::AnyShown(gameObject()->scene());
}

void InputManager::RefuseSelectedShape() {
    GameObject* carried = _SelectedObj.get();
    _SelectedObj.reset();
    HidePreview();
    if (!carried) return;
    if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_PlaceError_Sound();
    if (auto* shape = carried->GetComponent<ShapeElement>()) {
        shape->Reset_Scale();
        shape->GoHome(Vec3{_shapeInitialPos.x, _shapeInitialPos.y, 0});
    } else {
        carried->transform.localPosition = Vec3{_shapeInitialPos.x, _shapeInitialPos.y, 0};
    }
}

// The shape jumps to its slot at once while its scale shrinks back over time. The reference is
// dropped first, so it is cleared even when the object is gone.
void InputManager::ReturnSelectedShape() {
    GameObject* carried = _SelectedObj.get();
    _SelectedObj.reset();
    if (!carried) return;
    if (auto* shape = carried->GetComponent<ShapeElement>()) shape->Reset_Scale();
    HidePreview();
    carried->transform.localPosition = Vec3{_shapeInitialPos.x, _shapeInitialPos.y, 0};
}

ControlType InputManager::CurrentControlType() {
    if (Settings_Handler::_instance) return Settings_Handler::_instance->controlType;
    return ControlType::Extensive;
}

namespace {

void LightHaptic() { Custom_IDN::TriggerHaptic(TriggerType::Light); }

// The pointer in the tray's local units (the dealer's object sits unscaled at the UI root's origin).
bool PointerUnits(Vec2f& out) {
    // On failure the output is left untouched; the release code relies on that to keep its
    // default.
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Vec3 world = cam->ScreenToWorldPoint(Input::mousePosition());
    out = Vec2f{UIRoot::kUnitsPerWorld * world.x, UIRoot::kUnitsPerWorld * world.y};
    return true;
}

}  // namespace

void InputManager::Update() {
    // Nothing is picked up, carried or dropped under a screen; a shape in the hand when one opens goes home.
    if (GameCovered()) {
        if (_SelectedObj) RefuseSelectedShape();
        return;
    }
    if (Input::GetMouseButtonDown(0)) {
        if (GameManager::_instance && GameManager::_instance->isGameOver) return;
        BoxCollider* picked = UICamera::lastHit();
        if (!picked || picked->gameObject()->tag != "ShapeElement") return;
        auto* shape = picked->gameObject()->GetComponent<ShapeElement>();
        if (!shape) return;
        if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_PickUpShape_Sound();
        LightHaptic();
        _SelectedObj = picked->gameObject();
        _shapeInitialPos = Vec2f{shape->initialPos.x, shape->initialPos.y};
        if (!PointerUnits(_pressPoint)) _pressPoint = _shapeInitialPos;
        _fingerTravelled = false;
        // A shape caught while sliding home stops sliding: from now on the finger moves it.
        if (auto* slide = shape->gameObject()->GetComponent<TweenPosition>()) slide->setEnabled(false);
        shape->Set_Select_Shape_Scale();
        shape->SetCarriedDepth();
        return;
    }

    if (Input::GetMouseButton(0)) {
        GameObject* carried = _SelectedObj.get();
        Vec2f finger;
        if (!carried || !PointerUnits(finger)) {
            HidePreview();
            return;
        }
        _fingerTravelled = _fingerTravelled || FingerMoved(finger);
        const float X = finger.x;
        const float Y = finger.y;
        if (CurrentControlType() == ControlType::Normal) {
            carried->transform.localPosition = Vec3{X, Y + kNormalLift, kCarryDepth};
        } else {
            // Every unit the finger rises above the slot lifts the shape half a unit more.
            _targetPos = Vec3{X, Y + kExtensiveLift + (Y - _shapeInitialPos.y) * kExtensiveRise, kCarryDepth};
            carried->transform.localPosition =
                SmoothDamp(carried->transform.localPosition, _targetPos, velocity, kSmoothTime, Time::deltaTime);
        }
        if (auto* shape = carried->GetComponent<ShapeElement>(); shape && DropPreview::_instance)
            DropPreview::_instance->Follow(*shape, canTakeInput && _fingerTravelled);
        return;
    }

    if (Input::GetMouseButtonUp(0)) {
        HidePreview();
        GameObject* carried = _SelectedObj.get();
        if (!carried) {
            _SelectedObj.reset();
            return;
        }
        auto* shape = carried->GetComponent<ShapeElement>();
        Vec2f finger = _pressPoint;
        PointerUnits(finger);
        // The lift has already carried the shape over the board: a finger that never left the spot where it
        // pressed means "put it back", not "drop it on the bottom row".
        const bool travelled = _fingerTravelled || FingerMoved(finger);
        // A pause asked for while a move plays out counts from its press: the move it waits for is the last.
        const bool pauseAsked = HUD_Manager::_instance && HUD_Manager::_instance->PauseHeld();
        if (shape && canTakeInput && !pauseAsked && travelled && shape->CanPlace_shape()) {
            canTakeInput = false;
            LightHaptic();
            if (TileManager::_instance) TileManager::_instance->RemoveShape_AfterPlaced(carried);
            shape->Place_Shape_OnGrid();
            _SelectedObj.reset();
            return;
        }
        RefuseSelectedShape();
    }
}

}  // namespace zumlo
