#pragma once
#include <string>

namespace zumlo {

class Backend;

// What the game asks of the device it runs on.
class Application {
public:
    static inline std::string persistentDataPath = ".";
    static inline std::string productName = "Zumlo";
    static inline std::string identifier = "com.zumlo.game";
    static inline std::string resourcesPath = "resources";
    static inline int targetFrameRate = 60;
    static inline bool internetReachable = true;

    static void OpenURL(const std::string& url);
    static void SetClipboardText(const std::string& text);
    static const std::string& lastOpenedURL() { return lastURL_; }

    static void SetBackend(Backend* backend) { backend_ = backend; }
    static Backend* backend() { return backend_; }

private:
    static inline Backend* backend_ = nullptr;
    static inline std::string lastURL_;
};

// One-shot vibrations of the device.
namespace Vibration {
void Vibrate(int milliseconds, int amplitude);
}

}  // namespace zumlo
