#include "pieces/Tutorial_Manager.h"

#include <algorithm>
#include "model/Board.h"

#include "game/GameManager.h"
#include "game/GridElement.h"
#include "game/GridManager.h"
#include "game/HUD_Manager.h"
#include "game/SumManager.h"
#include "model/Shapes.h"
#include "pieces/InputManager.h"
#include "pieces/TileManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"
#include "presentation/AudioClip_Manager.h"
#include "presentation/GameStats.h"

namespace zumlo {

namespace {

BoxCollider* colliderOf(const Ref<GameObject>& obj) {
    GameObject* go = obj.get();
    return go ? go->GetComponent<BoxCollider>() : nullptr;
}

Sprite* spriteOf(GridElement* cell) { return cell ? cell->gameObject()->GetComponent<Sprite>() : nullptr; }

GridElement* cellAt(int r, int c) {
    const auto& g = GridManager::GridArray;
    if (r < 0 || r >= static_cast<int>(g.size()) || c < 0 || c >= static_cast<int>(g[r].size())) return nullptr;
    return g[r][c];
}

int gridLength() { return GameManager::_instance ? GameManager::_instance->_gridLength : model::kBoardSize; }

Color colourOfFirstCell() {
    Sprite* s = spriteOf(cellAt(0, 0));
    return s ? s->color : Color{1, 1, 1, 1};
}

void setCollider(GridElement* cell, bool on) {
    if (!cell) return;
    if (on)
        cell->EnableCollider();
    else
        cell->DisableCollider();
}

}  // namespace

void Tutorial_Manager::Start() {
    if (_textMsg && !_MsgTweenAlpha) _MsgTweenAlpha = _textMsg->gameObject()->GetComponent<TweenAlpha>();
    // Hidden until a lesson starts; a lesson started before this first frame stays shown.
    if (_run == 0) gameObject()->SetActive(false);
}

void Tutorial_Manager::Update() {
    RefreshMessageColour();
    if (LeftForAnotherGame()) {
        HandOverBoard();
        return;
    }
    WatchForTheSecondPair();
    if (thisUpdate) (this->*thisUpdate)();
}

void Tutorial_Manager::WatchForTheSecondPair() {
    if (_secondPairRun == _run || !SecondPairPlaced()) return;
    // The lesson's move is made: nothing of it may stand over the new tray, and the board opens on its own
    // time, not on the next idle moment (a player who goes straight on would find every drop refused).
    _secondPairRun = _run;
    if (_arrow) _arrow->SetActive(false);
    // Put down during "Great!" or either explanation: a player who has made the move needs no explanation of it.
    if (_states == States::third || _states == States::forth || _states == States::fifth) {
        if (_textMsg) _textMsg->text = "";
        _states = States::fifth;  // the explanations still due are dropped; "Well Done." follows
    }
    thisUpdate = nullptr;
    Stop_Shape_Anim();
    Invoke("OpenBoard", kOpenBoardDelay);
}

bool Tutorial_Manager::LeftForAnotherGame() {
    // A pair that is gone while it still held its tiles was not placed: a new game emptied the tray.
    bool left = false;
    for (size_t i = 0; i < _shapesObjs.size() && i < _pairHeldTiles.size(); ++i) {
        if (GameObject* pair = _shapesObjs[i].get())
            _pairHeldTiles[i] = pair->transform.childCount() > 0;
        else if (_pairHeldTiles[i])
            left = true;
    }
    return left;
}

void Tutorial_Manager::HandOverBoard() {
    // The new game gets the whole board, open where it is free and lit, and no more lesson messages.
    const Color c = colourOfFirstCell();
    const int n = gridLength();
    for (int r = 0; r < n; ++r) {
        for (int col = 0; col < n; ++col) {
            GridElement* cell = cellAt(r, col);
            if (!cell) continue;
            setCollider(cell, !cell->HasChild());
            if (Sprite* s = spriteOf(cell)) s->color = Color{c.r, c.g, c.b, 1};
        }
    }
    Stop_Shape_Anim();
    if (_arrow) _arrow->SetActive(false);
    // The board is lit again, so no step's dimming holds any more: a later lesson must dim it afresh.
    _prevNumber = 10;
    _shapesObjs.clear();
    _pairHeldTiles.clear();
    _states = States::sixth;
    thisUpdate = nullptr;
    gameObject()->SetActive(false);
}

const InvokeMap* Tutorial_Manager::invokables() const {
    static const InvokeMap m = MakeInvokeMap<Tutorial_Manager>({
        {"StartTutorial_Delay", &Tutorial_Manager::StartTutorial_Delay},
        {"setMsg3", &Tutorial_Manager::setMsg3},
        {"setMsg4", &Tutorial_Manager::setMsg4},
        {"setMsg5", &Tutorial_Manager::setMsg5},
        {"startUpdate", &Tutorial_Manager::startUpdate},
        {"DisableTutorial", &Tutorial_Manager::DisableTutorial},
        {"OpenBoard", &Tutorial_Manager::OpenBoard},
    });
    return &m;
}

bool Tutorial_Manager::IsRunning() const { return gameObject() && gameObject()->activeSelf(); }

void Tutorial_Manager::StartTutorial() {
    ++_run;
    // A lesson replayed from the settings is a new game for the statistics too.
    if (GameStats::_instance) GameStats::_instance->StartOfGame();
    if (GameManager::_instance) GameManager::_instance->isGameOver = false;
    gameObject()->SetActive(true);
    if (_arrow) _arrow->SetActive(false);
    _states = States::first;
    GenerateTutorial_Shapes();
    _shapesObjs.clear();
    if (TileManager::_instance) {
        const auto& tray = TileManager::_instance->numberTileList;
        for (size_t i = 0; i < tray.size() && i < 2; ++i) _shapesObjs.push_back(tray[i]);
    }
    _pairHeldTiles.assign(_shapesObjs.size(), true);
    DisableColliders();
    Invoke("StartTutorial_Delay", 0);
}

void Tutorial_Manager::StartTutorial_Delay() {
    GenerateDummyShape();
    if (InputManager::instance) InputManager::instance->canTakeInput = true;
    thisUpdate = &Tutorial_Manager::GetInput;
    // The panel is up: welcome the player, which opens the way to the later messages.
    if (_states == States::first) SetTextMessage(1, _welcomeDuration);
}

void Tutorial_Manager::GenerateTutorial_Shapes() {
    if (TileManager::_instance) {
        TileManager::_instance->GenerateShape_OnLoad(0, static_cast<int>(ShapeType::Shape_2_1), {3, 4});
        TileManager::_instance->GenerateShape_OnLoad(1, static_cast<int>(ShapeType::Shape_2_1), {1, 2});
    }
    if (AudioClip_Manager::_instance) AudioClip_Manager::_instance->Play_slideShape_Sound();
}

void Tutorial_Manager::DisableColliders() {
    for (const auto& s : _shapesObjs)
        if (BoxCollider* box = colliderOf(s)) box->setEnabled(false);
}

void Tutorial_Manager::GenerateDummyShape() {
    // Copies of an earlier lesson would otherwise stay on screen, still looping.
    for (auto& old : _shapes)
        if (GameObject* go = old.get()) Destroy(go);
    _shapes.assign(2, Ref<GameObject>());
    if (!TileManager::_instance) return;
    const auto& tray = TileManager::_instance->numberTileList;
    for (int index = 0; index < 2; ++index) {
        if (index >= static_cast<int>(tray.size()) || !tray[index]) continue;
        GameObject* copy = Instantiate(tray[index].get(), gameObject());
        copy->transform.SetParent(&gameObject()->transform, false);
        copy->name = "Hint" + std::to_string(index);
        if (auto* box = copy->GetComponent<BoxCollider>()) box->setEnabled(false);
        const float fi = static_cast<float>(index);
        copy->transform.localPosition = {140 * fi - 140, -240, 0};
        copy->transform.localScale = {0.6f, 0.6f, 0.6f};

        // An empty sprite on the root fades everything below it.
        auto* fade = copy->GetComponent<Sprite>();
        if (!fade) fade = copy->AddComponent<Sprite>();
        fade->color = Color::From(Color32{255, 255, 255, static_cast<uint8_t>(kHintAlpha)});

        auto* pos = copy->GetComponent<TweenPosition>();
        if (!pos) pos = copy->AddComponent<TweenPosition>();
        pos->onFinished.clear();
        pos->from = {140 * fi - 140, -220, 0};
        pos->to = {120 * fi - 120, 20, 0};
        pos->style = LoopStyle::Loop;
        pos->duration = kHintLoop;
        pos->curve = _posCurve;
        pos->Play(true);
        pos->ResetToBeginning();
        pos->setEnabled(false);

        auto* scale = copy->GetComponent<TweenScale>();
        if (!scale) scale = copy->AddComponent<TweenScale>();
        scale->onFinished.clear();
        scale->from = {0.6f, 0.6f, 1};
        scale->to = {1, 1, 1};
        scale->style = LoopStyle::Loop;
        scale->duration = kHintLoop;
        scale->curve = _scaleCurve;
        scale->Play(true);
        scale->ResetToBeginning();
        scale->setEnabled(false);

        // ResetToBeginning samples the start; the copy waits where it was put, out of sight, until its hint is
        // shown (left on, it would sit as a ghost just under the real pair).
        copy->transform.localPosition = {140 * fi - 140, -240, 0};
        copy->transform.localScale = {0.6f, 0.6f, 0.6f};
        copy->SetActive(false);
        _shapes[index] = copy;
    }
}

void Tutorial_Manager::GetInput() {
    if (Input::GetMouseButtonDown(0)) {
        _timer = 0;
        Stop_Shape_Anim();
        return;
    }
    if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) {
        _timer = 0;
        return;
    }
    _timer += Time::smoothDeltaTime;
    if (!(_timer > kHintIdleMin && _timer < kHintIdleMax)) return;
    _timer += 10;  // once per idle period

    auto stillInTray = [this](size_t i) {
        GameObject* go = i < _shapesObjs.size() ? _shapesObjs[i].get() : nullptr;
        return go && go->transform.childCount() > 0;
    };
    if (stillInTray(0)) {
        Start_Shape_Anim(0);
        return;
    }
    if (stillInTray(1)) {
        if (_states == States::second) {
            SetTextMessage(2, 2);
            thisUpdate = nullptr;
            // The second pair can go down at once; the explanations still follow on their times.
            SetGridForTutorial(1);
            if (_shapesObjs.size() > 1)
                if (BoxCollider* box = colliderOf(_shapesObjs[1])) box->setEnabled(true);
        } else {
            Start_Shape_Anim(1);
        }
        return;
    }
    OpenBoard();
}

void Tutorial_Manager::OpenBoard() {
    thisUpdate = nullptr;
    // Once per lesson, and never for a lesson already handed over or skipped.
    if (_endRun == _run || _states == States::sixth) return;
    // As the idle step that ends a lesson does: a lesson replayed later shows its first hint after a touch.
    if (_timer < 10) _timer += 10;
    // Both pairs are down: the whole board is lit and open again.
    const Color c = colourOfFirstCell();
    const int n = gridLength();
    for (int r = 0; r < n; ++r) {
        for (int col = 0; col < n; ++col) {
            GridElement* cell = cellAt(r, col);
            setCollider(cell, true);
            if (Sprite* s = spriteOf(cell)) s->color = Color{c.r, c.g, c.b, 1};
        }
    }
    Invoke("setMsg5", 0.5f);
    _endRun = _run;
    Invoke("DisableTutorial", 4.5f);
}

void Tutorial_Manager::Start_Shape_Anim(int _number) {
    SetGridForTutorial(_number);
    for (size_t i = 0; i < 2; ++i) {
        if (i < _shapes.size())
            if (GameObject* hint = _shapes[i].get()) hint->SetActive(false);
        if (i < _shapesObjs.size())
            if (BoxCollider* box = colliderOf(_shapesObjs[i])) box->setEnabled(false);
    }
    if (_number >= 0 && static_cast<size_t>(_number) < _shapesObjs.size())
        if (BoxCollider* box = colliderOf(_shapesObjs[_number])) box->setEnabled(true);
    Enable_Shape_Anim(_number);
    if (_number >= 0 && static_cast<size_t>(_number) < _shapes.size())
        if (GameObject* hint = _shapes[_number].get()) hint->SetActive(true);
}

void Tutorial_Manager::Stop_Shape_Anim() {
    for (auto& s : _shapes) {
        if (GameObject* hint = s.get()) {
            hint->transform.localPosition = {-500, -1000, 0};
            hint->SetActive(false);
        }
    }
}

void Tutorial_Manager::Enable_Shape_Anim(int _number) {
    if (_number < 0 || static_cast<size_t>(_number) >= _shapes.size()) return;
    GameObject* hint = _shapes[_number].get();
    if (!hint) return;
    if (auto* pos = hint->GetComponent<TweenPosition>()) {
        pos->Play(true);
        pos->ResetToBeginning();
        pos->setEnabled(true);
    }
    if (auto* scale = hint->GetComponent<TweenScale>()) {
        scale->Play(true);
        scale->ResetToBeginning();
        scale->setEnabled(true);
    }
}

void Tutorial_Manager::SetGridForTutorial(int _number) {
    if (_number == _prevNumber) return;
    _prevNumber = _number;
    const Color c = colourOfFirstCell();
    const int n = gridLength();
    for (int r = 0; r < n; ++r) {
        for (int col = 0; col < n; ++col) {
            GridElement* cell = cellAt(r, col);
            Sprite* s = spriteOf(cell);
            if (r == kTutorialRow && (col == 2 * _number || col == 2 * _number + 1)) {
                setCollider(cell, true);
                if (s) s->color = Color{c.r, c.g, c.b, 1};
            } else {
                setCollider(cell, false);
                if (s) s->setAlpha(kDimAlpha / 255.0f);
            }
        }
    }
}

void Tutorial_Manager::SetTextMessage(int _msgCode, float _duration) {
    struct Message {
        States required;
        int fontSize;
        Vec3 position;
        const char* text;
    };
    // The short messages as large as the welcome; the two explanations a little smaller, so that the label
    // breaks them into two lines clear of the banner; the last smaller still: it shows under a freshly dealt
    // tray, whose tallest shapes leave it two short lines above the banner.
    static const Message messages[] = {
        {States::first, 40, {0, 30, 0}, "Welcome to \n Zumlo!"},
        {States::second, 40, {0, 30, 0}, "Great!"},
        {States::third, kExplanationFontSize, {0, 40, 0}, "Make a row or a column add up to 10 -->"},
        {States::forth, kExplanationFontSize, {0, 40, 0}, "Now, Try to zumlo. -->"},
        {States::fifth, kLastMessageFontSize, {0, 30, 0}, "Well Done.\n Enjoy the game!!"},
    };
    if (_msgCode < 1 || _msgCode > 5) return;
    const Message& m = messages[_msgCode - 1];
    if (_states != m.required) return;
    if (_textMsg) {
        _textMsg->fontSize = m.fontSize;
        _textMsg->transform().localPosition = m.position;
        _textMsg->text = m.text;
    }
    RefreshMessageColour();
    // Messages 3 and 4 speak of the second pair: the arrow points at it in the tray.
    if (_arrow) _arrow->SetActive(_msgCode == 3 || _msgCode == 4);
    if (_MsgTweenAlpha) {
        // The message is fully there after a short fade; `_duration` still paces the messages that follow.
        _MsgTweenAlpha->duration = std::min(_duration, kMessageFadeMax);
        _MsgTweenAlpha->to = 1;
        _MsgTweenAlpha->Play(true);
        _MsgTweenAlpha->ResetToBeginning();
        _MsgTweenAlpha->setEnabled(true);
    }
    _states = static_cast<States>(static_cast<int32_t>(m.required) + 1);
    switch (_msgCode) {
        case 2: Invoke("setMsg3", 2); break;
        case 3: Invoke("setMsg4", _duration); break;
        case 4:
            _timer = 0;
            Invoke("startUpdate", _duration);
            break;
        default: break;
    }
}

bool Tutorial_Manager::SecondPairPlaced() const {
    if (_shapesObjs.size() < 2) return false;
    for (const auto& ref : _shapesObjs)
        if (GameObject* pair = ref.get(); pair && pair->transform.childCount() > 0) return false;
    return true;
}

void Tutorial_Manager::setMsg3() { SetTextMessage(3, 5); }
void Tutorial_Manager::setMsg4() { SetTextMessage(4, 4); }
void Tutorial_Manager::setMsg5() { SetTextMessage(5, 4); }
void Tutorial_Manager::startUpdate() {
    // A lesson already handed over, skipped or past its move takes no more steps.
    if (_states == States::sixth || _secondPairRun == _run) return;
    thisUpdate = &Tutorial_Manager::GetInput;
}

void Tutorial_Manager::Skip() {
    if (!IsRunning()) return;
    // Straight into a normal game: the lesson's pairs and tiles go, a fresh tray is dealt and saved.
    HandOverBoard();
    if (TileManager::_instance) TileManager::_instance->DeleteAllShapes();
    if (GridManager::_instance) GridManager::_instance->ResetGrid();
    if (SumManager::_instance) SumManager::_instance->Reset();
    if (HUD_Manager::_instance) HUD_Manager::_instance->Reset();
    if (TileManager::_instance) TileManager::_instance->Reset();
    if (InputManager::instance) InputManager::instance->canTakeInput = true;
}

void Tutorial_Manager::DisableTutorial() {
    // A lesson replayed before the previous one's delayed end keeps its panel.
    if (_endRun != _run) return;
    gameObject()->SetActive(false);
}

void Tutorial_Manager::RefreshMessageColour() {
    if (!_textMsg) return;
    const Sprite* band = _bottomBand ? _bottomBand : _topBand;
    if (!band) return;
    // Light text on a dark band, dark text on a light one (relative luminance).
    const Color b = band->color;
    const float luminance = 0.2126f * b.r + 0.7152f * b.g + 0.0722f * b.b;
    const Color text = luminance < 0.5f ? _lightText : _darkText;
    _textMsg->color = Color{text.r, text.g, text.b, _textMsg->color.a};
}

}  // namespace zumlo
