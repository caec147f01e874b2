#pragma once
// Every tunable of the ad orchestrator for one country and one media campaign, with its mirror in the
// settings store, and the readers that turn its rule texts into the lists the orchestrator walks.
//
// Load, save and the copies all walk one table of fields (fieldTable()), so a field is either handled
// by all three or by none. The mirror keys are read and written directly in the engine's settings
// store. Log lines go straight to the engine's debug log, with no level gate. Main thread only.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/config/IntervalLevelShowfull.h"
#include "sdk/config/SpecialConditionShow.h"
#include "sdk/config/StepLevelShowfull.h"
#include "sdk/core/JsonValue.h"

namespace mygame::sdk {

class ObjectAdsCf {
public:
    // How a field is mirrored in the settings store.
    enum class Storage : uint8_t {
        Int,              // an integer, stored as held
        MillisAsSeconds,  // held in milliseconds, stored in whole seconds (truncated toward zero)
        Text,             // a text, stored as held
        ClIntervalText,   // a text read as held but stored from the parsed collapsible interval list
        WrittenOnly,      // an integer written by the saves and never read back
    };
    // The save group that writes a field; copyCfFullFromOther takes the Full group alone.
    enum class Group : uint8_t { Common, Banner, Full, Full2, Gift };

    struct Field {
        const char* name;  // the member's name
        const char* key;   // the stored key
        Storage storage;
        Group group;
        int32_t intDefault;       // what a missing integer key reads as (in stored units)
        const char* textDefault;  // what a missing text key reads as
        int32_t ObjectAdsCf::*intMember;
        std::string ObjectAdsCf::*textMember;
        bool copied;              // taken by coppyFromOther
        bool orchestratorDefault; // the default is 4 with the orchestrator present, else the current value
    };
    // Every mirrored field, in the order saveAllConfig writes them.
    static std::span<const Field> fieldTable();

    // The key of the native step list: read by load and by coppyFromOther, never written here.
    static constexpr const char* kNativeStepKey = "cf_step_native";
    static constexpr const char* kNativeStepDefault = "0,10";
    // The lists used when a stored step text yields no network at all.
    static constexpr const char* kBannerStepFallback = "cir:3#re:0";
    static constexpr const char* kFullStepFallback = "cir:3#re:0,10";
    static constexpr const char* kGiftStepFallback = "cir:3#re:0";

    // Country code and media campaign; an empty media becomes "default"; the campaign is lower-cased.
    ObjectAdsCf(std::string_view code, std::string_view media);

    std::string countrycode;
    std::string mediaCampain;

    int32_t OpenAdShowtype = 4;
    int32_t OpenAdShowat = 0;
    int32_t OpenAdIsShowFirstOpen = 0;
    int32_t OpenAdDelTimeOpen = 0;
    int32_t OpenadLvshow = 0;
    int32_t OpenAdTimeWaitShowFirst = 0;
    int32_t typeMyopenAd = 0;
    std::string adCfPlacementOpen;

    int32_t verShowBanner = 0;
    int32_t timeReloadBanner = 0;
    int32_t timeChangeCl2Banner = 0;
    int32_t timeAutoReloadBanner = 0;
    int32_t timeAutoReloadBannerCl = 0;
    int32_t typeAutoReloadBannerCl = 0;
    std::string stepShowBanner;
    std::string clIntervalnumover;
    std::string adCfPlacementBanner;
    std::string adCfPlacementCollapse;
    std::string adCfPlacementRect;
    std::string adCfPlacementBnNt;
    std::string adCfPlacementNattiveCl;
    std::vector<int32_t> bnStepShowCircle;
    std::vector<int32_t> bnStepShowRe;
    std::vector<int32_t> nativeStepShow;
    std::string adCfPlacementNative;

    int32_t fullTotalOfday = 0;
    int32_t fullLevelStart = 0;
    int32_t fullSessionStart = 0;
    int32_t full2LevelStart = 0;
    int32_t fullTimeStart = 0;  // milliseconds
    int32_t fullDeltatime = 0;  // milliseconds
    int32_t full2Deltatime = 0; // milliseconds
    int32_t full2TypeShow = 0;
    int32_t fullShowPlaying = 0;
    int32_t fullDefaultNumover = 2;
    int32_t full2Numover = 2;
    int32_t fullImgDeltatime = 0;  // milliseconds
    int32_t full2Starttime = 0;
    int32_t full2Sessiontime = 0;  // milliseconds
    int32_t full2CountFull = 0;
    int32_t fullFlagFor2vscl = 7;  // bit 1: second line after an interstitial, bit 2: after a rewarded ad
    std::string full2StepShow;
    std::string stepShowFull;
    std::string fullStepLevel;
    std::string fullIntervalnumover;
    std::string adCfPlacementNtFull;
    std::string adCfPlacementMNtFull;
    std::string adCfPlacementFull;
    std::string adCfPlacementGift;
    std::string excluseFullrunning;
    std::vector<IntervalLevelShowfull> fullListIntervalShow;
    std::vector<StepLevelShowfull> fullListStepLevelShow;
    std::vector<int32_t> fullStepShowCircle;
    std::vector<int32_t> fullStepShowRe;
    std::vector<int32_t> fullExcluseShowRunning;
    std::vector<int32_t> full2StepShowCircle;
    std::vector<int32_t> full2StepShowRe;
    std::vector<IntervalLevelShowfull> clListIntervalShow;
    int32_t isLoadMaxLow = 0;
    int32_t maskAdsStatus = 15;  // bit 1 banners, bit 2 interstitials, bit 4 rewarded ads

    int32_t giftTotalOfday = 0;
    int32_t giftDeltatime = 0;  // milliseconds
    std::string stepShowGift;
    std::vector<int32_t> giftStepShowCircle;
    std::vector<int32_t> giftStepShowRe;

    std::string mytargetStepFloorECPMBanner;
    std::string mytargetStepFloorECPMFull;
    std::string mytargetStepFloorECPMGift;
    std::string yandexStepFloorECPMBanner;
    std::string yandexStepFloorECPMFull;
    std::string yandexStepFloorECPMGift;

    int32_t specialType = 0;
    std::string specialData;  // the special conditions as a JSON list
    std::vector<SpecialConditionShow> listSpecialShow;

    int32_t typeLoadStart = 1;

    // Fills every field from the settings store (defaults for missing keys) and parses the lists.
    // Never raises: a stored special-condition text that does not read gives no conditions and a log line.
    void loadFromPlayerPrefs();

    void saveAllConfig() const;
    void saveBNConfig() const;
    void saveFullConfig() const;
    void savefull2Cf() const;
    void saveGiftConfig() const;

    // Takes every setting of `other` except countrycode, mediaCampain and verShowBanner, and re-parses
    // the lists from the texts taken (the native list is re-read from the store).
    void coppyFromOther(const ObjectAdsCf& other);
    // Takes the interstitial group alone and re-parses its lists.
    void copyCfFullFromOther(const ObjectAdsCf& other);

    // Step lists (circle and repeat parts). The banner, interstitial and rewarded readers apply the
    // Russian rewrite; an empty text changes nothing.
    void parSerStepBN(std::string_view step);
    void parSerStepFull(std::string_view step);
    void parSerStepGift(std::string_view step);
    void parSerStepFull2(std::string_view step);
    // Plain comma lists of network keys; an empty text changes nothing.
    void parSerStepNative(std::string_view step);
    void parSerExcluseFull(std::string_view excluse);
    // Interval list "start,end,count;..." into fullListIntervalShow (isFull) or clListIntervalShow;
    // only valid entries are kept.
    void parserIntervalnumoverShow(std::string_view data, bool isFull);
    static std::string listIntervaltoString(const std::vector<IntervalLevelShowfull>& list);
    // Level-step list "start;end;steps&..." into fullListStepLevelShow; every entry is kept.
    void parserFullStepLevelShow(std::string_view data);
    // The first level-step entry whose range holds `lv` (both ends inclusive).
    std::optional<StepLevelShowfull> GetStepLevelShowfull(int32_t lv) const;
    // The remote special-condition object {"type": n, "data": [...]}. Raises SpecialConditionFormatError
    // when "type" is not a number, "data" is not a list or an element is neither an object nor null;
    // the record is then left exactly as it was.
    void parSerSpecial(const MyJson::JsonValue& dicdata);
    // The stored special-condition list (JSON text). A text under 4 characters changes nothing; a text
    // that does not read as a list of conditions leaves no conditions and a log line.
    void parSerSpecialStep(std::string_view data);

private:
    void loadField(const Field& field);
    void saveField(const Field& field) const;
    void copyField(const Field& field, const ObjectAdsCf& other);
    void saveGroup(Group group) const;
    // Applies the Russian rewrite when it is due, else answers the text as given.
    std::string russianRewrite(std::string_view step) const;
    void parseBannerSteps();
    void parseFullGroupLists();
    void parseGiftSteps();
};

}  // namespace mygame::sdk
