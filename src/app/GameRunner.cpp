/*
 * Builds one complete run of the game on a backend and plays it frame by frame. The constructor
 * opens the data folder, fills in the preferences, then creates the engine and the scene on top of
 * it; the destructor takes these apart in reverse. Each press, move or release becomes one pointer
 * event fed to one engine step, and taps and waits are made of such steps. The preferences, the
 * daily game, the country lookup and the share capture are static state, so runs in one process
 * share them.
 */
#include "app/GameRunner.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/DataFolder.h"
#include "app/Options.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Share.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Widget.h"
#include "presentation/DailyGame.h"
#include "presentation/MainMenu_Handler.h"
#include "scene/SceneBuilder.h"
#include "services/TobrekSettings.h"

namespace zumlo {

RunnerOptions PlayerRun(const Options& options, std::string dataDir) {
    RunnerOptions run;
    run.dataDir = std::move(dataDir);
    // A given seed is used as it is, even 0, which is why a flag and not the value decides.
    // Otherwise the clock's tick count makes runs differ.
    run.seed = options.seedGiven ? options.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    run.width = options.width;
    run.height = options.height;
    run.countryLookupUrl = options.countryLookup;
    run.date = options.date;
    return run;
}

namespace {

// The screen picture the game has just written for sharing: a PNG of the largest window fits easily.
constexpr size_t kMaxSharePictureBytes = size_t{64} << 20;

std::string MakeTempDir() {
    // mkdtemp replaces the six X in place, so afterwards `pattern` is the folder's real path. An
    // empty result means that no folder was made.
    std::string pattern = (std::filesystem::temp_directory_path() / "zumlo-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

bool Shown(const GameObject* obj) { return obj && obj->alive() && !obj->destroyPending() && obj->activeInHierarchy(); }

// Depth first: the object's own label wins, then the first one found in child order. `obj` must
// not be null.
const Label* FirstLabel(const GameObject* obj) {
    if (auto* l = obj->GetComponent<Label>()) return l;
    for (Transform* ch : obj->transform.children())
        if (auto* l = FirstLabel(ch->gameObject())) return l;
    return nullptr;
}

}  // namespace

GameRunner::GameRunner(RunnerOptions options) : GameRunner(std::move(options), nullptr) {}

GameRunner::GameRunner(RunnerOptions options, std::unique_ptr<Backend> frontEnd) {
    dataDir_ = options.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = MakeTempDir();
        // Ownership decides the clean-up: the destructor deletes a folder made here and leaves a
        // caller's folder alone.
        ownsDataDir_ = true;
    }
    Log::Clear();
    std::string error;
    DataFolderSetup setup{dataDir_, options.resourcesDir, options.seed, options.echoLog};
    if (!PrepareDataFolder(setup, &error)) {
        // Never the files of some other folder: a run that cannot use its own plays in a scratch one.
        Log::Warn("Runner: " + error + "; playing in a temporary folder instead");
        // Both copies of the path change together: PrepareDataFolder reads the one in `setup`, the
        // share capture and the destructor read `dataDir_`.
        setup.dataDir = dataDir_ = MakeTempDir();
        ownsDataDir_ = true;
        if (!PrepareDataFolder(setup, &error)) Log::Warn("Runner: " + error);
    }
    deviceOpen_ = true;
    // Each run starts on the normal game, with the date it was given.
    DailyGame::PlayNormal();
    DailyGame::SetDate(options.date);
    // These two shortcuts give way to an explicit value for the same key in `options.prefs`, which
    // the loop below writes.
    if (options.tutorialDone && !options.prefs.count(PrefKeys::Tutorial.name)) PrefKeys::SetTutorial(1);
    if (options.consentAnswered && !options.prefs.count(PrefKeys::GDPR_Consent.name))
        PrefKeys::SetGDPRConsent(PrefKeys::ConsentAccepted);
    TobrekSettings::CountryLookupURLOverride = options.countryLookupUrl;
    for (auto& [key, value] : options.prefs) PlayerPrefs::SetInt(key, value);

    if (frontEnd) {
        backend_ = std::move(frontEnd);
    } else {
        auto headless = std::make_unique<HeadlessBackend>(options.width, options.height);
        // A plain pointer to what `backend_` owns, taken before the move. With a front end passed
        // in it stays null, and backend() must not be called.
        headless_ = headless.get();
        backend_ = std::move(headless);
    }
    engine_ = std::make_unique<Engine>(*backend_);
    ctx_ = std::make_unique<SceneContext>(engine_->scene());
    BuildGameScene(*ctx_, setup.resourcesDir.empty() ? DefaultResourcesDir() : setup.resourcesDir);

    // The share action takes its picture of the screen from this run's last frame.
    ShareAction::SetScreenCapture([this](std::vector<uint8_t>& png) {
        // The picture goes through a file because SaveScreenshot writes to a path. The file is
        // deleted right after reading, whether or not the read succeeded.
        const std::string path = dataDir_ + "/.share-capture.png";
        if (!engine_ || !engine_->SaveScreenshot(path)) return false;
        const Files::ReadResult picture = Files::ReadCapped(path, kMaxSharePictureBytes);
        Files::Delete(path);
        if (picture.status != Files::ReadResult::Status::Ok) return false;
        png.assign(picture.text.begin(), picture.text.end());
        return !png.empty();
    });
}

GameRunner::~GameRunner() {
    // The capture callback holds `this`, so it goes first. The scene context then goes before the
    // engine whose scene it was built on, and the engine before the backend it runs on.
    ShareAction::SetScreenCapture(nullptr);
    ctx_.reset();
    engine_.reset();
    backend_.reset();
    // The preference store leaves this run's file before the folder is closed and perhaps deleted.
    PlayerPrefs::OpenInMemory();
    TobrekSettings::CountryLookupURLOverride.clear();
    if (deviceOpen_) CloseDataFolder(dataDir_);
    if (ownsDataDir_ && !dataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void GameRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step();
}

void GameRunner::SetDate(int day) {
    DailyGame::SetDate(day);
    if (MainMenu_Handler::_instance) MainMenu_Handler::_instance->ShowDaily();
}

void GameRunner::Wait(float seconds) {
    // By the front end's clock, which also runs while a full-screen ad holds the game still, so a window run
    // waits as long as a headless one and no wait hangs behind an ad.
    const double until = engine_->runTime() + seconds - 1e-6;
    // The deadline lies a microsecond early, so that rounding costs no extra frame: in a 1 s wait,
    // a clock at 0.9999999 has arrived.
    engine_->WakeAtRunTime(until);
    while (engine_->runTime() < until && !engine_->quitRequested()) Step();
}

bool GameRunner::WaitUntil(const std::function<bool()>& condition, float timeout) {
    const double until = engine_->runTime() + timeout - 1e-6;
    engine_->WakeAtRunTime(until);
    // The condition is tested before any step, so one that already holds costs no frame. At the
    // deadline or on a quit it is asked one last time, and that answer is returned.
    while (!condition()) {
        if (engine_->runTime() >= until || engine_->quitRequested()) return condition();
        Step();
    }
    return true;
}

// Without a camera, two world units span the screen's height. At 540 x 960, half is 480, so world
// (0, 0) lands on pixel (270, 480) and world y 1 on 960.
Vec3 GameRunner::toPixels(float x, float y) const {
    const Vec3 world = ctx_->uiRoot->transform.TransformPoint({x, y, 0});
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(world);
    const float half = Screen::height / 2.0f;
    return {world.x * half + Screen::width / 2.0f, world.y * half + half, 0};
}

void GameRunner::pointer(PointerEvent::Type type, float x, float y) {
    pointerX_ = x;
    pointerY_ = y;
    const Vec3 px = toPixels(x, y);
    engine_->Step({PointerEvent{type, px.x, px.y, false}});
}

void GameRunner::Press(float x, float y) { pointer(PointerEvent::Type::Down, x, y); }
void GameRunner::Move(float x, float y) { pointer(PointerEvent::Type::Move, x, y); }
void GameRunner::Release(float x, float y) { pointer(PointerEvent::Type::Up, x, y); }

// The collider's centre is preferred because an object's own position need not lie in the middle
// of the area that takes taps.
Vec3 GameRunner::UIPosition(const GameObject* obj) const {
    Vec3 world = obj->transform.position();
    if (auto* col = obj->GetComponent<BoxCollider>()) {
        Vec3 lo, hi;
        col->WorldBounds(lo, hi);
        world = (lo + hi) * 0.5f;
    }
    return ctx_->uiRoot->transform.InverseTransformPoint(world);
}

// A button matching by name and on top is returned at once. Failing that, the first covered one
// with the name beats any match by text, and a text match counts only when it is on top.
GameObject* GameRunner::FindButton(const std::string& nameOrText) const {
    GameObject* byText = nullptr;
    GameObject* covered = nullptr;
    for (auto& o : engine_->scene().objects()) {
        GameObject* obj = o.get();
        if (obj->isTemplate() || !Shown(obj) || !obj->GetComponent<Button>()) continue;
        auto* col = obj->GetComponent<BoxCollider>();
        if (!col || !col->enabled()) continue;
        const Label* label = FirstLabel(obj);
        const bool byName = obj->name == nameOrText;
        if (!byName && !(label && label->text == nameOrText)) continue;
        // Prefer a button that is not hidden behind another one.
        const bool onTop = ButtonOnTop(obj);
        if (byName && onTop) return obj;
        if (byName && !covered) covered = obj;
        if (!byName && onTop && !byText) byText = obj;
    }
    return covered ? covered : byText;
}

bool GameRunner::ButtonOnTop(const GameObject* button) const {
    auto* col = button ? button->GetComponent<BoxCollider>() : nullptr;
    if (!col) return false;
    Vec3 lo, hi;
    col->WorldBounds(lo, hi);
    return Physics::PickTopmost((lo + hi) * 0.5f) == col;
}

// The position is worked out once, so the release lands where the press did even if the button
// moves in between. True means that the tap was sent, not that the button reacted.
bool GameRunner::Tap(const std::string& nameOrText) {
    GameObject* button = FindButton(nameOrText);
    if (!button) return false;
    const Vec3 at = UIPosition(button);
    Press(at.x, at.y);
    Release(at.x, at.y);
    return true;
}

bool GameRunner::Screenshot(const std::string& pngPath) {
    // A run that has not drawn yet has no picture to save, so one frame is played first.
    if (engine_->framesDrawn() == 0) Step();
    return engine_->SaveScreenshot(pngPath);
}

}  // namespace zumlo
