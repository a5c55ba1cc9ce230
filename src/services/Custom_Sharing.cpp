/*
 * Prepares a share and sends it a moment later. A request stores its text and file list in message
 * and path, then schedules DelayShare, which reads both fields and has ShareAndroid build and
 * start the intent. Because the fields are the only hand-over, a second request made before the
 * delay runs out replaces what the first would have sent.
 */
#include "services/Custom_Sharing.h"

#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/storage/Files.h"
#include "services/Custom_IDN.h"

namespace zumlo {

void Custom_Sharing::Share() { ShareSpecificTexture(iconShare); }

void Custom_Sharing::ShareSpecificTexture(const Texture2D& picture) {
    const std::vector<uint8_t> png = picture.EncodeToPNG();
    path = {Application::persistentDataPath + "/screenshot.png"};
    // The first picture stays: a later share never replaces it.
    if (!Files::Exists(path[0])) {
        std::string error;
        // An empty encoding must not reach the disk: the file would then exist and keep every
        // later picture out.
        if (png.empty())
            Log::Write("share: no picture to write");
        else if (!Files::WriteAtomic(path[0], std::string(png.begin(), png.end()), &error))
            Log::Write("share: cannot write " + path[0] + ": " + error);
    }
    message = "Awesome Puzzle game. Try it! " + Custom_IDN::GetRateHttpLink();
    Invoke("DelayShare", 0.1f);
}

void Custom_Sharing::ShareText(const std::string& text) {
    // Drops the picture of an earlier share, which would otherwise still be listed when DelayShare
    // runs.
    path.clear();
    message = text;
    Invoke("DelayShare", 0.1f);
}

void Custom_Sharing::DelayShare() {
    ShareAndroid(message, Application::productName, Custom_IDN::GetRateHttpLink(), path, "text/html", false,
                 "Select sharing app");
}

void Custom_Sharing::ShareAndroid(const std::string& body, const std::string& subject, const std::string& url,
                                  const std::vector<std::string>& filePaths, const std::string& mimeType, bool chooser,
                                  const std::string& chooserTitle) {
    ShareIntent intent;
    intent.setAction(ShareAction::ACTION_SEND);
    intent.setType(mimeType);
    intent.putExtra(ShareAction::EXTRA_SUBJECT, subject);
    intent.putExtra(ShareAction::EXTRA_TEXT, body);
    // The link and the file list are alternatives: with a link the files are not attached.
    if (!url.empty()) {
        intent.putExtra(ShareAction::EXTRA_STREAM, url);
    } else if (!filePaths.empty()) {
        std::vector<std::string> uris;
        for (auto& p : filePaths) uris.push_back("file://" + p);
        intent.putParcelableArrayListExtra(ShareAction::EXTRA_STREAM, std::move(uris));
    }
    intent.chooser = chooser;
    if (chooser) intent.chooserTitle = chooserTitle;
    ShareAction::StartActivity(intent);
}

const InvokeMap* Custom_Sharing::invokables() const {
    // The key must match the text given to Invoke, which names the delayed call.
    static const InvokeMap m = MakeInvokeMap<Custom_Sharing>({{"DelayShare", &Custom_Sharing::DelayShare}});
    return &m;
}

}  // namespace zumlo
