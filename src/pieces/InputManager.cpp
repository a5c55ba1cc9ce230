#include "pieces/InputManager.h"

#include "game/GameManager.h"
#include "pieces/ShapeElement.h"
#include "pieces/TileManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Camera.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/Settings_Handler.h"
#include "services/Custom_IDN.h"

namespace zumlo {

void InputManager::Awake() {
    if (!instance) instance = this;
}

void InputManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void InputManager::Reset() { canTakeInput = true; }

void InputManager::ReturnSelectedShape() {
    GameObject* carried = _SelectedObj.get();
    _SelectedObj.reset();
    if (!carried) return;
    if (auto* shape = carried->GetComponent<ShapeElement>()) shape->Reset_Scale();
    carried->transform.localPosition = Vec3{_shapeInitialPos.x, _shapeInitialPos.y, 0};
}

ControlType InputManager::CurrentControlType() {
    if (Settings_Handler::_instance) return Settings_Handler::_instance->controlType;
    return ControlType::Extensive;
}

namespace {

void LightHaptic() { Custom_IDN::TriggerHaptic(TriggerType::Light); }

}  // namespace

void InputManager::Update() {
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
        shape->Set_Select_Shape_Scale();
        shape->SetCarriedDepth();
        return;
    }

    if (Input::GetMouseButton(0)) {
        GameObject* carried = _SelectedObj.get();
        Camera* cam = Camera::main();
        if (!carried || !cam) return;
        const Vec3 world = cam->ScreenToWorldPoint(Input::mousePosition());
        const float X = UIRoot::kUnitsPerWorld * world.x;
        const float Y = UIRoot::kUnitsPerWorld * world.y;
        if (CurrentControlType() == ControlType::Normal) {
            carried->transform.localPosition = Vec3{X, Y + kNormalLift, kCarryDepth};
        } else {
            // Every unit the finger rises above the slot lifts the shape half a unit more.
            _targetPos = Vec3{X, Y + kExtensiveLift + (Y - _shapeInitialPos.y) * kExtensiveRise, kCarryDepth};
            carried->transform.localPosition =
                SmoothDamp(carried->transform.localPosition, _targetPos, velocity, kSmoothTime, Time::deltaTime);
        }
        return;
    }

    if (Input::GetMouseButtonUp(0)) {
        GameObject* carried = _SelectedObj.get();
        if (!carried) {
            _SelectedObj.reset();
            return;
        }
        auto* shape = carried->GetComponent<ShapeElement>();
        if (shape && canTakeInput && shape->CanPlace_shape()) {
            canTakeInput = false;
            LightHaptic();
            if (TileManager::_instance) TileManager::_instance->RemoveShape_AfterPlaced(carried);
            shape->Place_Shape_OnGrid();
            _SelectedObj.reset();
            return;
        }
        if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_PlaceError_Sound();
        if (shape) shape->Reset_Scale();
        carried->transform.localPosition = Vec3{_shapeInitialPos.x, _shapeInitialPos.y, 0};
        _SelectedObj.reset();
    }
}

}  // namespace zumlo
