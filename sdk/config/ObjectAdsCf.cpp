/*
 * Holds the ad settings of one country as plain fields and mirrors them in the settings store
 * through a single table of keys, storage forms, groups and defaults. Loading, saving and copying
 * walk that table, so they stay in step with one another. Several text fields are then parsed into
 * lists, which is why a load or copy fills the fields first and runs the parsers after. Some step
 * lists are rewritten for one country before they are read, and special conditions come either
 * from a JSON object or from the stored text.
 */
#include "sdk/config/ObjectAdsCf.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <utility>

#include "platform/engine/JsonWriter.h"
#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "sdk/config/AdsHelperLink.h"
#include "sdk/config/ConfigText.h"
#include "sdk/core/JsonDecoder.h"

namespace mygame::sdk {

namespace {

void log(std::string_view line) { engine::Log::debug(line); }

// Built-in placement lists and floor lists, used until a remote configuration has been stored. The
// unit ids are placeholders of this build's own; a release build puts its accounts' ids here. Every
// placement entry has priority -1 (no high-priority unit).
constexpr const char* kPlacementOpen = "openad_default,-1,ca-app-pub-0000000000000000/1000000001";
constexpr const char* kPlacementBanner = "bn_default,-1,ca-app-pub-0000000000000000/1000000002";
constexpr const char* kPlacementBnNt = "bn_default,-1,ca-app-pub-0000000000000000/1000000003";
constexpr const char* kPlacementNtCl = "cl_default,-1,ca-app-pub-0000000000000000/1000000004";
constexpr const char* kPlacementCollapse = "cl_default,-1,ca-app-pub-0000000000000000/1000000005";
constexpr const char* kPlacementRect = "rect_splash,-1,ca-app-pub-0000000000000000/1000000006";
constexpr const char* kPlacementNative = "nt_default,-1,ca-app-pub-0000000000000000/1000000007";
constexpr const char* kPlacementNtFull =
    "full_default,-1,ca-app-pub-0000000000000000/1000000008#full_splash,-1,ca-app-pub-0000000000000000/1000000009";
constexpr const char* kPlacementMNtFull =
    "full_default,-1,ca-app-pub-0000000000000000/1000000010|ca-app-pub-0000000000000000/1000000011|"
    "ca-app-pub-0000000000000000/1000000012";
constexpr const char* kPlacementFull =
    "full_default,-1,ca-app-pub-0000000000000000/1000000013#full_splash,-1,ca-app-pub-0000000000000000/1000000014";
constexpr const char* kPlacementGift = "gift_default,-1,ca-app-pub-0000000000000000/1000000015";
constexpr const char* kMytargetBannerFloors = "1000001;1000002;1000003";
constexpr const char* kMytargetFullFloors = "1000011;1000012;1000013";
constexpr const char* kMytargetGiftFloors = "1000021;1000022;1000023";
constexpr const char* kYandexBannerFloors = "R-M-0000000-1;R-M-0000000-2;R-M-0000000-3";
constexpr const char* kYandexFullFloors = "R-M-0000000-4;R-M-0000000-5;R-M-0000000-6";
constexpr const char* kYandexGiftFloors = "R-M-0000000-7;R-M-0000000-8;R-M-0000000-9";

using Field = ObjectAdsCf::Field;
using Storage = ObjectAdsCf::Storage;
using Group = ObjectAdsCf::Group;

// Both macros fill Field by position, so a change to its layout must be matched here and in the
// rows written out in full. The last two flags are copied and orchestratorDefault. Exactly one of
// the two member pointers is set, which copyField relies on to choose between number and text.
#define CF_INT(member, key, group, def) \
    Field{#member, key, Storage::Int, Group::group, def, nullptr, &ObjectAdsCf::member, nullptr, true, false}
#define CF_TEXT(member, key, group, def) \
    Field{#member, key, Storage::Text, Group::group, 0, def, nullptr, &ObjectAdsCf::member, true, false}

// A new row is loaded, saved and, if its copied flag is set, copied without further code; its
// group decides which save call writes it. Rows written out in full need a storage form or flag
// that the macros do not offer.
constexpr std::array kFields{
    CF_INT(maskAdsStatus, "cf_mask_ads_status", Common, 15),
    Field{"OpenAdShowtype", "cf_open_ad_type", Storage::Int, Group::Common, 4, nullptr, &ObjectAdsCf::OpenAdShowtype,
          nullptr, true, true},
    CF_INT(OpenAdShowat, "cf_open_ad_showat", Common, 1),
    CF_INT(OpenAdIsShowFirstOpen, "cf_open_ad_show_firstopen", Common, 1),
    CF_INT(OpenAdDelTimeOpen, "cf_open_ad_deltime", Common, 30),
    CF_INT(OpenadLvshow, "cf_open_ad_level_show", Common, 1),
    CF_INT(OpenAdTimeWaitShowFirst, "cf_open_ad_wait_first", Common, 60),
    CF_TEXT(adCfPlacementOpen, "cf_placement_openad", Common, kPlacementOpen),
    CF_INT(typeMyopenAd, "cf_type_myopenad", Common, 0),
    Field{"verShowBanner", "android_build_ver_show_bn", Storage::WrittenOnly, Group::Common, 0, nullptr,
          &ObjectAdsCf::verShowBanner, nullptr, false, false},
    CF_TEXT(adCfPlacementNative, "cf_placement_native", Common, kPlacementNative),
    CF_TEXT(adCfPlacementBanner, "cf_placement_banner", Common, kPlacementBanner),
    CF_TEXT(adCfPlacementBnNt, "cf_placement_bnnt", Common, kPlacementBnNt),
    CF_TEXT(adCfPlacementNattiveCl, "cf_placement_ntcl", Common, kPlacementNtCl),
    CF_TEXT(adCfPlacementCollapse, "cf_placement_collapse", Common, kPlacementCollapse),
    CF_TEXT(adCfPlacementRect, "cf_placement_rect", Common, kPlacementRect),
    CF_TEXT(adCfPlacementNtFull, "cf_placement_ntfull", Common, kPlacementNtFull),
    CF_TEXT(adCfPlacementMNtFull, "cf_placement_mntfull", Common, kPlacementMNtFull),
    CF_TEXT(adCfPlacementFull, "cf_placement_full", Common, kPlacementFull),
    CF_TEXT(adCfPlacementGift, "cf_placement_gift", Common, kPlacementGift),
    CF_TEXT(mytargetStepFloorECPMBanner, "mytarget_banner_floor_ecpm", Common, kMytargetBannerFloors),
    CF_TEXT(mytargetStepFloorECPMFull, "mytarget_full_floor_ecpm", Common, kMytargetFullFloors),
    CF_TEXT(mytargetStepFloorECPMGift, "mytarget_gift_floor_ecpm", Common, kMytargetGiftFloors),
    CF_TEXT(yandexStepFloorECPMBanner, "yandex_banner_floor_ecpm", Common, kYandexBannerFloors),
    CF_TEXT(yandexStepFloorECPMFull, "yandex_full_floor_ecpm", Common, kYandexFullFloors),
    CF_TEXT(yandexStepFloorECPMGift, "yandex_gift_floor_ecpm", Common, kYandexGiftFloors),
    CF_INT(specialType, "cf_special_type", Common, 0),
    CF_TEXT(specialData, "cf_special_data", Common, ""),

    CF_TEXT(stepShowBanner, "cf_step_banner", Banner, ObjectAdsCf::kBannerStepFallback),
    CF_INT(timeReloadBanner, "cf_time_reload_banner", Banner, 36000),
    CF_INT(timeChangeCl2Banner, "cf_time_change_banner", Banner, 15),
    CF_INT(timeAutoReloadBanner, "cf_time_autoreload_banner", Banner, -1),
    CF_INT(timeAutoReloadBannerCl, "cf_time_autoreload_bannercl", Banner, -1),
    CF_INT(typeAutoReloadBannerCl, "cf_type_autoreload_bannercl", Banner, 0),
    Field{"clIntervalnumover", "cf_clNumover", Storage::ClIntervalText, Group::Banner, 0, "", nullptr,
          &ObjectAdsCf::clIntervalnumover, true, false},

    CF_INT(fullTotalOfday, "cf_fullTotalOfday", Full, 200),
    CF_INT(fullLevelStart, "cf_fullLevelStart", Full, 1),
    CF_INT(fullSessionStart, "cf_fullSessionStart", Full, 1),
    CF_INT(fullFlagFor2vscl, "cf_fullFlagFor2vscl", Full, 7),
    Field{"fullTimeStart", "cf_fullTimeStart", Storage::MillisAsSeconds, Group::Full, 0, nullptr,
          &ObjectAdsCf::fullTimeStart, nullptr, true, false},
    CF_INT(fullDefaultNumover, "cf_fulldefaultnumover", Full, 1),
    CF_INT(fullShowPlaying, "cf_fullShowPlaying", Full, 0),
    CF_TEXT(fullIntervalnumover, "cf_fullNumover", Full, ""),
    CF_TEXT(fullStepLevel, "cf_fullsteplevel", Full, ""),
    CF_INT(fullDeltatime, "cf_fullDeltatime", Full, 30000),
    CF_INT(fullImgDeltatime, "cf_fullImgDeltatime", Full, 90000),
    CF_INT(typeLoadStart, "cf_type_full_start", Full, 1),
    CF_INT(isLoadMaxLow, "cf_load_maxlow", Full, 0),
    CF_TEXT(stepShowFull, "cf_step_full", Full, ObjectAdsCf::kFullStepFallback),
    CF_TEXT(excluseFullrunning, "cf_full_excluse_run", Full, ""),

    CF_INT(full2LevelStart, "cf_full2LevelStart", Full2, 1),
    CF_INT(full2Numover, "cf_full2numover", Full2, 1),
    CF_INT(full2Deltatime, "cf_full2Deltatime", Full2, 30000),
    CF_INT(full2TypeShow, "cf_full2TypeShow", Full2, 3),
    CF_INT(full2Starttime, "cf_full2Starttime", Full2, 0),
    CF_INT(full2Sessiontime, "cf_full2Sessiontime", Full2, 3600000),
    CF_INT(full2CountFull, "cf_full2CountFull", Full2, 0),
    CF_TEXT(full2StepShow, "cf_full2StepShow", Full2, "cir:20#re:60,61,21,10"),

    CF_INT(giftTotalOfday, "cf_giftTotalOfday", Gift, 200),
    CF_INT(giftDeltatime, "cf_giftDeltatime", Gift, 5000),
    CF_TEXT(stepShowGift, "cf_step_gift", Gift, ObjectAdsCf::kGiftStepFallback),
};

#undef CF_INT
#undef CF_TEXT

// Seconds as stored to milliseconds as held, kept inside the 32-bit range.
int32_t secondsToMillis(int32_t seconds) {
    // Widened before the multiplication, which would overflow in 32 bits: 2147484 seconds are
    // 2147484000 ms, above the limit of 2147483647, and are held to that limit.
    const int64_t millis = int64_t{seconds} * 1000;
    return static_cast<int32_t>(std::clamp<int64_t>(millis, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool isCircleOrRepeat(std::string_view part) { return part.starts_with("cir:") || part.starts_with("re:"); }

// Needs a part that isCircleOrRepeat accepts: anything not starting with "cir:" is taken to start
// with "re:" and loses three characters.
std::string_view listItems(std::string_view part) { return part.substr(part.starts_with("cir:") ? 4 : 3); }

}  // namespace

std::span<const ObjectAdsCf::Field> ObjectAdsCf::fieldTable() { return kFields; }

// An empty media name becomes "default" and the name is put in lower case, while the country code
// is kept as given; russianRewrite compares it with lower-case "ru", so "RU" would not match.
// Nothing is read from the store here.
ObjectAdsCf::ObjectAdsCf(std::string_view code, std::string_view media)
    : countrycode(code), mediaCampain(media.empty() ? "default" : media) {
    for (char& c : mediaCampain) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// ---- store mirror ----

void ObjectAdsCf::loadField(const Field& field) {
    switch (field.storage) {
        case Storage::Int: {
            int32_t& value = this->*field.intMember;
            int32_t fallback = field.intDefault;
            if (field.orchestratorDefault) {
                // When the key is absent, the table default applies if the orchestrator exists;
                // otherwise the value the record already holds is the fallback and so survives the
                // load. A stored value wins in both cases.
                if (AdsHelperLink::orchestratorExists())
                    value = field.intDefault;
                else
                    fallback = value;
            }
            value = engine::PlayerPrefs::getInt(field.key, fallback);
            break;
        }
        case Storage::MillisAsSeconds:
            this->*field.intMember = secondsToMillis(engine::PlayerPrefs::getInt(field.key, field.intDefault));
            break;
        case Storage::Text:
        case Storage::ClIntervalText:
            this->*field.textMember = engine::PlayerPrefs::getString(field.key, field.textDefault);
            break;
        // Saved but not loaded, and its row keeps it out of copies too.
        case Storage::WrittenOnly:
            break;
    }
}

void ObjectAdsCf::saveField(const Field& field) const {
    switch (field.storage) {
        case Storage::Int:
        case Storage::WrittenOnly:
            engine::PlayerPrefs::setInt(field.key, this->*field.intMember);
            break;
        case Storage::MillisAsSeconds:
            // The division drops the part below a second: 1500 ms are stored as 1 and load as
            // 1000.
            engine::PlayerPrefs::setInt(field.key, this->*field.intMember / 1000);
            break;
        case Storage::Text:
            engine::PlayerPrefs::setString(field.key, this->*field.textMember);
            break;
        // The text member itself is not written, so a new clIntervalnumover must go through
        // parserIntervalnumoverShow before a save, or the earlier list is stored again.
        case Storage::ClIntervalText:
            // The parsed list, so that rejected entries do not come back from the store.
            engine::PlayerPrefs::setString(field.key, listIntervaltoString(clListIntervalShow));
            break;
    }
}

void ObjectAdsCf::copyField(const Field& field, const ObjectAdsCf& other) {
    if (!field.copied) return;
    if (field.intMember != nullptr)
        this->*field.intMember = other.*field.intMember;
    else
        this->*field.textMember = other.*field.textMember;
}

void ObjectAdsCf::saveGroup(Group group) const {
    for (const Field& field : kFields)
        if (field.group == group) saveField(field);
}

// The parsers work on the text members, so the fields have to be loaded before the first of them
// runs.
void ObjectAdsCf::loadFromPlayerPrefs() {
    for (const Field& field : kFields) loadField(field);
    parserIntervalnumoverShow(clIntervalnumover, false);
    parseBannerSteps();
    // The native steps have no row in the table; they are read straight from the store on each
    // load or full copy, and saveAllConfig does not write them.
    parSerStepNative(engine::PlayerPrefs::getString(kNativeStepKey, kNativeStepDefault));
    parseFullGroupLists();
    parSerStepFull2(full2StepShow);
    parseGiftSteps();
    parSerSpecialStep(specialData);
}

// Writes the groups in turn; a group added to the table must also be added here, since saveGroup
// skips rows of other groups.
void ObjectAdsCf::saveAllConfig() const {
    saveGroup(Group::Common);
    saveBNConfig();
    saveFullConfig();
    savefull2Cf();
    saveGiftConfig();
}

void ObjectAdsCf::saveBNConfig() const { saveGroup(Group::Banner); }
void ObjectAdsCf::saveFullConfig() const { saveGroup(Group::Full); }
void ObjectAdsCf::savefull2Cf() const { saveGroup(Group::Full2); }
void ObjectAdsCf::saveGiftConfig() const { saveGroup(Group::Gift); }

// Copies settings, not lists: countrycode and mediaCampain stay as they are, and the lists are
// parsed anew. That matters for the step lists, where russianRewrite looks at this record's
// country, so the same text can give another order here than in the source record. The native
// steps come from the store rather than from the other record.
void ObjectAdsCf::coppyFromOther(const ObjectAdsCf& other) {
    log("mysdk: object ads coppy " + other.countrycode + " to " + countrycode);
    for (const Field& field : kFields)
        if (field.group != Group::Full) copyField(field, other);
    parserIntervalnumoverShow(clIntervalnumover, false);
    parseBannerSteps();
    parSerStepNative(engine::PlayerPrefs::getString(kNativeStepKey, kNativeStepDefault));
    copyCfFullFromOther(other);
    parSerStepFull2(full2StepShow);
    parseGiftSteps();
    parSerSpecialStep(specialData);
}

// Can be called alone to take over just the Full group; the other groups and their lists are not
// touched.
void ObjectAdsCf::copyCfFullFromOther(const ObjectAdsCf& other) {
    log("mysdk: ads full coppy cf from  " + other.countrycode + " to " + countrycode);
    for (const Field& field : kFields)
        if (field.group == Group::Full) copyField(field, other);
    parseFullGroupLists();
}

// The fallback depends on the lists, not the text: parSerStepBN returns at once on an empty text
// and keeps what an earlier parse left, so the built-in order is read only when both lists are
// empty afterwards.
void ObjectAdsCf::parseBannerSteps() {
    parSerStepBN(stepShowBanner);
    if (bnStepShowCircle.empty() && bnStepShowRe.empty()) parSerStepBN(kBannerStepFallback);
}

void ObjectAdsCf::parseFullGroupLists() {
    parserIntervalnumoverShow(fullIntervalnumover, true);
    parserFullStepLevelShow(fullStepLevel);
    parSerStepFull(stepShowFull);
    if (fullStepShowCircle.empty() && fullStepShowRe.empty()) parSerStepFull(kFullStepFallback);
    parSerExcluseFull(excluseFullrunning);
}

void ObjectAdsCf::parseGiftSteps() {
    parSerStepGift(stepShowGift);
    if (giftStepShowCircle.empty() && giftStepShowRe.empty()) parSerStepGift(kGiftStepFallback);
}

// ---- step lists ----

std::string ObjectAdsCf::russianRewrite(std::string_view step) const {
    // Country and status must both match, otherwise the text passes unchanged. When both do,
    // "cir:8,1#re:2" becomes "cir:3,1#re:2,8": key 3 takes the lead and key 8 moves to the end.
    if (countrycode != "ru" || AdsHelperLink::statusLogicIron() != 1) return std::string(step);
    std::vector<std::string> parts;
    for (std::string_view part : configtext::split(step, '#')) parts.emplace_back(part);
    // parseInt32 gives an optional, so a head that is not a number compares unequal to 8 and the
    // part is left alone.
    const auto headIsKey8 = [](std::string_view part) {
        return part.starts_with("cir:") && configtext::parseInt32(configtext::split(part.substr(4), ',')[0]) == 8;
    };
    // Only a text that leads with key 8 in its circle list is rewritten.
    if (!headIsKey8(parts.front())) return std::string(step);
    for (std::string& part : parts) {
        if (!headIsKey8(part)) continue;
        const std::size_t comma = part.find(',');
        // The rest is kept from the comma on, so "cir:8,1,2" gives "cir:3,1,2"; a lone "cir:8" has
        // no comma and gives "cir:3".
        part = "cir:3" + (comma == std::string::npos ? std::string() : part.substr(comma));
    }
    // Key 8 is still tried, last: unless some list already holds it, it goes to the end of the last list.
    bool holds8 = false;
    // Points into parts, which must not grow or shrink until it has been used.
    std::string* lastList = nullptr;
    for (std::string& part : parts) {
        if (!isCircleOrRepeat(part)) continue;
        lastList = &part;
        for (std::string_view item : configtext::split(listItems(part), ','))
            if (configtext::parseInt32(item) == 8) holds8 = true;
    }
    // The pointer cannot be null: the first part passed headIsKey8 and still starts with "cir:",
    // so the loop met at least one list.
    if (!holds8) *lastList += ",8";
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += '#';
        text += parts[i];
    }
    return text;
}

// The log line and the lists use the rewritten text, while stepShowBanner keeps the original, and
// that is what a save writes.
void ObjectAdsCf::parSerStepBN(std::string_view step) {
    if (step.empty()) return;
    const std::string text = russianRewrite(step);
    log("mysdk: parSerStepBN=" + text);
    configtext::readStepList(text, bnStepShowCircle, bnStepShowRe);
}

void ObjectAdsCf::parSerStepFull(std::string_view step) {
    if (step.empty()) return;
    const std::string text = russianRewrite(step);
    log("mysdk: parSerStepFull=" + text);
    configtext::readStepList(text, fullStepShowCircle, fullStepShowRe);
}

void ObjectAdsCf::parSerStepGift(std::string_view step) {
    if (step.empty()) return;
    const std::string text = russianRewrite(step);
    log("mysdk: parSerStepGift=" + text);
    configtext::readStepList(text, giftStepShowCircle, giftStepShowRe);
}

// Read as it stands: the country rewrite is not applied to this list, and the load and copy paths
// add no fallback after it.
void ObjectAdsCf::parSerStepFull2(std::string_view step) {
    if (step.empty()) return;
    log("mysdk: parSerStepFull2=" + std::string(step));
    configtext::readStepList(step, full2StepShowCircle, full2StepShowRe);
}

void ObjectAdsCf::parSerStepNative(std::string_view step) {
    if (step.empty()) return;
    // This is one flat key list, without circle and repeat parts; it is emptied first so that keys
    // of an earlier text do not stay.
    nativeStepShow.clear();
    configtext::appendKeys(step, nativeStepShow);
}

void ObjectAdsCf::parSerExcluseFull(std::string_view excluse) {
    if (excluse.empty()) return;
    log("mysdk: parSerExcluseFull=" + std::string(excluse));
    fullExcluseShowRunning.clear();
    configtext::appendKeys(excluse, fullExcluseShowRunning);
}

// ---- interval and level-step lists ----

void ObjectAdsCf::parserIntervalnumoverShow(std::string_view data, bool isFull) {
    auto& list = isFull ? fullListIntervalShow : clListIntervalShow;
    list.clear();
    for (std::string_view entry : configtext::split(data, ';')) {
        IntervalLevelShowfull interval(entry);
        // Drops malformed entries and negative counts alike: "1,10,2;10,10,3;1,5,-2" keeps just
        // the first. A count of zero is valid.
        if (interval.deltal4Show >= 0) list.push_back(interval);
    }
}

// The inverse of parserIntervalnumoverShow: {1,10,2} and {11,20,3} give "1,10,2;11,20,3". An entry
// always adds characters, so a non-empty text means that a separator is due.
std::string ObjectAdsCf::listIntervaltoString(const std::vector<IntervalLevelShowfull>& list) {
    std::string text;
    for (const IntervalLevelShowfull& entry : list) {
        if (!text.empty()) text += ';';
        text += std::to_string(entry.startlevel) + "," + std::to_string(entry.endLevel) + "," +
                std::to_string(entry.deltal4Show);
    }
    return text;
}

void ObjectAdsCf::parserFullStepLevelShow(std::string_view data) {
    fullListStepLevelShow.clear();
    // An empty text holds no entry; inside a text every "&"-separated piece is one, even an empty one.
    if (data.empty()) return;
    // No piece is dropped here, unlike in the interval list, so the entries match the pieces of
    // the text one to one.
    for (std::string_view entry : configtext::split(data, '&')) fullListStepLevelShow.emplace_back(entry);
}

// Both ends of a range count, and the first match in text order wins where ranges overlap. The
// entry is returned by value, so it outlives a later parse.
std::optional<StepLevelShowfull> ObjectAdsCf::GetStepLevelShowfull(int32_t lv) const {
    for (const StepLevelShowfull& entry : fullListStepLevelShow)
        if (entry.startlevel <= lv && entry.endLevel >= lv) return entry;
    return std::nullopt;
}

// ---- special conditions ----

void ObjectAdsCf::parSerSpecial(const MyJson::JsonValue& dicdata) {
    if (dicdata.isNull() || (dicdata.isDictionary() && dicdata.empty())) {
        listSpecialShow.clear();
        return;
    }
    // Everything is checked before anything is changed, so a refused object leaves the record as it was.
    if (!dicdata.isDictionary())
        throw SpecialConditionFormatError(std::string("special conditions are ") + MyJson::toString(dicdata.type()) +
                                          ", not an object");
    // A missing "type" means 0, not the earlier value.
    int32_t type = 0;
    if (const auto member = dicdata.find("type")) {
        const auto number = configtext::jsonToInt32(*member);
        if (!number) throw SpecialConditionFormatError("special \"type\" is not a 32-bit integer: " + member->toJson());
        type = *number;
    }
    std::vector<SpecialConditionShow> conditions;
    // Stays unset when "data" is absent or empty, and specialData then keeps its text.
    std::optional<std::string> data;
    if (const auto member = dicdata.find("data")) {
        if (!member->isList())
            throw SpecialConditionFormatError(std::string("special \"data\" is ") + MyJson::toString(member->type()) +
                                              ", not a list");
        // Checked in a loop of its own, before the first condition is built. Null elements are let
        // through to the SpecialConditionShow constructor, as in parSerSpecialStep.
        for (const MyJson::JsonValue element : member->elements())
            if (!element.isDictionary() && !element.isNull())
                throw SpecialConditionFormatError(std::string("special condition is ") +
                                                  MyJson::toString(element.type()) + ", not an object");
        if (!member->empty()) {
            engine::JsonWriter text;
            text.beginArray();
            for (const MyJson::JsonValue element : member->elements()) {
                conditions.emplace_back(element);
                // Built from the parsed condition rather than the incoming element, so the text
                // holds what the record took from it. The result is a JSON array, the form that
                // parSerSpecialStep reads back after a load.
                text.raw(conditions.back().toJsonOb());
            }
            data = std::move(text.endArray()).text();
        }
    }
    // Past this point there is nothing left to refuse, so type, list and text can change together.
    specialType = type;
    listSpecialShow = std::move(conditions);
    if (data) specialData = std::move(*data);
}

void ObjectAdsCf::parSerSpecialStep(std::string_view data) {
    // The shortest list with an object in it, "[{}]", has four characters; anything shorter, "[]"
    // included, is ignored and the current list stays.
    if (data.size() < 4) return;
    // Cleared before decoding, so a text that fails a check below leaves no conditions. Unlike
    // parSerSpecial, which throws and keeps the old ones, these checks log and return, so a
    // malformed stored text does not break off a load or copy.
    listSpecialShow.clear();
    MyJson::JsonDecoder decoder;
    const MyJson::JsonValue root = decoder.Decode(data);
    if (decoder.errorMessage) {
        log("mysdk: parSerSpecialStep ex=" + *decoder.errorMessage);
        return;
    }
    if (root.isNull()) return;
    if (!root.isList()) {
        log(std::string("mysdk: parSerSpecialStep ex=stored conditions are ") + MyJson::toString(root.type()) +
            ", not a list");
        return;
    }
    for (const MyJson::JsonValue element : root.elements()) {
        // One element of a wrong type refuses the whole list, rather than loading the conditions
        // around it.
        if (!element.isDictionary() && !element.isNull()) {
            log(std::string("mysdk: parSerSpecialStep ex=stored condition is ") + MyJson::toString(element.type()) +
                ", not an object");
            return;
        }
    }
    std::vector<SpecialConditionShow> conditions;
    for (const MyJson::JsonValue element : root.elements()) conditions.emplace_back(element);
    listSpecialShow = std::move(conditions);
}

}  // namespace mygame::sdk
