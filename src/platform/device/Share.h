#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zumlo {

// A picture in memory: RGBA, 8 bits per channel, rows from the top. A picture marked `screen` stands for
// what is on screen now and is taken from the front end when it is encoded.
struct Texture2D {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    bool screen = false;

    static Texture2D Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    static Texture2D Screen();
    bool empty() const { return !screen && (width <= 0 || height <= 0); }
    // PNG bytes; empty when there is nothing to encode (or the screen cannot be captured).
    std::vector<uint8_t> EncodeToPNG() const;
};

// The device's send action, as an intent with its extras in the order they were put.
struct ShareIntent {
    std::string action;  // "android.intent.action.SEND"
    std::string type;    // MIME type
    struct Extra {
        std::string name;                 // "android.intent.extra.SUBJECT", ".TEXT", ".STREAM"
        std::vector<std::string> values;  // one value, or a list (file:// addresses)
    };
    std::vector<Extra> extras;
    bool chooser = false;
    std::string chooserTitle;

    void setAction(const std::string& a) { action = a; }
    void setType(const std::string& t) { type = t; }
    void putExtra(const std::string& name, const std::string& value) { extras.push_back({name, {value}}); }
    void putParcelableArrayListExtra(const std::string& name, std::vector<std::string> values) {
        extras.push_back({name, std::move(values)});
    }
    const Extra* extra(const std::string& name) const;
};

// How a share left the game: through the device's share sheet (shared, or dismissed by the player), copied to the
// clipboard for the player to paste, or not at all.
enum class ShareOutcome { Sheet, Copied, Failed };

namespace ShareAction {
inline constexpr const char* ACTION_SEND = "android.intent.action.SEND";
inline constexpr const char* EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
inline constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";
inline constexpr const char* EXTRA_STREAM = "android.intent.extra.STREAM";

// Starts the send action: the front end offers the subject and the text to the device's share sheet where it has
// one (a phone's browser), and copies the text to the clipboard where it has not. The intent is kept for whoever
// wants to look (tests, the log).
void StartActivity(const ShareIntent& intent);
const ShareIntent& LastIntent();
int StartedCount();

// The front end says how the last share went, at once or when the device answers (a page's share sheet and
// clipboard answer later); the game takes it from the frame loop, once.
void ReportOutcome(ShareOutcome outcome);
std::optional<ShareOutcome> TakeOutcome();

// How the front end captures the screen as PNG bytes; set by whoever owns the engine. Unset: no capture.
void SetScreenCapture(std::function<bool(std::vector<uint8_t>& png)> capture);
bool CaptureScreen(std::vector<uint8_t>& png);
}  // namespace ShareAction

// PNG bytes of an RGBA picture (no compression library needed: stored deflate blocks).
std::vector<uint8_t> EncodePNG(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace zumlo
