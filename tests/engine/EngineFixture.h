#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessBackend.h"

namespace zumlo::testing {

// Everything a Probe sees, in order: "<id>.<callback>".
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

// A component that writes its callbacks and delayed operations to the trace.
class Probe : public Behaviour<Probe> {
public:
    explicit Probe(std::string id_ = "p", bool traceUpdates_ = true) : id(std::move(id_)), traceUpdates(traceUpdates_) {}

    std::string id;
    bool traceUpdates;
    int updates = 0;
    std::function<void(Probe&)> onUpdate;  // extra work in the per-frame callback
    std::function<void(Probe&)> onPing;    // extra work in the "Ping" operation

    void Awake() override { note("Awake"); }
    void Start() override { note("Start"); }
    void Update() override {
        ++updates;
        if (traceUpdates) note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnEnable() override { note("OnEnable"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }

    void Ping() {
        note("Ping");
        if (onPing) onPing(*this);
    }
    void Pong() { note("Pong"); }
    void Again() {
        note("Again");
        Invoke("Ping", 0);
    }

    const InvokeMap* invokables() const override {
        static const InvokeMap m =
            MakeInvokeMap<Probe>({{"Ping", &Probe::Ping}, {"Pong", &Probe::Pong}, {"Again", &Probe::Again}});
        return &m;
    }

private:
    void note(const char* what) { Trace().push_back(id + "." + what); }
};

// The real engine over the headless front end: 1/60 s a frame.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() { Trace().clear(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step();
    }
    // Frames whose trace entries are wanted only from now on.
    void ClearTrace() { Trace().clear(); }

    Probe* AddProbe(GameObject* obj, const std::string& id, bool traceUpdates = true) {
        return obj->AddComponent<Probe>(id, traceUpdates);
    }
    GameObject* ProbeObject(const std::string& id, GameObject* parent = nullptr, bool traceUpdates = true) {
        GameObject* o = scene.CreateObject(id, parent);
        AddProbe(o, id, traceUpdates);
        return o;
    }

    HeadlessBackend backend;
    Engine engine{backend};
    Scene& scene = engine.scene();
};

using Strings = std::vector<std::string>;

}  // namespace zumlo::testing
