/*
 * Builds the settings object from a JSON file, starting from the defaults and replacing just the
 * members that prove usable. Load reads the file and passes its text to Parse, which lets a Reader
 * copy the members one by one. Every way out, including a missing or damaged file, goes through
 * applyOverrides, so the per-run addresses hold whatever the asset says. Callers always get an
 * object, never null, and problems show up in the log alone.
 */
#include "services/TobrekSettings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace zumlo {

namespace {

// Copies single members out of the parsed document. An absent key is silent and one of the wrong
// kind is logged; either way the target keeps the value it had. It holds references, so the
// document and the origin text must outlive it.
struct Reader {
    const nlohmann::json& doc;
    const std::string& origin;

    void complain(const std::string& key, const char* kind, const nlohmann::json& v) const {
        Log::Write("TobrekSettings asset " + origin + ": \"" + key + "\" is not " + kind + " (" + v.dump() +
                   "); keeping the default");
    }
    // The path argument only serves the log line: a bad BannerID inside androidAdId is reported as
    // "androidAdId.BannerID".
    void text(const nlohmann::json& obj, const std::string& key, std::string& out, const std::string& path) const {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (it->is_string())
            out = it->get<std::string>();
        else
            complain(path + key, "a text", *it);
    }
    void text(const std::string& key, std::string& out) const { text(doc, key, out, ""); }
    void flag(const std::string& key, bool& out) const {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        // Only JSON true and false pass; 1 or "true" is reported and the default stays.
        if (it->is_boolean())
            out = it->get<bool>();
        else
            complain(key, "true or false", *it);
    }
    void seconds(const std::string& key, float& out) const {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        // Both ends are allowed: 0 and 3600 are taken, -1 and 3601 are refused. The type test
        // comes first because get<double> throws on a text or an object.
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0 && it->get<double>() <= 3600)
            out = it->get<float>();
        else
            complain(key, "a number of seconds from 0 to 3600", *it);
    }
    void ids(const std::string& key, AdNetworkIDs& out) const {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        // A value that is no object leaves all four identifiers alone. Inside an object each is
        // judged separately, so one bad entry does not cost the others.
        if (!it->is_object()) {
            complain(key, "an object", *it);
            return;
        }
        const std::string path = key + ".";
        text(*it, "AppID", out.AppID, path);
        text(*it, "BannerID", out.BannerID, path);
        text(*it, "InterstitialID", out.InterstitialID, path);
        text(*it, "RewardedVideoID", out.RewardedVideoID, path);
    }
};

// An empty override means none was set, so an address cannot be blanked this way.
void applyOverrides(TobrekSettings& s) {
    if (!TobrekSettings::CountryLookupURLOverride.empty())
        s.CountryLookupURL = TobrekSettings::CountryLookupURLOverride;
    if (!TobrekSettings::RemoteSettingsURLOverride.empty())
        s.RemoteSettingsURL = TobrekSettings::RemoteSettingsURLOverride;
}

}  // namespace

std::shared_ptr<const TobrekSettings> TobrekSettings::Load(const std::string& folder, const std::string& name) {
    // The folder "res" with the default name gives "res/TobrekSettings.json".
    const std::string path = folder + "/" + name + ".json";
    const Files::ReadResult file = Files::ReadCapped(path, Files::kMaxDataFileBytes);
    using Status = Files::ReadResult::Status;
    // Parse applies the overrides itself, so this return needs no further step; the failure paths
    // below must do it on their own.
    if (file.status == Status::Ok) return Parse(file.text, path);
    if (file.status == Status::Missing)
        Log::Write("TobrekSettings asset " + path + " not found; using the built-in settings");
    else if (file.status == Status::Unreadable)
        Log::Write("TobrekSettings asset " + path + " cannot be read (" + file.error +
                   "); using the built-in settings");
    else
        Log::Write("TobrekSettings asset " + path + " is damaged (" + file.error + "); using the built-in settings");
    auto s = std::make_shared<TobrekSettings>();
    applyOverrides(*s);
    return s;
}

std::shared_ptr<const TobrekSettings> TobrekSettings::Parse(const std::string& text, const std::string& origin) {
    // The fresh object already holds the defaults, which is why the damaged case can return it as
    // it stands after the overrides.
    auto s = std::make_shared<TobrekSettings>();
    std::string why;
    const nlohmann::json doc = Json::ParseObject(text, &why);
    if (doc.is_discarded()) {
        Log::Write("TobrekSettings asset " + origin + " is damaged (" + why + "); using the built-in settings");
        applyOverrides(*s);
        return s;
    }
    // From here on a bad member costs only itself: its reader logs it and the next line carries
    // on.
    Reader r{doc, origin};
    r.text("Facebook_Link", s->Facebook_Link);
    r.text("Twitter_Link", s->Twitter_Link);
    r.text("Instagram_Link", s->Instagram_Link);
    r.text("Compant_Website", s->Compant_Website);
    r.text("MoreGames_iOS_Link", s->MoreGames_iOS_Link);
    r.text("MoreGames_GooglePLay_Link", s->MoreGames_GooglePLay_Link);
    r.text("PrivacyPolicyURL", s->PrivacyPolicyURL);
    r.text("LeaderboardID_IOS", s->LeaderboardID_IOS);
    r.text("LeaderboardID_Google", s->LeaderboardID_Google);
    r.text("iOS_Store_ID", s->iOS_Store_ID);
    r.ids("iOSAdId", s->iOSAdId);
    r.ids("androidAdId", s->androidAdId);
    r.flag("isMediationShow", s->isMediationShow);
    r.text("iOSBundleIdentifier", s->iOSBundleIdentifier);
    r.text("googlePlayBundleIdentifier", s->googlePlayBundleIdentifier);
    r.flag("isCheckFPSAtStart", s->isCheckFPSAtStart);
    r.seconds("FPSCheckDelay", s->FPSCheckDelay);
    r.seconds("FPSCheckTime", s->FPSCheckTime);
    r.text("CountryLookupURL", s->CountryLookupURL);
    r.seconds("CountryLookupTimeout", s->CountryLookupTimeout);
    r.text("RemoteSettingsURL", s->RemoteSettingsURL);
    r.text("AdNetworkSettings", s->AdNetworkSettings);
    // This has to follow the readers, or the asset's CountryLookupURL and RemoteSettingsURL would
    // overwrite the replacements.
    applyOverrides(*s);
    return s;
}

}  // namespace zumlo
