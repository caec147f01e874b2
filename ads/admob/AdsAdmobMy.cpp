/*
 * Builds and refreshes the placement tables of the adapter and passes its display settings to the
 * controller through the bridge. Each format's init method hands a remote list, a built-in list
 * and a final step to initTable, which applies them in that order. InitAds runs all of them once,
 * guarded by a flag the engine holds; checkFloorInitRemote later compares the remote lists with
 * the tables and runs the needed ones again. Tables are added to and not emptied, so records and
 * their load state survive a refresh.
 */
#include "ads/admob/AdsAdmobMy.h"

#include <exception>

#include "ads/bridge/AdsAdmobMyBridge.h"
#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/config/AdIdsConfig.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/core/TextParse.h"

namespace mygame::sdk {

namespace {

// Whether the tables were already built in this process (the process ends with the engine).
struct AdmobSetupState {
    // Starts true, and InitAds lowers it for good. The engine holds it, not the adapter, so all
    // adapter instances of the process share it.
    bool isdoinit = true;
};

void engineLog(std::string_view text) { engine::Log::debug(text); }

// The returned views point into the text behind `list`, so that text must outlive them. Callers
// pass a string that lives until their own call ends.
std::vector<std::string_view> entriesOf(std::string_view list) { return text::split(list, '#'); }

// The "full_2_default" and "_more" twins: `twin` becomes a copy of `source` under its own name; the
// units it held hand their state to the same units of the copy, and those the copy lacks follow at the end.
template <class T>
void rebuildTwin(T& twin, const T& source) {
    // Saved because coppyFrom brings the source's fields along; the name is written back after the
    // copy so that lookups still find the twin.
    const std::string name = twin.placement;
    std::vector<AdECPMItem> aside = std::move(twin.adECPM.list);
    // A moved-from vector is not guaranteed to be empty, so it is cleared before the copy.
    twin.adECPM.list.clear();
    twin.coppyFrom(source);
    twin.placement = name;
    // Units are matched by adsId and the first match takes the old state. If the twin held A, B
    // and the source has B, C, the result is B with its old state, then C, then A at the end. An
    // id that occurs twice among the old units and not in the source is appended once; the second
    // one then finds it and overwrites its state.
    for (AdECPMItem& old : aside) {
        bool handed = false;
        for (AdECPMItem& item : twin.adECPM.list) {
            if (item.adsId == old.adsId) {
                item.coppyFrom(old);
                handed = true;
                break;
            }
        }
        if (!handed) twin.adECPM.list.push_back(std::move(old));
    }
}

// Makes a new twin with no earlier state to keep. The name is set after the copy, so the twin
// stays under `name` whatever coppyFrom did to that field.
template <class T>
void addTwin(AdPlacementTable<T>& table, const T& source, const std::string& name) {
    T& twin = table.add(name);
    twin.coppyFrom(source);
    twin.placement = name;
}

// Whether a remote list names a placement the table lacks or a unit a named placement lacks. Entries and
// ids are read with the filter the table build applies, so what the build keeps out never reads as new.
template <class T>
bool namesSomethingNew(const AdPlacementTable<T>& table, std::string_view remote) {
    // Detects additions only. A unit dropped from the remote list, a new order or a changed
    // priority gives false, so the table is not rebuilt for those.
    if (remote.empty()) return false;
    for (std::string_view entry : entriesOf(remote)) {
        const std::vector<std::string_view> fields = text::split(entry, ',');
        // An entry needs exactly three comma fields and more than five characters of ids; below,
        // names need more than two characters and ids more than three. If the table has
        // "full_default" with just the unit "idA1", the entry "full_default,-1,idA1;idB1" gives
        // true because of "idB1". These limits must stay in step with the table build, or a
        // skipped entry would cause a rebuild on every check.
        if (fields.size() != 3 || fields[2].size() <= 5) continue;
        if (!text::parseInt32(fields[1])) continue;  // the build skips such an entry
        for (std::string_view name : text::split(fields[0], ';')) {
            if (name.size() <= 2) continue;
            const T* record = table.find(name);
            if (!record) return true;
            for (std::string_view id : text::split(fields[2], ';'))
                if (id.size() > 3 && !record->adECPM.isContain(id)) return true;
        }
    }
    return false;
}

// An integer field, or `fallback` when it does not parse.
int32_t intOr(std::string_view field, int32_t fallback) { return text::parseInt32(field).value_or(fallback); }

}  // namespace

// Placeholder unit ids of the right form; a store build sets its own.
const char* const AdsAdmobMy::BuiltInLists::openAd = AdIdsConfig::placementOpen;
const char* const AdsAdmobMy::BuiltInLists::banner = AdIdsConfig::placementBanner;
const char* const AdsAdmobMy::BuiltInLists::bnNt = AdIdsConfig::placementBnNt;
const char* const AdsAdmobMy::BuiltInLists::nativeCl = AdIdsConfig::placementNtCl;
const char* const AdsAdmobMy::BuiltInLists::collapse = AdIdsConfig::placementCollapse;
const char* const AdsAdmobMy::BuiltInLists::rect = AdIdsConfig::placementRect;
const char* const AdsAdmobMy::BuiltInLists::native = AdIdsConfig::placementNative;
// Names no "full_2_default" placement, so initNativeFull derives that one from "full_default"
// unless the remote list names it.
const char* const AdsAdmobMy::BuiltInLists::ntFull =
    "full_default,-1,ca-app-pub-0000000000000000/1000000008#full_splash,-1,ca-app-pub-0000000000000000/1000000009";
// One entry whose three ids are joined by "|". namesSomethingNew splits ids at ";" only, so the
// group counts as a single unit there. The adjacent literals join with nothing between them, so
// the id cut at the "/" is whole again.
const char* const AdsAdmobMy::BuiltInLists::multiNtFull =
    "full_default,-1,ca-app-pub-0000000000000000/1000000010|ca-app-pub-0000000000000000/"
    "1000000011|ca-app-pub-0000000000000000/1000000012";
const char* const AdsAdmobMy::BuiltInLists::full =
    "full_default,-1,ca-app-pub-0000000000000000/1000000014#full_splash,-1,ca-app-pub-0000000000000000/1000000013";
const char* const AdsAdmobMy::BuiltInLists::gift = AdIdsConfig::placementGift;

// Type 0 is the value initTable requires before it fills a table. The gate is a shared object so
// that click handlers can hold it weakly and outlive the adapter.
AdsAdmobMy::AdsAdmobMy() : clickGate_(std::make_shared<ClickGate>()) {
    adsType = 0;
    clickGate_->adapter = this;
}

// onDestroy closes the gate as well; this call covers an adapter that is deleted without it.
AdsAdmobMy::~AdsAdmobMy() { closeClickGate(); }

void AdsAdmobMy::AdsAwake() { isEnable = true; }

// Subscribes before InitAds because InitAds returns early once the process has its set-up behind
// it, and an adapter created later would otherwise get no event handlers from this path.
void AdsAdmobMy::start() {
    subscribeOnce();
    InitAds();
}

void AdsAdmobMy::onDestroy() {
    // Closing the gate and unsubscribing wait for a handler running on another thread, so none
    // outlives the adapter.
    closeClickGate();
    subscriptions_.clear();
    endNatives();
}

// The result can be null, which is why each use in this file tests it and drops the command when
// there is no bridge.
AdsAdmobMyBridge* AdsAdmobMy::bridge() { return AdsAdmobMyBridge::Instance(); }

ObjectAdsCf* AdsAdmobMy::config() const {
    AdsHelper* helper = advhelper.get();
    if (!helper) helper = AdsHelper::Instance();
    return helper && helper->currConfig ? helper->currConfig.get() : nullptr;
}

// Returns a copy, so the text stays valid if the configuration is replaced meanwhile. Without a
// configuration it is empty, which initTable takes as no remote list and namesSomethingNew as
// nothing new.
std::string AdsAdmobMy::remoteList(std::string ObjectAdsCf::*field) const {
    const ObjectAdsCf* cf = config();
    return cf ? cf->*field : std::string();
}

// ---- Set-up ----

void AdsAdmobMy::InitAds() {
    isEnable = true;
    AdmobSetupState& state = engine::Engine::get().subsystem<AdmobSetupState>();
    if (!state.isdoinit) return;
    // Lowered before the work starts, so a call that comes back in during set-up, or one after a
    // failed set-up, does not build the tables again.
    state.isdoinit = false;
    subscribeOnce();
    if (AdsAdmobMyBridge* b = bridge()) b->setLog(SdkUtil::isLog());
    // The tables are empty here: this is the first set-up of the process and nothing else fills them.
    initOpenAd();
    initBannerNm();
    initBnNt();
    initNativeCl();
    initBannerCl();
    initBannerRect();
    initNative();
    initNativeFull();
    initMultiNtFull();
    initFull();
    initGift();
    fullAdNetwork = "admob";
    giftAdNetwork = "admob";
}

// Two levels of catch keep failures small: the inner one loses a single entry, the outer one ends
// this table's set-up without stopping the next format's. The table is not cleared first, so on a
// rerun the entries are applied on top of the records already there. For a type other than 0,
// neither the lists nor `tail` are processed.
template <class T, class Tail>
void AdsAdmobMy::initTable(AdPlacementTable<T>& table, const char* opening, const std::string& remote,
                           const char* builtIn, const char* errPrefix, Tail tail) {
    if (adsType != 0) return;
    auto add = [&](std::string_view list, bool isReplaceIds) {
        for (std::string_view entry : entriesOf(list)) {
            try {
                addAdPlacement(table, entry, isReplaceIds);
            } catch (const std::exception& e) {
                engineLog(std::string(errPrefix) + e.what());
            }
        }
    };
    try {
        engineLog(std::string(opening) + remote);
        // Remote entries go in before the built-in ones, and only they replace ids. Swapping the
        // two calls would change which list has the last word on a placement named in both.
        if (!remote.empty()) add(remote, true);
        add(builtIn, false);
        // Runs after both lists, so it sees the complete table, even when some entries were
        // skipped.
        tail(remote);
    } catch (const std::exception& e) {
        engineLog(std::string(errPrefix) + e.what());
    }
}

void AdsAdmobMy::initOpenAd() {
    initTable(dicPLOpenAd, "mysdk: ads full admobmy init adCfPlacementOpen=", remoteList(&ObjectAdsCf::adCfPlacementOpen),
              BuiltInLists::openAd, "mysdk: ads full openad admobmy initopenad ex=", [](const std::string&) {});
}

void AdsAdmobMy::initBannerNm() {
    initTable(dicPLBanner, "mysdk: ads bn admobmy adCfPlacementBanner=", remoteList(&ObjectAdsCf::adCfPlacementBanner),
              BuiltInLists::banner, "mysdk: ads bn admobmy initBanner ex=", [](const std::string&) {});
}

void AdsAdmobMy::initBnNt() {
    initTable(dicPLBnNt, "mysdk: ads bnnt admobmy adCfPlacementBnNt=", remoteList(&ObjectAdsCf::adCfPlacementBnNt),
              BuiltInLists::bnNt, "mysdk: ads bnnt admobmy initBnNt ex=",
              [this](const std::string&) { setTypeBnnt(PlayerPrefsBase::Instance().getInt("cf_bnnt_showmedia", 0)); });
}

void AdsAdmobMy::initNativeCl() {
    initTable(dicPLNativeCl, "mysdk: ads ntcl admobmy init stepFloorECPMNativeCl=",
              remoteList(&ObjectAdsCf::adCfPlacementNattiveCl), BuiltInLists::nativeCl,
              "mysdk: ads ntcl admobmy initNativeCl ex=", [this](const std::string&) {
                  engineLog("mysdk: ads ntcl admobmy init dicPLNativeCl=" + std::to_string(dicPLNativeCl.size()));
              });
}

void AdsAdmobMy::initBannerCl() {
    initTable(dicPLCl, "mysdk: ads bncl admobmy adCfPlacementCollapse=", remoteList(&ObjectAdsCf::adCfPlacementCollapse),
              BuiltInLists::collapse, "mysdk: ads bncl admobmy initBanner collapse ex=", [this](const std::string&) {
                  // The default "6;5;0" reaches the controller as 6, 5 and the text "0". As part
                  // of the tail, the setting is sent again on each rerun of this init.
                  setCfNtClFbExcluse(PlayerPrefsBase::Instance().getString("cf_ntcl_fb_excluse", "6;5;0"));
              });
}

void AdsAdmobMy::initBannerRect() {
    initTable(dicPLRect, "mysdk: ads rect admobmy adCfPlacementRect=", remoteList(&ObjectAdsCf::adCfPlacementRect),
              BuiltInLists::rect, "mysdk: ads rect admobmy initBanner Rect ex=", [](const std::string&) {});
}

void AdsAdmobMy::initNative() {
    initTable(dicPLNative, "mysdk: ads native admobmy init stepFloorECPMNative=",
              remoteList(&ObjectAdsCf::adCfPlacementNative), BuiltInLists::native,
              "mysdk: ads native admobmy initBanner ex=", [this](const std::string&) {
                  // The names are collected first because addTwin adds to the same table, and
                  // growing it while looping over its records would break the loop. Names that
                  // already end in "_more" are left out, so "nt_default" gets "nt_default_more"
                  // but that one gets no twin of its own.
                  std::vector<std::string> names;
                  for (const auto& record : dicPLNative.records())
                      if (!record->placement.ends_with("_more")) names.push_back(record->placement);
                  for (const std::string& name : names) {
                      const AdPlacementNative& source = *dicPLNative.find(name);
                      const std::string twin = name + "_more";
                      // On a rerun the twin already exists and may hold loaded units, so it is
                      // rebuilt with their state kept; only a missing twin is a plain copy.
                      if (AdPlacementNative* existing = dicPLNative.find(twin)) rebuildTwin(*existing, source);
                      else addTwin(dicPLNative, source, twin);
                  }
                  engineLog("mysdk: ads native admobmy init dicPLNative=" + std::to_string(dicPLNative.size()));
              });
}

void AdsAdmobMy::initNativeFull() {
    initTable(dicPLNtFull, "mysdk: ads full nt admobmy init adCfPlacementNativeFull=",
              remoteList(&ObjectAdsCf::adCfPlacementNtFull), BuiltInLists::ntFull,
              "mysdk: ads full nt admobmy initNativeFull ex=", [this](const std::string& remote) {
                  // Tells a twin that a list defines from one derived here. It is a plain text
                  // search over both whole lists.
                  const bool listsNameTwin = remote.find(PLFull2Default) != std::string::npos ||
                                             std::string_view(BuiltInLists::ntFull).find(PLFull2Default) !=
                                                 std::string_view::npos;
                  if (const AdPlacementFull* source = dicPLNtFull.find(PLFullDefault)) {
                      if (AdPlacementFull* twin = dicPLNtFull.find(PLFull2Default)) {
                          // A derived twin follows the refreshed default placement. One named by a
                          // list keeps the units that list gave it.
                          if (!listsNameTwin) rebuildTwin(*twin, *source);
                      } else {
                          addTwin(dicPLNtFull, *source, PLFull2Default);
                      }
                  }
                  PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
                  setCfNtFull(prefs.getString("mem_cf_ntfull_lic", "30,105,70,2,10"));
                  // Only ";" separates the fields, so "4;5;0,4,19" gives 4, 5 and the text
                  // "0,4,19", whose commas are passed on untouched.
                  setCfNtFullFbExcluse(prefs.getString("cf_ntfull_fb_excluse", "4;5;0,4,19"));
              });
}

void AdsAdmobMy::initMultiNtFull() {
    initTable(dicPLMultiNtFull, "mysdk: ads full mnt admobmy init adCfPlacementNativeFull=",
              remoteList(&ObjectAdsCf::adCfPlacementMNtFull), BuiltInLists::multiNtFull,
              "mysdk: ads full mnt admobmy initMultiNtFull ex=", [](const std::string&) {});
}

void AdsAdmobMy::initFull() {
    initTable(dicPLFull, "mysdk: ads full admobmy init adCfPlacementFull=", remoteList(&ObjectAdsCf::adCfPlacementFull),
              BuiltInLists::full, "mysdk: ads full admobmy initFull ex=", [](const std::string&) {});
}

void AdsAdmobMy::initGift() {
    initTable(dicPLGift, "mysdk: ads gift admobmy init adCfPlacementGift=", remoteList(&ObjectAdsCf::adCfPlacementGift),
              BuiltInLists::gift, "mysdk: ads gift admobmy initGift ex=", [this](const std::string&) {
                  for (const auto& record : dicPLGift.records()) {
                      std::string line = "mysdk: ads gift admobmy init pl=" + record->placement + ";";
                      for (const AdECPMItem& item : record->adECPM.list) line += item.adsId + ",";
                      engineLog(line);
                  }
              });
}

void AdsAdmobMy::checkFloorInitRemote() {
    // Every flag starts from false, so after the comparisons a raised one stands for a difference
    // found in this check.
    openadisnew = bnnmisnew = bnntisnew = bnntclisnew = bnclisnew = bnrectisnew = nativefullisnew =
        multintfullisnew = fullisnew = giftisnew = false;
    openadisnew = namesSomethingNew(dicPLOpenAd, remoteList(&ObjectAdsCf::adCfPlacementOpen));
    bnnmisnew = namesSomethingNew(dicPLBanner, remoteList(&ObjectAdsCf::adCfPlacementBanner));
    bnntisnew = namesSomethingNew(dicPLBnNt, remoteList(&ObjectAdsCf::adCfPlacementBnNt));
    bnntclisnew = namesSomethingNew(dicPLNativeCl, remoteList(&ObjectAdsCf::adCfPlacementNattiveCl));
    bnclisnew = namesSomethingNew(dicPLCl, remoteList(&ObjectAdsCf::adCfPlacementCollapse));
    bnrectisnew = namesSomethingNew(dicPLRect, remoteList(&ObjectAdsCf::adCfPlacementRect));
    nativefullisnew = namesSomethingNew(dicPLNtFull, remoteList(&ObjectAdsCf::adCfPlacementNtFull));
    multintfullisnew = namesSomethingNew(dicPLMultiNtFull, remoteList(&ObjectAdsCf::adCfPlacementMNtFull));
    fullisnew = namesSomethingNew(dicPLFull, remoteList(&ObjectAdsCf::adCfPlacementFull));
    giftisnew = namesSomethingNew(dicPLGift, remoteList(&ObjectAdsCf::adCfPlacementGift));

    // Runs the init method only for a raised flag and leaves the flag up, because a running load
    // walk still reads it to restart at its highest floor.
    auto rerun = [this](bool flag, const char* line, void (AdsAdmobMy::*init)()) {
        if (!flag) return;
        engineLog(line);
        (this->*init)();
    };
    rerun(openadisnew, "mysdk: ads admob rcv new open", &AdsAdmobMy::initOpenAd);
    rerun(bnnmisnew, "mysdk: ads admob rcv new bn", &AdsAdmobMy::initBannerNm);
    rerun(bnntisnew, "mysdk: ads admob rcv new bnnt", &AdsAdmobMy::initBnNt);
    rerun(bnntclisnew, "mysdk: ads admob rcv new ntcl", &AdsAdmobMy::initNativeCl);
    rerun(bnclisnew, "mysdk: ads admob rcv new open cl", &AdsAdmobMy::initBannerCl);
    rerun(bnrectisnew, "mysdk: ads admob rcv new rect", &AdsAdmobMy::initBannerRect);
    // The in-scene natives have no flag, so their table is refreshed at every check, and
    // rebuildTwin keeps the state of existing "_more" records each time.
    initNative();
    rerun(nativefullisnew, "mysdk: ads admob rcv new ntfull", &AdsAdmobMy::initNativeFull);
    rerun(multintfullisnew, "mysdk: ads admob rcv new mntfull", &AdsAdmobMy::initMultiNtFull);
    rerun(fullisnew, "mysdk: ads admob rcv new full", &AdsAdmobMy::initFull);
    rerun(giftisnew, "mysdk: ads admob rcv new gift", &AdsAdmobMy::initGift);
}

// ---- Settings ----

void AdsAdmobMy::setTypeBnnt(int32_t flagShowBnntMedia) {
    // Only 1 turns media on; any other number, the stored default 0 included, is sent as false.
    if (AdsAdmobMyBridge* b = bridge()) b->setTypeBnnt(flagShowBnntMedia == 1);
}

void AdsAdmobMy::setCfNtClFbExcluse(std::string_view scf) {
    const std::vector<std::string_view> fields = text::split(scf, ';');
    // Fewer than three fields means nothing is sent and the controller keeps what it had. Fields
    // after the third are ignored.
    if (scf.empty() || fields.size() < 3) return;
    if (AdsAdmobMyBridge* b = bridge()) b->setCfNtClFbExcluse(intOr(fields[0], 6), intOr(fields[1], 5), std::string(fields[2]));
}

void AdsAdmobMy::setCfNtFullFbExcluse(std::string_view scf) {
    const std::vector<std::string_view> fields = text::split(scf, ';');
    if (scf.empty() || fields.size() < 3) return;
    if (AdsAdmobMyBridge* b = bridge())
        b->setCfNtFullFbExcluse(intOr(fields[0], 4), intOr(fields[1], 5), std::string(fields[2]));
}

void AdsAdmobMy::setCfNtFull(std::string_view scfntfullClick) {
    const std::vector<std::string_view> fields = text::split(scfntfullClick, ',');
    if (scfntfullClick.empty() || fields.size() < 5) return;
    // The sixth field is optional and defaults to 1, so "30,105,70,2,10" is sent as 30, 105, 70,
    // 2, 10, 1. With four fields or fewer the method has already returned.
    const int32_t sixth = fields.size() > 5 ? intOr(fields[5], 1) : 1;
    if (AdsAdmobMyBridge* b = bridge())
        b->setCfNtFull(intOr(fields[0], 30), intOr(fields[1], 105), intOr(fields[2], 70), intOr(fields[3], 2),
                       intOr(fields[4], 10), sixth);
}

}  // namespace mygame::sdk
