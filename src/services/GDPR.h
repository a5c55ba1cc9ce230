#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace zumlo {

class GameObject;
class Label;
namespace net {
class HttpRequest;
}

// The consent screen: looks up the player's country once per launch, asks for consent where the country's
// law requires it (accepting on the player's behalf elsewhere), keeps the answer in "GDPR_Consent" and
// reports every decision to the facade.
class GDPR : public SharedBehaviour<GDPR, ClaimAt::FirstUse> {
public:
    Part<Label> TitleText;
    std::vector<std::string> GDPR_RequireCountryList;
    std::string CurrentCountry = "GB";
    bool isGDPRConsentYes = false;
    bool isGDPRCountry = false;
    Part<GameObject> ChildObjGDPR;
    static inline GDPR* _instance = nullptr;

    // The lookup address; the facade's settings asset gives it (CountryLookupURL) when the screen is made.
    std::string lookupAddress;
    float lookupTimeout = 10;

    static GDPR* Instance();

    void CheckGDPR();
    void GetCountryCode();
    void GetRequest(const std::string& address);
    void ParseText(const std::string& text);
    void EnablePopupStart();
    void EnablePopup();
    void AcceptBtnClick();
    void RejectBtnClick();
    void PrivacyPolicyClick();
    void ApplyGDPR(bool consent);
    void CloseGDPR();

    // The country code in a lookup reply, or "" (with the reason in `problem`) when the reply is not a JSON
    // object with a two-letter text "countryCode".
    static std::string CountryCodeOf(const std::string& reply, std::string* problem);
    // The reply as the log shows it: only the member the game reads, never the player's address or place.
    static std::string ReplyForLog(const std::string& reply);

    // Whether the lookup is still under way.
    bool lookingUp() const { return request_ != nullptr; }

    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<net::HttpRequest> request_;
    std::string requestAddress_;
};

}  // namespace zumlo
