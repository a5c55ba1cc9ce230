#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "scene/SceneContext.h"

namespace zumlo {

class GameObject;
class TileElement;

// How closely a carrying finger steers: it stops once the tile has stayed within `tolerance` UI units of
// its target for `steadyFrames` frames in a row, or after `maxFrames`.
struct Steering {
    int maxFrames = 180;
    int steadyFrames = 4;
    float tolerance = 2.0f;
    // As a person does: wait until a dealt shape has settled in its slot, and lift it off the tray before
    // steering. Tests that look at the carry itself start steering at once.
    bool asAPlayer = true;
};

struct RunnerOptions {
    std::string dataDir;  // "" = a fresh temporary folder, removed when the runner goes
    uint64_t seed = 1;
    int width = 540, height = 960;
    // What a new player gets unless asked otherwise: the lesson on the first game and the consent question.
    bool tutorialDone = false;         // true: the first game is a normal one, not the lesson
    bool consentAnswered = false;      // true: the consent question was answered (accepted) in an earlier run
    std::map<std::string, int> prefs;  // written before the scene is built
    // Where the consent check looks the country up. By default a closed local port: the lookup fails at
    // once and the game takes its fallback, so no run of the tests reaches the outside network.
    std::string countryLookupUrl = "http://127.0.0.1:9/json";
    std::string resourcesDir;  // "" = the source tree's resources/
    bool echoLog = false;
    std::optional<int> date;  // the daily game's today (days since 1970-01-01); none: the clock's UTC day
};

struct Options;
// A player's run from the command line's (or the page's) options, in the given data folder: the seed given or
// one from the clock, the screen size, the country lookup ("" = the settings asset's address).
RunnerOptions PlayerRun(const Options& options, std::string dataDir);

// The whole game on the headless front end, driven as a player would: taps, drags and waiting game time.
// Positions are UI local units (origin at the screen centre, y up, 360 to a world unit).
class GameRunner {
public:
    explicit GameRunner(RunnerOptions options = {});
    // The same over another front end (the window); pointer input is then injected into the frames.
    GameRunner(RunnerOptions options, std::unique_ptr<Backend> frontEnd);
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    HeadlessBackend& backend() { return *headless_; }  // headless runs only
    HeadlessBackend* headless() { return headless_; }
    Backend& frontEnd() { return *backend_; }
    SceneContext& ctx() { return *ctx_; }
    const std::string& dataDir() const { return dataDir_; }

    void Step(int frames = 1);
    void Wait(float seconds);
    // The daily game's today from now on (days since 1970-01-01), as the clock would bring it: a menu that is
    // up shows the day's daily at once.
    void SetDate(int day);
    // Steps until `condition` holds; false when `timeout` seconds of game time pass first.
    bool WaitUntil(const std::function<bool()>& condition, float timeout = 5);

    void Press(float x, float y);
    void Move(float x, float y);
    void Release(float x, float y);
    float pointerX() const { return pointerX_; }
    float pointerY() const { return pointerY_; }

    // Taps the live, shown button with this object name, or else the one whose label shows this text.
    bool Tap(const std::string& nameOrText);
    GameObject* FindButton(const std::string& nameOrText) const;
    // Whether a tap at the button's centre reaches it, rather than a screen or a box in front of it.
    bool ButtonOnTop(const GameObject* button) const;
    // Centre of an object's collider (or its position) in UI local units.
    Vec3 UIPosition(const GameObject* obj) const;

    // Presses on the tray shape of `slot` (0..2) and steers the finger until the shape's first tile lies over
    // cell (row, col); the finger stays down. The finger's position (UI units), or nothing when the slot is
    // empty.
    std::optional<Vec3> CarryTo(int slot, int row, int col, Steering steering = {});
    // Moves the held finger, by where `tile` actually is, until the tile lies over `target` (UI units), as a
    // person does by eye: the carrying styles lift and smooth the shape differently, this works for both.
    Vec3 SteerTo(const Ref<TileElement>& tile, Vec3 target, Vec3 finger, Steering steering = {});
    // CarryTo, then lets go, and waits (at most 5 s) until the game takes input again or has ended, unless
    // `waitForInput` is false. False when the slot is empty.
    bool Drag(int slot, int row, int col, bool waitForInput = true);
    GameObject* TrayShape(int slot) const;
    Vec3 CellUIPosition(int row, int col) const;
    bool InputAllowed() const;

    // What a player could see, and what the save file holds, as JSON.
    nlohmann::json DumpState() const;
    bool Screenshot(const std::string& pngPath);

private:
    Vec3 toPixels(float x, float y) const;
    void pointer(PointerEvent::Type type, float x, float y);

    std::string dataDir_;
    bool ownsDataDir_ = false;
    bool deviceOpen_ = false;
    float pointerX_ = 0, pointerY_ = 0;
    std::unique_ptr<Backend> backend_;
    HeadlessBackend* headless_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SceneContext> ctx_;
};

}  // namespace zumlo
