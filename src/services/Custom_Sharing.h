#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/device/Share.h"

namespace zumlo {

// Recommends the game through the device's share action: a picture in the data folder, a short text with
// the store's web link.
class Custom_Sharing : public SharedBehaviour<Custom_Sharing, ClaimAt::Start> {
public:
    Texture2D iconShare;  // the picture Share sends
    static inline Custom_Sharing* instance = nullptr;
    std::vector<std::string> path;  // the files of the last share: the picture
    std::string message;            // the text of the last share

    void Share();
    void ShareSpecificTexture(const Texture2D& picture);
    // Shares these words alone, with the store's web link.
    void ShareText(const std::string& text);
    void DelayShare();
    void ShareAndroid(const std::string& body, const std::string& subject, const std::string& url,
                      const std::vector<std::string>& filePaths, const std::string& mimeType, bool chooser,
                      const std::string& chooserTitle);

    const InvokeMap* invokables() const override;
};

}  // namespace zumlo
