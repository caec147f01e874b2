// The remote ad configuration: the parse of the activated remote values into the ad orchestrator's live
// configuration record, the records that wait for the media campaign, the AdMob adapters and the stored
// settings.
//
// Seven remote values are read, each a JSON object: a value whose text is empty, and a sub-key that is
// absent or holds an empty text, change nothing. One value that is not of the expected shape ends the
// parse with "mysdk: fir ex=...": what was applied before it stays, the rest of the run does not happen.
#include "sdk/config/FIRhelper.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "ads/admob/AdsAdmobMy.h"
#include "ads/networks/AdsMaxMy.h"
#include "ads/admob/AdsAdmobMyLow.h"
#include "ads/orchestration/AdsBase.h"
#include "ads/orchestration/AdsHelper.h"
#include "ads/surfaces/GoogleHelper.h"
#include "game/FIRParserOtherConfig.h"
#include "platform/engine/Log.h"
#include "platform/sdks/remoteconfig/RemoteConfig.h"
#include "sdk/config/AppsFlyerHelperScript.h"
#include "sdk/config/ConfigText.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/JsonDecoder.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/facade/GameHelper.h"

namespace mygame::sdk {

namespace {

using MyJson::JsonValue;

// The parser's lines go straight to the engine's debug log, with no level gate.
void info(std::string_view text) { engine::Log::debug(text); }

// A remote value that is not of the expected shape.
class RemoteShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int32_t kMediaIronsource = 6;

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// The remote value `key` as a JSON object; nullopt when the value's text is empty.
std::optional<JsonValue> remoteObject(std::string_view key) {
    auto remote = vendor::remoteconfig::RemoteConfig::defaultInstance();
    if (!remote) return std::nullopt;
    const std::string text = remote->getValue(key).stringValue();
    if (text.empty()) return std::nullopt;
    MyJson::JsonDecoder decoder;
    JsonValue root = decoder.Decode(text);
    if (decoder.errorMessage) throw RemoteShapeError(std::string(key) + " does not read: " + *decoder.errorMessage);
    if (!root.isDictionary())
        throw RemoteShapeError(std::string(key) + " is " + MyJson::toString(root.type()) + ", not an object");
    return root;
}

// A member of a remote object that must itself be an object.
const JsonValue& objectMember(const JsonValue& value, std::string_view where) {
    if (!value.isDictionary())
        throw RemoteShapeError(std::string(where) + " is " + MyJson::toString(value.type()) + ", not an object");
    return value;
}

// An integer sub-key: a JSON number within 32 bits (rounded half to even); nullopt when absent.
std::optional<int32_t> intKey(const JsonValue& object, std::string_view key) {
    const auto member = object.find(key);
    if (!member) return std::nullopt;
    const auto number = configtext::jsonToInt32(*member);
    if (!number) throw RemoteShapeError(std::string(key) + " is not a 32-bit integer: " + member->toJson());
    return number;
}

// A sub-key given in seconds and held in milliseconds; the milliseconds must fit 32 bits.
std::optional<int32_t> millisKey(const JsonValue& object, std::string_view key) {
    const auto seconds = intKey(object, key);
    if (!seconds) return std::nullopt;
    const int64_t millis = int64_t{*seconds} * 1000;
    if (millis < std::numeric_limits<int32_t>::min() || millis > std::numeric_limits<int32_t>::max())
        throw RemoteShapeError(std::string(key) + " " + std::to_string(*seconds) + " s does not fit in milliseconds");
    return static_cast<int32_t>(millis);
}

// A text sub-key: a JSON string; nullopt when absent or empty.
std::optional<std::string> textKey(const JsonValue& object, std::string_view key) {
    const auto member = object.find(key);
    if (!member) return std::nullopt;
    if (!member->isString())
        throw RemoteShapeError(std::string(key) + " is " + MyJson::toString(member->type()) + ", not a text");
    if (member->asString().empty()) return std::nullopt;
    return std::string(member->asString());
}

void setInt(int32_t& field, const JsonValue& object, std::string_view key) {
    if (const auto value = intKey(object, key)) field = *value;
}

void setMillis(int32_t& field, const JsonValue& object, std::string_view key) {
    if (const auto value = millisKey(object, key)) field = *value;
}

// Sets the text field and hands the text to its list reader.
template <class Reader>
void setText(std::string& field, const JsonValue& object, std::string_view key, Reader reader) {
    if (const auto value = textKey(object, key)) {
        field = *value;
        reader(field);
    }
}

// What one parse reads from the rest of the system.
struct Inputs {
    Inputs(AdsHelper& manager, ObjectAdsCf& record) : ads(manager), live(record) {}
    AdsHelper& ads;
    ObjectAdsCf& live;
    std::string country;   // the device's country code, lower case; empty when unknown
    std::string campaign;  // the install's media campaign, lower case; empty when unknown
    int32_t mediaType = 10;
    bool attributionArrived = false;
    bool applied = false;  // something reached the live record: the orchestrator applies it at the end
};

// "default", or a member one of whose ","-separated items is the device's country (ignoring case).
bool countryApplies(const Inputs& in, std::string_view name) {
    if (name == "default") return true;
    if (in.country.empty()) return false;
    for (std::string_view item : configtext::split(name, ','))
        if (lowerCase(item) == in.country) return true;
    return false;
}

// A member passing the country test: the live record, its country code set unless it is "default".
ObjectAdsCf* countryTarget(Inputs& in, std::string_view name) {
    if (!countryApplies(in, name)) return nullptr;
    if (name != "default") in.live.countrycode = in.country;
    in.applied = true;
    return &in.live;
}

// A member one of whose ","-separated items starts the install's campaign (both lower-cased). The
// campaign must be longer than 3 characters, as the orchestrator's own campaign check asks.
bool campaignApplies(const Inputs& in, std::string_view name) {
    if (in.campaign.size() <= 3) return false;
    for (std::string_view item : configtext::splitDropEmpty(name, ','))
        if (in.campaign.starts_with(lowerCase(item))) return true;
    return false;
}

// ---- A: interstitial settings by country or media campaign ----

void readInterstitial(ObjectAdsCf& cf, const JsonValue& v) {
    setInt(cf.fullTotalOfday, v, "fullTotalOfday");
    setInt(cf.fullLevelStart, v, "fullLevelStart");
    setInt(cf.fullSessionStart, v, "fullSessionStart");
    setMillis(cf.fullTimeStart, v, "fullTimeStart");
    setInt(cf.fullFlagFor2vscl, v, "fullFlagFor2vscl");
    setInt(cf.fullDefaultNumover, v, "defaultFullNumover");
    setInt(cf.fullShowPlaying, v, "fullShowPlaying");
    setText(cf.excluseFullrunning, v, "fullExcluseRun", [&](const std::string& t) { cf.parSerExcluseFull(t); });
    setMillis(cf.fullDeltatime, v, "fullDeltatime");
    setMillis(cf.fullImgDeltatime, v, "fullImgDeltatime");
    setInt(cf.isLoadMaxLow, v, "loadMaxLow");
    setText(cf.fullIntervalnumover, v, "interval_showfull",
            [&](const std::string& t) { cf.parserIntervalnumoverShow(t, true); });
    setText(cf.fullStepLevel, v, "steplevel_showfull", [&](const std::string& t) { cf.parserFullStepLevelShow(t); });
    setText(cf.stepShowFull, v, "step_show_full", [&](const std::string& t) { cf.parSerStepFull(t); });
}

void parseAdsFull(Inputs& in) {
    const auto root = remoteObject("ads_full_android");
    if (!root) return;
    for (const auto& [key, member] : root->members()) {
        const std::string name(key);
        const JsonValue& value = objectMember(member, "ads_full_android member " + name);
        ObjectAdsCf* target = countryTarget(in, name);
        const bool byCountry = target != nullptr;
        // Tested for each member on its own: a match of one member does not carry into the next.
        const bool byCampaign = campaignApplies(in, name);
        if (byCampaign) {
            target = &in.live;
            in.live.mediaCampain = in.campaign;
            in.applied = true;
        }
        std::optional<ObjectAdsCf> waiting;
        if (!target) {
            if (in.attributionArrived) continue;
            waiting.emplace("default", "default");
            waiting->coppyFromOther(in.live);
            target = &*waiting;
        }
        info("mysdk: fir parserConfig ads full=" + name);
        if (byCampaign) info("mysdk: fir parserConfig ads full applied=" + name + " campaign=" + in.campaign);
        else if (byCountry && name == "default") info("mysdk: fir parserConfig ads full applied=default");
        else if (byCountry) info("mysdk: fir parserConfig ads full applied=" + name + " country=" + in.country);
        else info("mysdk: fir parserConfig ads full wait4campain=" + name);
        readInterstitial(*target, value);
        if (in.attributionArrived) {
            if (byCampaign) break;
            continue;
        }
        // Until the attribution data arrives the orchestrator applies these when the campaign is known.
        if (!in.ads.dicWait4Campain) {
            if (name == "default") continue;
            in.ads.dicWait4Campain.emplace();
        }
        in.ads.dicWait4Campain->emplace_back(name, *target);
    }
}

// ---- B: banner, rewarded, app-open, native and special settings by country ----

void readRegion(Inputs& in, ObjectAdsCf& cf, const JsonValue& v) {
    setInt(cf.maskAdsStatus, v, "maskAdsStatus");
    setInt(cf.timeReloadBanner, v, "bnReload");
    setInt(cf.timeChangeCl2Banner, v, "bnChangeCl");
    setInt(cf.timeAutoReloadBanner, v, "bnAutoReload");
    setInt(cf.timeAutoReloadBannerCl, v, "bnclAutoReload");
    setInt(cf.typeAutoReloadBannerCl, v, "bnclTypeAutoReload");
    setInt(cf.verShowBanner, v, "Sdk_version_show_banner");
    setText(cf.stepShowBanner, v, "step_show_banner", [&](const std::string& t) { cf.parSerStepBN(t); });
    setText(cf.clIntervalnumover, v, "interval_showcl",
            [&](const std::string& t) { cf.parserIntervalnumoverShow(t, false); });
    if (const auto text = textKey(v, "step_show_native")) cf.parSerStepNative(*text);
    setInt(cf.giftTotalOfday, v, "giftTotalOfday");
    setMillis(cf.giftDeltatime, v, "giftDeltatime");
    setText(cf.stepShowGift, v, "step_show_gift", [&](const std::string& t) { cf.parSerStepGift(t); });
    if (const auto special = v.find("special_con")) cf.parSerSpecial(*special);
    setInt(cf.OpenAdShowtype, v, "cf_open_ad_typen");
    setInt(cf.OpenAdShowat, v, "cf_open_ad_showat");
    setInt(cf.OpenAdIsShowFirstOpen, v, "cf_open_ad_show_firstopen");
    setInt(cf.OpenAdDelTimeOpen, v, "cf_open_ad_deltime");
    setInt(cf.OpenadLvshow, v, "cf_open_ad_level_show");
    setInt(cf.OpenAdTimeWaitShowFirst, v, "cf_open_ad_wait_first");
    if (const auto logic = intKey(v, "cf_open_newlogicn")) {
        // Also under the key the orchestrator reads at its next start.
        prefs().setInt("cf_open_newlogicn", *logic);
        prefs().setInt("cf_open_newlogic", *logic);
        in.ads.isNewlogFirtOpen = *logic;
    }
    setInt(cf.typeMyopenAd, v, "cf_type_myopenad");
    if (const auto iron = intKey(v, "cf_logic_iron")) {
        const int32_t status = in.mediaType == kMediaIronsource ? *iron : 0;
        prefs().setInt("mem_cf_login_iron", status);
        in.ads.statusLogicIron = status;
    }
}

// The revenue settings of the member "default".
void readRevenue(const JsonValue& v) {
    if (const auto flag = intKey(v, "is_log_admob_va2af")) {
        prefs().setInt("is_log_admob_va2af", *flag);
        FIRhelper::isLogAdmobRevenueAppsFlyer() = *flag;
    }
    if (const auto flag = intKey(v, "is_log_admob_va2af_me")) {
        prefs().setInt("is_log_admob_va2af_me", *flag);
        FIRhelper::isLogAdmobRevenueAppsFlyerinMe() = *flag;
    }
    // A divisor below 1 is refused with a log line by the setter.
    if (const auto divide = intKey(v, "ad_va_divide")) FIRhelper::applyAdmobRevenueDivide(*divide);
}

// Each member of the remote value `key` whose country applies, with the configuration it goes to.
template <typename Read>
void forEachCountry(Inputs& in, const char* key, const char* logLine, Read read) {
    const auto root = remoteObject(key);
    if (!root) return;
    for (const auto& [member, value] : root->members()) {
        const std::string name(member);
        const JsonValue& object = objectMember(value, std::string(key) + " member " + name);
        ObjectAdsCf* target = countryTarget(in, name);
        if (!target) continue;
        info(logLine + name);
        read(*target, object, name);
    }
}

void parseAdsRegion(Inputs& in) {
    forEachCountry(in, "ads_region_android", "mysdk: fir parserConfig ads country=",
                   [&](ObjectAdsCf& cf, const JsonValue& v, const std::string& name) {
                       readRegion(in, cf, v);
                       if (name == "default") readRevenue(v);
                   });
}

// ---- C: the second interstitial line by country ----

void readSecondLine(Inputs& in, ObjectAdsCf& cf, const JsonValue& v) {
    setInt(cf.full2LevelStart, v, "full2LevelStartn");
    setMillis(cf.full2Starttime, v, "full2StartTime");
    setMillis(cf.full2Sessiontime, v, "full2SessionTime");
    setInt(cf.full2CountFull, v, "full2CountFull");
    setMillis(cf.full2Deltatime, v, "full2Deltatime");
    setInt(cf.full2TypeShow, v, "full2TypeShow");
    setInt(cf.full2Numover, v, "full2Numover");
    setText(cf.full2StepShow, v, "full2Step", [&](const std::string& t) { cf.parSerStepFull2(t); });
    if (const auto click = textKey(v, "cf_ntfull_click")) {
        prefs().setString("mem_cf_ntfull_lic", *click);
        if (auto* admob = dynamic_cast<AdsAdmobMy*>(in.ads.adsAdmobMy.get())) admob->setCfNtFull(*click);
        if (auto* max = dynamic_cast<AdsMaxMy*>(in.ads.adsApplovinMaxMy.get())) max->setCfNtFull(*click);
    }
}

void parseAdsRegion2(Inputs& in) {
    forEachCountry(in, "ads_region2_android", "mysdk: fir parserfull2 country=",
                   [&](ObjectAdsCf& cf, const JsonValue& v, const std::string&) { readSecondLine(in, cf, v); });
}

// ---- D: default ad-unit ids per network ----

void parseDefaultIds(Inputs& in) {
    const auto root = remoteObject("admob_defaultid_android");
    if (!root) return;
    for (const auto& [key, member] : root->members()) {
        const std::string name(key);
        AdsBase* adapter = nullptr;
        const char* openKey = nullptr;
        if (name == "admob") {
            adapter = in.ads.adsAdmobMy.get();
            openKey = "mem_df0_open_id";
        } else if (name == "applovin") {
            adapter = in.ads.adsApplovinMax.get();
            openKey = "mem_df6_open_id";
        } else if (name == "iron") {
            adapter = in.ads.adsIron.get();
            openKey = "mem_df3_open_id";
        } else {
            continue;
        }
        const JsonValue& value = objectMember(member, "admob_defaultid_android member " + name);
        if (!adapter) {
            info("mysdk: fir parserConfig defaultid " + name + " skipped: no such adapter in the scene");
            continue;
        }
        const bool isAdmob = name == "admob";
        for (const auto& [kindKey, idValue] : value.members()) {
            const std::string kind(kindKey);
            if (!idValue.isString())
                throw RemoteShapeError("admob_defaultid_android " + name + " " + kind + " is " +
                                       MyJson::toString(idValue.type()) + ", not a text");
            const std::string id(idValue.asString());
            if (id.empty()) continue;
            // Every id, like the adapters' own, must be longer than 3 characters.
            const bool usable = id.size() > 3;
            if (kind.find("cf_banner") != std::string::npos) {
                adapter->setBannerId(id);
            } else if (kind.find("cf_open") != std::string::npos) {
                if (!usable) continue;
                prefs().setString(openKey, id);
                in.applied = true;
            } else if (kind.find("cf_full_img") != std::string::npos) {
                if (isAdmob && usable) prefs().setString("mem_df_full_img_id", id);
            } else if (kind.find("cf_full") != std::string::npos) {
                adapter->setFullId(id);
            } else if (kind.find("cf_gift") != std::string::npos) {
                adapter->setGiftId(id);
            }
        }
    }
}

// ---- E: placement lists ----

// The placement-list text of one format: "name,priority,ids" entries joined by "#".
std::string placementList(const JsonValue& format, const std::string& formatName) {
    std::string text;
    for (const auto& [key, member] : format.members()) {
        const std::string name(key);
        const JsonValue& placement = objectMember(member, "cf_ids_placement " + formatName + " " + name);
        const int32_t priority = intKey(placement, "idx_high_priority").value_or(-1);
        const auto list = textKey(placement, "list");
        if (!list) throw RemoteShapeError("cf_ids_placement " + formatName + " " + name + " has no \"list\"");
        if (!text.empty()) text += '#';
        text += name + "," + std::to_string(priority) + "," + *list;
    }
    return text;
}

// The in-scene units: the "list" texts alone, joined by "#".
std::string immersiveList(const JsonValue& format) {
    std::string text;
    for (const auto& [key, member] : format.members()) {
        const std::string name(key);
        const JsonValue& placement = objectMember(member, "cf_ids_placement cf_immersive " + name);
        const auto list = textKey(placement, "list");
        if (!list) throw RemoteShapeError("cf_ids_placement cf_immersive " + name + " has no \"list\"");
        if (!text.empty()) text += '#';
        text += *list;
    }
    return text;
}

void parsePlacements(Inputs& in) {
    const auto root = remoteObject("cf_ids_placement");
    if (!root) return;
    static constexpr std::pair<const char*, std::string ObjectAdsCf::*> kFields[] = {
        {"cf_openad", &ObjectAdsCf::adCfPlacementOpen},
        {"cf_banner", &ObjectAdsCf::adCfPlacementBanner},
        {"cf_native_bn", &ObjectAdsCf::adCfPlacementBnNt},
        {"cf_native_cl", &ObjectAdsCf::adCfPlacementNattiveCl},
        {"cf_banner_collapse", &ObjectAdsCf::adCfPlacementCollapse},
        {"cf_banner_rect", &ObjectAdsCf::adCfPlacementRect},
        {"cf_native", &ObjectAdsCf::adCfPlacementNative},
        {"cf_nativefull", &ObjectAdsCf::adCfPlacementNtFull},
        {"cf_multintfull", &ObjectAdsCf::adCfPlacementMNtFull},
        {"cf_full", &ObjectAdsCf::adCfPlacementFull},
        {"cf_gift", &ObjectAdsCf::adCfPlacementGift},
    };
    for (const auto& [key, member] : root->members()) {
        const std::string formatName(key);
        const bool known = formatName == "cf_full_img" || formatName == "cf_immersive" ||
                           std::any_of(std::begin(kFields), std::end(kFields),
                                       [&](const auto& f) { return formatName == f.first; });
        if (!known) continue;
        const JsonValue& format = objectMember(member, "cf_ids_placement " + formatName);
        // An empty format changes nothing.
        if (format.empty()) continue;
        if (formatName == "cf_immersive") {
            const std::string list = immersiveList(format);
            prefs().setString("mem_list_immirsive", list);
            if (GoogleHelper* google = GoogleHelper::Instance()) google->initListIds(list);
            in.applied = true;
            continue;
        }
        const std::string text = placementList(format, formatName);
        in.applied = true;
        if (formatName == "cf_full_img") {
            prefs().setString(AdsAdmobMyLow::StoredListKey, text);
            if (auto* low = dynamic_cast<AdsAdmobMyLow*>(in.ads.adsAdmobMyLower.get())) low->initIdLow(text);
            continue;
        }
        for (const auto& [name, field] : kFields)
            if (formatName == name) in.live.*field = text;
    }
}

// ---- F, G: myTarget and Yandex floor lists by country ----

void parseFloors(Inputs& in, const char* remoteKey, const char* line, std::string ObjectAdsCf::*banner,
                 std::string ObjectAdsCf::*full, std::string ObjectAdsCf::*gift) {
    const auto root = remoteObject(remoteKey);
    if (!root) return;
    for (const auto& [key, member] : root->members()) {
        const std::string name(key);
        const JsonValue& value = objectMember(member, std::string(remoteKey) + " member " + name);
        ObjectAdsCf* target = countryTarget(in, name);
        if (!target) continue;
        info(line + name);
        const std::pair<const char*, std::string ObjectAdsCf::*> lists[] = {
            {"cf_banner", banner}, {"cf_full", full}, {"cf_gift", gift}};
        for (const auto& [subKey, field] : lists) {
            const auto found = value.find(subKey);
            if (!found) continue;
            // A list that is not a text is refused: the list in force stays.
            if (!found->isString()) {
                info(std::string("mysdk: fir parserConfig ") + remoteKey + " " + name + " " + subKey +
                     " is not a text, kept");
                continue;
            }
            if (!found->asString().empty()) target->*field = std::string(found->asString());
        }
    }
}

void parseAdConfiguration(AdsHelper& ads) {
    Inputs in(ads, *ads.currConfig);
    if (GameHelper* device = GameHelper::Instance()) {
        const std::string code = lowerCase(device->countryCode);
        if (code != GameHelper::CountryDefault) in.country = code;
    }
    if (SDKManager* session = SDKManager::Instance()) {
        in.campaign = lowerCase(session->mediaCampain);
        in.mediaType = session->mediaType;
    }
    if (AppsFlyerHelperScript* attribution = AppsFlyerHelperScript::Instance())
        in.attributionArrived = attribution->isGetData;

    parseAdsFull(in);
    parseAdsRegion(in);
    parseAdsRegion2(in);
    parseDefaultIds(in);
    parsePlacements(in);
    parseFloors(in, "mytarget_ad_placement", "mysdk: fir parserConfig mytarget ecpm floor country=",
                &ObjectAdsCf::mytargetStepFloorECPMBanner, &ObjectAdsCf::mytargetStepFloorECPMFull,
                &ObjectAdsCf::mytargetStepFloorECPMGift);
    parseFloors(in, "yandex_ad_placement", "mysdk: fir parserConfig yandex ecpm floor country=",
                &ObjectAdsCf::yandexStepFloorECPMBanner, &ObjectAdsCf::yandexStepFloorECPMFull,
                &ObjectAdsCf::yandexStepFloorECPMGift);
    if (in.applied) ads.configWithRegion(true);
}

}  // namespace

void FIRhelper::parserConfig() {
    info("mysdk: fir parserConfig0");
    isFetchConfig() = 1;
    try {
        AdsHelper* ads = AdsHelper::Instance();
        if (ads && ads->currConfig) parseAdConfiguration(*ads);
        else info("mysdk: fir parserConfig no ad manager: the ad configuration is not read");
        parserPromo();
        parserUpdateGame();
        parserMoregame();
        parserCfGame();
        ::FIRParserOtherConfig::parserInGameConfig();
    } catch (const std::exception& e) {
        info(std::string("mysdk: fir ex=") + e.what());
        return;
    }
    info("mysdk: fir parserConfig1");
}

}  // namespace mygame::sdk
