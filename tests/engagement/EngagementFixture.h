#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/services/Analytics.h"
#include "platform/storage/PlayerPrefs.h"

namespace zumlo::testing {

using Strings = std::vector<std::string>;

// The JSON lines of one analytics file, in order; a missing file reads as none.
inline std::vector<nlohmann::json> ReadLines(const std::string& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

// "kind:name:status" of every line, for comparing whole sequences.
inline std::vector<std::string> Summary(const std::vector<nlohmann::json>& lines, bool withInit = false) {
    std::vector<std::string> out;
    for (auto& l : lines) {
        if (!withInit && l["kind"] == "init") continue;
        std::string s = l["kind"].get<std::string>() + ":" + l["name"].get<std::string>();
        if (!l["status"].get<std::string>().empty()) s += ":" + l["status"].get<std::string>();
        out.push_back(s);
    }
    return out;
}

// A bare engine over the headless front end with a fresh data folder and in-memory preferences, for the
// components that can be tried on their own.
class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zumlo-eng-XXXXXX").string();
        dir = mkdtemp(pattern.data()) ? pattern : std::string(".");
        savedDataPath = Application::persistentDataPath;
        Application::persistentDataPath = dir;
        PlayerPrefs::OpenInMemory();
        Log::Clear();
        Time::Reset();
    }
    ~DeviceTest() override {
        Application::persistentDataPath = savedDataPath;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step();
    }
    void Wait(float seconds) {
        const double until = Time::timeAsDouble + seconds - 1e-6;
        while (Time::timeAsDouble < until) engine.Step();
    }

    std::string dir, savedDataPath;
    HeadlessBackend backend;
    Engine engine{backend};
    Scene& scene = engine.scene();
};

}  // namespace zumlo::testing
