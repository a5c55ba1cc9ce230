/*
 * Finds out where the player is and settles the consent answer from that. CheckGDPR starts an HTTP
 * request, Update polls it frame by frame, and ParseText turns the reply into CurrentCountry,
 * falling back to GB on failure. EnablePopupStart then either leaves the screen up for an answer
 * or settles it from the stored one or the country list. Stored, automatic and clicked answers
 * alike pass through ApplyGDPR, the single place that tells the facade.
 */
#include "services/GDPR.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/Application.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/PrefKeys.h"
#include "platform/ui/Widget.h"
#include "services/Custom_IDN.h"

namespace zumlo {

GDPR* GDPR::Instance() {
    if (!_instance && Scene::current()) _instance = Scene::current()->FindObjectOfType<GDPR>();
    return _instance;
}

void GDPR::OnDestroy() {
    request_.reset();  // an abandoned lookup is released with the screen
}

void GDPR::CheckGDPR() {
    // The panel stays hidden while the lookup runs; EnablePopupStart shows it once the country is
    // settled.
    if (ChildObjGDPR) ChildObjGDPR->SetActive(false);
    if (TitleText) TitleText->text = Application::productName + " GDPR";
    GetCountryCode();
}

void GDPR::GetCountryCode() { GetRequest(lookupAddress); }

void GDPR::GetRequest(const std::string& address) {
    // Kept for the log lines in Update, which runs long after this call has returned.
    requestAddress_ = address;
    request_ = net::HttpRequest::Get(address, lookupTimeout);
}

// The rest of the lookup routine: it resumes here on the first frame after the reply (or the failure) came.
void GDPR::Update() {
    if (!request_ || !request_->isDone()) return;
    const net::HttpResponse response = request_->response();
    // Releasing the request makes the reply count once; if it were kept, the next frame would find
    // it done and parse it again. The response is copied out first because the request goes away
    // here.
    request_.reset();

    // The reply also tells the player's address and whereabouts; the log keeps only what the game reads.
    const std::string logged = ReplyForLog(response.body);
    Log::Write("   " + logged);
    const std::string piece = requestAddress_.substr(requestAddress_.rfind('/') + 1);
    if (response.networkError) {
        Log::Write(piece + ": Error: " + response.error);
        // Empty text stands for a failed lookup, so ParseText still runs and the screen does not
        // wait forever.
        ParseText("");
    } else {
        Log::Write(piece + ":\nReceived: " + logged);
        ParseText(response.body);
    }
}

std::string GDPR::ReplyForLog(const std::string& reply) {
    if (reply.empty()) return reply;
    std::string why;
    const nlohmann::json doc = Json::ParseObject(reply, &why);
    // A reply that does not parse is described by its size and the parser's reason instead of
    // being quoted.
    if (doc.is_discarded()) return "(" + std::to_string(reply.size()) + " bytes that are " + why + ")";
    nlohmann::json kept = nlohmann::json::object();
    if (auto it = doc.find("countryCode"); it != doc.end()) kept["countryCode"] = *it;
    return kept.dump();
}

std::string GDPR::CountryCodeOf(const std::string& reply, std::string* problem) {
    auto fail = [problem](const std::string& why) {
        if (problem) *problem = why;
        return std::string();
    };
    std::string why;
    const nlohmann::json doc = Json::ParseObject(reply, &why);
    if (doc.is_discarded()) return fail("the reply is " + why);
    auto it = doc.find("countryCode");
    if (it == doc.end()) return fail("the reply has no \"countryCode\"");
    if (!it->is_string()) return fail("\"countryCode\" is not a text");
    const std::string code = it->get<std::string>();
    // "GBR" fails on its length and "G1" on its second character. The casts matter because isalpha
    // is undefined for negative char values, which bytes above 127 can be.
    if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
        !std::isalpha(static_cast<unsigned char>(code[1])))
        return fail("\"countryCode\" is not a two-letter code");
    return code;
}

void GDPR::ParseText(const std::string& text) {
    if (text.empty()) {
        CurrentCountry = "GB";
    } else {
        std::string problem;
        const std::string code = CountryCodeOf(text, &problem);
        if (code.empty()) {
            Log::Write("Country lookup: " + problem + "; taking the player to be in GB");
            CurrentCountry = "GB";
        } else {
            CurrentCountry = code;
            Log::Write("Yupieeeee  ============ Got Country Code ==============  " + CurrentCountry);
        }
    }
    EnablePopupStart();
}

void GDPR::EnablePopupStart() {
    if (ChildObjGDPR) ChildObjGDPR->SetActive(true);
    int consent = PrefKeys::GetGDPRConsent();
    // An unknown stored number is treated as unanswered for this run only; the preference itself
    // changes when an answer is given.
    if (consent != PrefKeys::ConsentUnanswered && consent != PrefKeys::ConsentRejected &&
        consent != PrefKeys::ConsentAccepted) {
        Log::Warn("GDPR_Consent holds " + std::to_string(consent) + ", which is no answer; asking again");
        consent = PrefKeys::ConsentUnanswered;
    }
    if (consent == PrefKeys::ConsentAccepted)
        ApplyGDPR(true);
    else if (consent == PrefKeys::ConsentRejected)
        ApplyGDPR(false);
    if (consent != PrefKeys::ConsentUnanswered) CloseGDPR();
    isGDPRCountry = std::find(GDPR_RequireCountryList.begin(), GDPR_RequireCountryList.end(), CurrentCountry) !=
                    GDPR_RequireCountryList.end();
    // Outside the listed countries acceptance is saved and reported without asking, even when an
    // answer was already stored.
    if (!isGDPRCountry) AcceptBtnClick();
    Log::Write(std::string(isGDPRCountry ? "True" : "False") +
               " =================================== " + CurrentCountry);
}

// Brings back the whole screen after CloseGDPR, without a new lookup.
void GDPR::EnablePopup() { gameObject()->SetActive(true); }

void GDPR::AcceptBtnClick() {
    Log::Write("GDPR Accept");
    // The answer is saved before it is reported, so a facade that reads the preference during
    // ApplyGDPR finds the new value.
    PrefKeys::SetGDPRConsent(PrefKeys::ConsentAccepted);
    ApplyGDPR(true);
    CloseGDPR();
}

void GDPR::RejectBtnClick() {
    Log::Write("GDPR Reject");
    PrefKeys::SetGDPRConsent(PrefKeys::ConsentRejected);
    ApplyGDPR(false);
    CloseGDPR();
}

void GDPR::PrivacyPolicyClick() { Application::OpenURL(Custom_IDN::Settings().PrivacyPolicyURL); }

void GDPR::ApplyGDPR(bool consent) {
    isGDPRConsentYes = consent;
    Custom_IDN::GDPRGiven(consent);
}

void GDPR::CloseGDPR() { gameObject()->SetActive(false); }

}  // namespace zumlo
