#pragma once
// An ad adapter that tests script. It records every command it is given (operation, placement and
// arguments) in order, answers nothing of its own accord, and delivers the answers a test asks for
// through the main-thread queue AdsProcessCB, exactly as a real adapter hands over its network's
// callbacks: answerLoad and answerShow may be called from the test thread or from any other thread,
// and the callbacks run on the main thread at the next frame.
//
// Its placement tables are real: each holds the kind's default placement unless the options give a
// placement list for it, and the base class's lookups and loaded answers work on them. A delivered
// AD_LOAD_OK marks the record the load was for as loaded; a show that answers true takes the loaded ad
// and marks a full-screen record as showing; a delivered AD_CLOSE or AD_SHOW_FAIL of a full-screen or
// rewarded show ends it and calls onFullClose / onGiftClose, as the real adapters do.
//
// Every load gets exactly one answer, as the adapters promise. A load is judged by the record its
// placement resolves to: while that record is showing the load is answered AD_LOAD_FAIL, while a load
// of that record waits the new load joins it (it is answered with that load's result, right after it),
// and once the record is loaded it is answered AD_LOAD_OK. Those answers also go through the queue,
// so they arrive at the next frame. Only a load that starts a new load of its record waits for the
// test's answerLoad. A load whose placement resolves to no record always waits on its own.
//
// Needs an AdsProcessCB component in the scene to deliver anything.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ads/orchestration/AdsBase.h"

namespace testing_support {

class ScriptedAdapter : public mygame::sdk::AdsBase {
public:
    enum class Table { OpenAd, Banner, Cl, Rect, Native, BnNt, NativeCl, NtFull, MultiNtFull, Full, Gift };

    struct Options {
        int32_t adsType = 0;
        std::string name = "scripted";
        bool enable = true;  // isEnable after creation and after InitAds
        // Placement-list texts ("names,priority,ids" entries separated by "#") applied with replacement at
        // creation and on InitAds. A table without one gets its kind's default placement with one unit.
        std::map<Table, std::string> placementLists;
        std::string android_bn_id, android_full_id, android_gift_id;
    };

    struct Request {
        std::string operation;
        std::string placement;  // as asked; a tryLoad names its record's placement; "" where there is none
        std::string args;       // the other arguments, "name=value" separated by spaces, in parameter order
        bool withCallback = false;
        bool operator==(const Request&) const = default;
    };

    ScriptedAdapter() : ScriptedAdapter(Options{}) {}
    explicit ScriptedAdapter(Options options);

    // ---- What the test sees and tells. Any thread. ----
    std::vector<Request> requests() const;
    std::vector<Request> requests(std::string_view operation) const;
    std::vector<std::string> operations() const;
    void clearRequests();

    // Delivers `state` to the oldest waiting load asked for `placement` (of `operation`, when given), or
    // that such a load joined, and to every load that joined it, in the order they were asked; false when
    // none waits. A load with no callback waits too, so that its result can mark the record loaded.
    bool answerLoad(std::string_view placement, mygame::sdk::AD_State state);
    bool answerLoad(std::string_view operation, std::string_view placement, mygame::sdk::AD_State state);
    // Loads waiting for answerLoad, the joined ones included.
    size_t pendingLoads() const;

    // What later shows of `placement` answer at once (false until set).
    void setShowResult(std::string_view placement, bool result);
    // Delivers `state` to the callback of the latest show of `placement`; false when there was none. A
    // full-screen or rewarded show ends with AD_CLOSE or AD_SHOW_FAIL; a banner-family show stays.
    bool answerShow(std::string_view placement, mygame::sdk::AD_State state);

    // ---- AdsBase ----
    std::string getname() const override { return options_.name; }
    void AdsAwake() override;
    void InitAds() override;

    void tryLoadOpenAd(mygame::sdk::AdPlacementFull* adpl) override;
    void loadOpenAd(std::string placement, mygame::sdk::AdCallBack cb) override;
    bool showOpenAd(std::string placement, bool isShow2, bool isDelay, mygame::sdk::AdCallBack cb) override;

    void tryLoadBanner(mygame::sdk::AdPlacementBanner* adpl) override;
    void loadBanner(std::string placement, mygame::sdk::AdCallBack cb) override;
    bool showBanner(std::string placement, int pos, int width, int maxH, mygame::sdk::AdCallBack cb, float dxCenter,
                    bool highP) override;
    void hideBanner() override;
    void destroyBanner() override;

    void tryLoadCollapseBanner(mygame::sdk::AdPlacementBanner* adpl) override;
    void loadCollapseBanner(std::string placement, mygame::sdk::AdCallBack cb) override;
    bool showCollapseBanner(std::string placement, int pos, int width, int maxH, float dxCenter,
                            mygame::sdk::AdCallBack cb) override;
    void hideCollapseBanner() override;
    void destroyCollapseBanner() override;

    void tryLoadRectBanner(mygame::sdk::AdPlacementBanner* adpl) override;
    void loadRectBanner(std::string placement, mygame::sdk::AdCallBack cb) override;
    bool showRectBanner(std::string placement, int pos, float width, int maxH, float dxCenter, float dyVertical,
                        mygame::sdk::AdCallBack cb) override;
    void hideRectBanner() override;
    void destroyRectBanner() override;

    void tryLoadBnNt(mygame::sdk::AdPlacementNative* adpl) override;
    bool showBnNt(std::string placement, int pos, int width, int maxH, mygame::sdk::AdCallBack cb,
                  float dxCenter) override;
    void loadBnNt(std::string placement, mygame::sdk::AdCallBack cb) override;
    void hideBnNt() override;
    void destroyBnNt() override;

    void tryLoadNative(mygame::sdk::AdPlacementNative* adpl, int idxId, mygame::sdk::AdsNativeObject* ad,
                       mygame::sdk::AdCallBack cb) override;
    void loadNative(std::string placement, mygame::sdk::AdsNativeObject* ad, mygame::sdk::AdCallBack cb) override;
    bool showNative(std::string placement, mygame::sdk::AdsNativeObject* ad, bool isRefresh,
                    mygame::sdk::AdCallBack cb) override;
    void freeNative(mygame::sdk::AdsNativeObject* adsNative) override;
    void freeAllNative() override;

    void tryLoadNtCl(mygame::sdk::AdPlacementNative* adpl, mygame::sdk::AdCallBack cb) override;
    void loadNtCl(std::string placement, mygame::sdk::AdCallBack cb) override;
    bool showNtCl(std::string placement, int pos, int width, float dxCenter, bool isHideBtClose,
                  mygame::sdk::AdCallBack cb) override;
    void hideNtCl() override;

    void tryLoadNativeFull(mygame::sdk::AdPlacementFull* adpl) override;
    void loadNativeFull(std::string placement, mygame::sdk::AdCallBack cb) override;
    bool showNativeFull(std::string placement, bool isHideBtClose, bool isShow2, int timeClose, int timeDelay,
                        bool isAutoCloseWhenClick, mygame::sdk::AdCallBack cb) override;

    void tryLoadMultiNtFull(mygame::sdk::AdPlacementFull* adpl) override;
    void loadMultiNtFull(std::string placement, bool allIn1, mygame::sdk::AdCallBack cb) override;
    bool showMultiNtFull(std::string placement, bool allIn1, int timeClose, bool isAutoCloseWhenClick,
                         mygame::sdk::AdCallBack cb) override;

    void clearCurrFull(std::string placement) override;
    void tryLoadFull(mygame::sdk::AdPlacementFull* adpl) override;
    void loadFull(std::string placement, mygame::sdk::AdCallBack cb) override;
    bool showFull(std::string placement, bool isShow2, float timeDelay, mygame::sdk::AdCallBack cb) override;

    void clearCurrGift(std::string placement) override;

    // Floor set-ups the ad manager asks after a configuration: each is recorded and does nothing.
    void checkFloorInitRemote() override { record("checkFloorInitRemote", "", "", false); }
    void initBanner() override { record("initBanner", "", "", false); }
    void initFull() override { record("initFull", "", "", false); }
    void initGift() override { record("initGift", "", "", false); }
    void tryloadGift(mygame::sdk::AdPlacementFull* adpl) override;
    void loadGift(std::string placement, mygame::sdk::AdCallBack cb) override;
    bool showGift(std::string placement, float timeDelay, mygame::sdk::AdCallBack cb) override;

private:
    // How a show ends: a full-screen or rewarded show ends on its final state and reloads after close.
    enum class ShowKind { Banner, Full, Gift };

    struct JoinedLoad {
        std::string placement;
        mygame::sdk::AdCallBack cb;
    };
    struct PendingLoad {
        std::string operation;
        std::string placement;
        mygame::sdk::AdPlacementBase* record;  // may be null: no record answered the lookup
        mygame::sdk::AdCallBack cb;
        std::vector<JoinedLoad> joined;  // later loads of the same record, answered with this one's result
    };
    struct PendingShow {
        std::string operation;
        std::string placement;
        mygame::sdk::AdPlacementFull* record;  // full-screen and rewarded shows only
        ShowKind kind;
        mygame::sdk::AdCallBack cb;
    };

    void record(std::string operation, std::string placement, std::string args, bool withCallback);
    void load(std::string operation, std::string placement, mygame::sdk::AdPlacementBase* record,
              mygame::sdk::AdCallBack cb, std::string args = {});
    bool show(std::string operation, std::string placement, mygame::sdk::AdPlacementFull* record, ShowKind kind,
              mygame::sdk::AdCallBack cb, std::string args);
    bool deliverLoad(const std::string* operation, std::string_view placement, mygame::sdk::AD_State state);
    // Queues `state` for a load answered without waiting for the test.
    void answerAtOnce(mygame::sdk::AdCallBack cb, mygame::sdk::AD_State state);
    void applyPlacementLists();

    Options options_;
    engine::Weak<ScriptedAdapter> self_;  // set at creation; lets queued answers skip a destroyed adapter

    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<PendingLoad> pendingLoads_;
    std::vector<PendingShow> shows_;
    std::map<std::string, bool, std::less<>> showResults_;
};

}  // namespace testing_support
