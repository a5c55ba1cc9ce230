#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Curve.h"

namespace zumlo {

class Label;
class Sprite;
class TweenAlpha;

// The guided first game: two fixed pairs, a dimmed board with one open pair of cells per move, a looping
// half-transparent hint while the player is idle, and short messages in one label.
class Tutorial_Manager : public SharedBehaviour<Tutorial_Manager> {
public:
    enum class States : int32_t { first = 0, second = 1, third = 2, forth = 3, fifth = 4, sixth = 5 };
    using ThisUpdate = void (Tutorial_Manager::*)();

    static inline Tutorial_Manager* _instance = nullptr;

    Curve _scaleCurve = Curves::EaseInOut;
    Curve _posCurve = Curves::EaseInOut;
    std::vector<Ref<GameObject>> _shapes;      // the two hint copies, once made
    std::vector<Ref<GameObject>> _shapesObjs;  // the two tray shapes of the lesson, slot 0 and slot 1
    ThisUpdate thisUpdate = nullptr;
    float _timer = 0;
    int32_t _prevNumber = 10;
    Part<Label> _textMsg;
    Part<TweenAlpha> _MsgTweenAlpha;
    States _states = States::first;

    // How long the welcome message takes to fade in once the panel has appeared.
    float _welcomeDuration = 2.0f;
    // The bands behind the panel; the message colour is chosen against them so it reads in every theme.
    Part<Sprite> _topBand;
    Part<Sprite> _bottomBand;
    Color _lightText{1, 1, 1, 1};
    Color _darkText{0.13f, 0.13f, 0.16f, 1};

    static constexpr float kHintIdleMin = 0.1f;
    static constexpr float kHintIdleMax = 2.0f;
    static constexpr float kHintLoop = 1.5f;
    static constexpr int kHintAlpha = 128;
    static constexpr int kDimAlpha = 64;
    static constexpr int kTutorialRow = 2;
    static constexpr float kMessageFadeMax = 0.5f;
    static constexpr float kOpenBoardDelay = 0.1f;  // after the second pair lands
    static constexpr int kLastMessageFontSize = 30;
    static constexpr int kExplanationFontSize = 32;  // messages 3 and 4: two lines between the tray and the banner

    Part<GameObject> _arrow;  // shown with messages 3 and 4, pointing at the second pair

    void Start() override;
    void Update() override;
    const InvokeMap* invokables() const override;

    void StartTutorial();
    void StartTutorial_Delay();
    void GenerateTutorial_Shapes();
    void DisableColliders();
    void GenerateDummyShape();
    void GetInput();
    void Start_Shape_Anim(int _number);
    void Stop_Shape_Anim();
    void Enable_Shape_Anim(int _number);
    void SetGridForTutorial(int _number);
    void SetTextMessage(int _msgCode, float _duration);
    void setMsg3();
    void setMsg4();
    void setMsg5();
    void startUpdate();
    void DisableTutorial();
    // Both pairs are down: the whole board lit and open, then the closing message and the lesson's end.
    void OpenBoard();
    // The "Skip" button: ends the lesson into a normal game at once.
    void Skip();

    // True while the lesson's panel is shown.
    bool IsRunning() const;
    // Lessons started so far in this run of the app.
    int runs() const { return _run; }

private:
    void RefreshMessageColour();
    bool LeftForAnotherGame();
    void HandOverBoard();
    bool SecondPairPlaced() const;
    void WatchForTheSecondPair();
    std::vector<bool> _pairHeldTiles;  // per lesson pair: still held its tiles when last seen
    int _run = 0;
    int _endRun = -1;         // the lesson whose delayed end was scheduled
    int _secondPairRun = -1;  // the lesson whose second pair was seen placed
};

}  // namespace zumlo
