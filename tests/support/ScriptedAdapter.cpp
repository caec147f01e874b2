/*
 * Turns each ad command into a logged request and splits every show, and each load that has to
 * wait, into two halves: asking, and a later scripted answer. Commands resolve a placement to a
 * record of the inherited tables and pass through load() or show(), which append to the log and
 * keep the callback; answerLoad() and answerShow() later find that entry and queue its callback on
 * AdsProcessCB. The log, the waiting loads, the shows and the scripted show results share one
 * mutex, while the flags on the records are changed outside it or by queued callbacks. AdsAwake()
 * has to run first, because it fills the tables and sets the weak handle that queued answers
 * check.
 */
#include "tests/support/ScriptedAdapter.h"

#include <algorithm>
#include <sstream>

#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/SdkUtil.h"

namespace testing_support {

using mygame::sdk::AD_State;
using mygame::sdk::AdCallBack;
using mygame::sdk::AdPlacementBanner;
using mygame::sdk::AdPlacementBase;
using mygame::sdk::AdPlacementFull;
using mygame::sdk::AdPlacementNative;
using mygame::sdk::AdsNativeObject;

namespace {

// "name=value" pairs in parameter order.
class Args {
public:
    Args& operator()(const char* name, bool value) { return add(name, value ? "true" : "false"); }
    Args& operator()(const char* name, int value) { return add(name, std::to_string(value)); }
    // Formats through a stream because std::to_string would pad the number: 1.5f is recorded as
    // "1.5" and 0.0f as "0", not "1.500000" and "0.000000".
    Args& operator()(const char* name, float value) {
        std::ostringstream out;
        out << value;
        return add(name, out.str());
    }
    // Records only whether an object was given, so expected texts don't depend on addresses.
    // Without this overload a pointer would convert to bool and be recorded as "true" or "false".
    Args& operator()(const char* name, const void* object) { return add(name, object ? "set" : "none"); }
    std::string str() const { return text_; }

private:
    // Puts a space before each pair except the first, so Args()("pos", 1)("width", 320) yields
    // "pos=1 width=320" with no space at either end.
    Args& add(const char* name, const std::string& value) {
        if (!text_.empty()) text_ += ' ';
        text_ += name;
        text_ += '=';
        text_ += value;
        return *this;
    }
    std::string text_;
};

// A tryLoad may be given a null record; it is then logged with an empty placement.
std::string nameOf(const AdPlacementBase* record) { return record ? record->placement : std::string(); }

// The two states after which a full-screen or rewarded show is over. answerShow() tests this
// twice, once to drop the stored show and once in the queued callback to run the close steps, so
// both must agree.
bool endsShow(AD_State state) { return state == AD_State::AD_CLOSE || state == AD_State::AD_SHOW_FAIL; }

}  // namespace

// Reads options_ in the body, since the parameter has already been moved from. Placement lists are
// not applied here but in AdsAwake() and InitAds().
ScriptedAdapter::ScriptedAdapter(Options options) : options_(std::move(options)) {
    adsType = options_.adsType;
    android_bn_id = options_.android_bn_id;
    android_full_id = options_.android_full_id;
    android_gift_id = options_.android_gift_id;
}

// ---- Test side ----

std::vector<ScriptedAdapter::Request> ScriptedAdapter::requests() const {
    // The copy is made while the lock is held, so a test thread can read the log while commands
    // are still being recorded.
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<ScriptedAdapter::Request> ScriptedAdapter::requests(std::string_view operation) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Request> out;
    for (const Request& r : requests_)
        if (r.operation == operation) out.push_back(r);
    return out;
}

std::vector<std::string> ScriptedAdapter::operations() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const Request& r : requests_) out.push_back(r.operation);
    return out;
}

void ScriptedAdapter::clearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Empties only the log. Waiting loads, stored shows and scripted show results stay, so a load
    // asked before this call can still be answered after it.
    requests_.clear();
}

bool ScriptedAdapter::answerLoad(std::string_view placement, AD_State state) {
    // A null operation matches a waiting load of whatever operation.
    return deliverLoad(nullptr, placement, state);
}

bool ScriptedAdapter::answerLoad(std::string_view operation, std::string_view placement, AD_State state) {
    // deliverLoad() takes a pointer to a string, and this local outlives the call; the pointer is
    // not kept in the queued callback.
    const std::string op(operation);
    return deliverLoad(&op, placement, state);
}

size_t ScriptedAdapter::pendingLoads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t count = 0;
    // A waiting load counts once plus once for each load that joined it: one load with two joined
    // gives 3, though a single answerLoad() settles all of them.
    for (const PendingLoad& load : pendingLoads_) count += 1 + load.joined.size();
    return count;
}

// Works in two steps: the waiting load is taken out under the lock, then its flags and callbacks
// are handled in a queued function. True therefore means that the answer was queued, not that a
// callback has already run.
bool ScriptedAdapter::deliverLoad(const std::string* operation, std::string_view placement, AD_State state) {
    mygame::sdk::AdsProcessCB& queue = mygame::sdk::AdsProcessCB::Instance();  // raises before anything is taken
    PendingLoad load;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The operation is compared with the load that began the wait, since joined loads keep
        // none. The placement may match either: if "a" waits and "b" joined it because both
        // resolve to the same record, answering "b" settles both.
        auto asked = [&](const PendingLoad& p) {
            if (operation && p.operation != *operation) return false;
            if (p.placement == placement) return true;
            for (const JoinedLoad& j : p.joined)
                if (j.placement == placement) return true;
            return false;
        };
        // New loads are appended at the back, so the first match is the oldest.
        auto it = std::find_if(pendingLoads_.begin(), pendingLoads_.end(), asked);
        if (it == pendingLoads_.end()) return false;
        load = std::move(*it);
        pendingLoads_.erase(it);
    }
    // The load is moved into the function and the mutex is already released, so callbacks are free
    // to call load(), show() or the test-side methods without deadlocking.
    queue.Enqueue([self = self_, load = std::move(load), state] {
        if (!self) return;  // the adapter is gone, and its records with it
        if (load.record) {
            // The flags change before the callbacks are reported, so a callback told AD_LOAD_OK
            // finds the record loaded. Other states end the loading but leave isloaded as it was.
            load.record->isLoading = false;
            if (state == AD_State::AD_LOAD_OK) load.record->isloaded = true;
        }
        mygame::sdk::report(load.cb, state);
        // Joined loads get the same state after the load they joined, in the order they were
        // asked.
        for (const JoinedLoad& j : load.joined) mygame::sdk::report(j.cb, state);
    });
    return true;
}

void ScriptedAdapter::answerAtOnce(AdCallBack cb, AD_State state) {
    // Goes through the queue instead of reporting directly, so that a load answered without
    // waiting follows the same path as one answered by the test.
    mygame::sdk::AdsProcessCB::Instance().Enqueue([self = self_, cb = std::move(cb), state] {
        if (self) mygame::sdk::report(cb, state);
    });
}

void ScriptedAdapter::setShowResult(std::string_view placement, bool result) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A later call for the same placement replaces the earlier result; the value is not used up by
    // a show.
    showResults_.insert_or_assign(std::string(placement), result);
}

bool ScriptedAdapter::answerShow(std::string_view placement, AD_State state) {
    mygame::sdk::AdsProcessCB& queue = mygame::sdk::AdsProcessCB::Instance();
    PendingShow show;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Searches from the back because the latest show of a placement is the one to answer.
        auto it = shows_.rbegin();
        for (; it != shows_.rend(); ++it)
            if (it->placement == placement) break;
        if (it == shows_.rend()) return false;
        // Copied, not moved, because the stored show may stay in the list and receive further
        // states.
        show = *it;
        // A reverse iterator's base() points one element past the one it refers to, hence
        // std::next. With three shows and a match at index 1, it.base() is index 2 and
        // std::next(it).base() is index 1, the one to erase. Banner-family shows are kept even on
        // a final state.
        if (show.kind != ShowKind::Banner && endsShow(state)) shows_.erase(std::next(it).base());
    }
    queue.Enqueue([self = self_, show = std::move(show), state] {
        ScriptedAdapter* adapter = self.get();
        if (!adapter) return;
        // The state is reported while the record is still marked as showing, so a load of it made
        // inside this callback is answered AD_LOAD_FAIL.
        mygame::sdk::report(show.cb, state);
        if (show.kind == ShowKind::Banner || !endsShow(state)) return;
        // Cleared before the close handler runs; otherwise a reload started from there would find
        // the record showing and fail.
        if (show.record) show.record->setShowing(false);
        if (show.kind == ShowKind::Full) adapter->onFullClose(show.placement);
        else adapter->onGiftClose(show.placement);
    });
    return true;
}

// ---- Recording ----

void ScriptedAdapter::record(std::string operation, std::string placement, std::string args, bool withCallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(Request{std::move(operation), std::move(placement), std::move(args), withCallback});
}

void ScriptedAdapter::load(std::string operation, std::string placement, AdPlacementBase* rec, AdCallBack cb,
                           std::string args) {
    // Taken before cb is moved away, since the log needs to know whether a callback was given.
    const bool withCallback = static_cast<bool>(cb);
    // Only full-screen records can be showing. The cast gives null for banner and native records
    // as well as for a null record, and those skip the showing test.
    auto* full = dynamic_cast<AdPlacementFull*>(rec);
    const bool showing = full && full->getShowing();
    // A unique_lock, so that the branches that answer at once can release the mutex before they
    // call into the queue.
    std::unique_lock<std::mutex> lock(mutex_);
    // Logged before the outcome is decided, so refused, joined and already loaded requests appear
    // too. The operation and placement are copied because they may still be moved into a waiting
    // load below.
    requests_.push_back(Request{operation, placement, std::move(args), withCallback});
    if (showing) {
        lock.unlock();
        answerAtOnce(std::move(cb), AD_State::AD_LOAD_FAIL);
        return;
    }
    if (rec) {
        // Loads are matched by record, not by placement text, so two placements that resolve to
        // the same record share one wait. The operation of a joining load remains only in the log.
        auto waiting = std::find_if(pendingLoads_.begin(), pendingLoads_.end(),
                                    [rec](const PendingLoad& p) { return p.record == rec; });
        if (waiting != pendingLoads_.end()) {
            waiting->joined.push_back(JoinedLoad{std::move(placement), std::move(cb)});
            return;
        }
        // Tested after the waiting list: a load that finds both a waiting load and a loaded record
        // joins the wait.
        if (rec->isloaded) {
            lock.unlock();
            answerAtOnce(std::move(cb), AD_State::AD_LOAD_OK);
            return;
        }
        rec->isLoading = true;
    }
    // With a null record no joining takes place, so two loads of the same unresolved placement
    // make two entries and need two answerLoad() calls.
    pendingLoads_.push_back(PendingLoad{std::move(operation), std::move(placement), rec, std::move(cb), {}});
}

bool ScriptedAdapter::show(std::string operation, std::string placement, AdPlacementFull* rec, ShowKind kind,
                           AdCallBack cb, std::string args) {
    // A placement without a scripted result answers false. The show is stored all the same, so a
    // test can still send AD_SHOW_FAIL or another state to its callback.
    bool result = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(Request{operation, placement, std::move(args), static_cast<bool>(cb)});
        // The lookup has to come before the next statement, which moves the placement away.
        if (auto it = showResults_.find(placement); it != showResults_.end()) result = it->second;
        shows_.push_back(PendingShow{std::move(operation), std::move(placement), rec, kind, std::move(cb)});
    }
    if (result && rec) {
        rec->isloaded = false;  // the ad on screen is used up
        // From now on loads of this record are answered AD_LOAD_FAIL, until answerShow() delivers
        // a final state and its queued callback clears the mark.
        rec->setShowing(true);
    }
    return result;
}

// ---- Creation ----

void ScriptedAdapter::AdsAwake() {
    // Has to be set before anything is queued: each queued answer copies this handle and drops its
    // callbacks when the copy is empty.
    self_ = engine::Weak<ScriptedAdapter>(this);
    isEnable = options_.enable;
    applyPlacementLists();
}

// Unlike AdsAwake(), this is logged. It puts isEnable back to the option's value and applies the
// lists again, undoing a change made to isEnable in between.
void ScriptedAdapter::InitAds() {
    record("InitAds", "", "", false);
    isEnable = options_.enable;
    applyPlacementLists();
}

void ScriptedAdapter::applyPlacementLists() {
    struct Entry {
        Table table;
        const char* defaultList;
    };
    // Several tables share a default placement name, such as "bn_default" in Banner and BnNt or
    // "full_default" in the three full-screen ones. The unit ids differ, which shows which table a
    // record came from.
    static constexpr Entry kDefaults[] = {
        {Table::OpenAd, "openad_default,-1,scripted_open"}, {Table::Banner, "bn_default,-1,scripted_bn"},
        {Table::Cl, "cl_default,-1,scripted_cl"},           {Table::Rect, "rect_default,-1,scripted_rect"},
        {Table::Native, "nt_default,-1,scripted_nt"},       {Table::BnNt, "bn_default,-1,scripted_bnnt"},
        {Table::NativeCl, "cl_default,-1,scripted_ntcl"},   {Table::NtFull, "full_default,-1,scripted_ntfull"},
        {Table::MultiNtFull, "full_default,-1,scripted_mntfull"},
        {Table::Full, "full_default,-1,scripted_full"},     {Table::Gift, "gift_default,-1,scripted_gift"},
    };
    for (const Entry& e : kDefaults) {
        auto given = options_.placementLists.find(e.table);
        // A list given in the options replaces the default entirely, even when it is empty.
        const std::string list = given != options_.placementLists.end() ? given->second : e.defaultList;
        // Generic because the tables hold different record types.
        auto apply = [&](auto& table) {
            size_t start = 0;
            // Splits at '#'. For "a,1,x#b,2,y" (11 characters) the first piece is 0 to 5 and start
            // becomes 6; no further '#' is found, so end is 11, the second piece is 6 to 11, and
            // start becomes 12, which ends the loop. Since the test is <=, an empty list or a
            // trailing '#' passes on one empty entry.
            while (start <= list.size()) {
                size_t end = list.find('#', start);
                if (end == std::string::npos) end = list.size();
                addAdPlacement(table, std::string_view(list).substr(start, end - start), true);
                start = end + 1;
            }
        };
        // Caught per table: a malformed entry stops the rest of its own list and is logged, while
        // the remaining tables are still filled.
        try {
            switch (e.table) {
                case Table::OpenAd: apply(dicPLOpenAd); break;
                case Table::Banner: apply(dicPLBanner); break;
                case Table::Cl: apply(dicPLCl); break;
                case Table::Rect: apply(dicPLRect); break;
                case Table::Native: apply(dicPLNative); break;
                case Table::BnNt: apply(dicPLBnNt); break;
                case Table::NativeCl: apply(dicPLNativeCl); break;
                case Table::NtFull: apply(dicPLNtFull); break;
                case Table::MultiNtFull: apply(dicPLMultiNtFull); break;
                case Table::Full: apply(dicPLFull); break;
                case Table::Gift: apply(dicPLGift); break;
            }
        } catch (const mygame::sdk::AdPlacementFormatError& ex) {
            mygame::sdk::SdkUtil::logE("ads " + options_.name + " init placements ex=" + ex.what());
        }
    }
}

// ---- Commands ----

void ScriptedAdapter::tryLoadOpenAd(AdPlacementFull* adpl) { record("tryLoadOpenAd", nameOf(adpl), "", false); }
void ScriptedAdapter::loadOpenAd(std::string placement, AdCallBack cb) {
    // The record is looked up first because the placement is moved into load() on the next line.
    // The other load methods keep the same order, and the log holds the placement as asked,
    // whatever record it resolved to.
    AdPlacementFull* rec = getPlOpenAd(placement);
    load("loadOpenAd", std::move(placement), rec, std::move(cb));
}
// Both flags are only written to the log; they don't change how the show behaves. The same is true
// of the position, size and timing arguments of the other shows.
bool ScriptedAdapter::showOpenAd(std::string placement, bool isShow2, bool isDelay, AdCallBack cb) {
    AdPlacementFull* rec = getPlOpenAd(placement);
    return show("showOpenAd", std::move(placement), rec, ShowKind::Full, std::move(cb),
                Args()("isShow2", isShow2)("isDelay", isDelay).str());
}

// A tryLoad is logged and nothing more: it creates no waiting load, so answerLoad() has nothing to
// deliver for it.
void ScriptedAdapter::tryLoadBanner(AdPlacementBanner* adpl) { record("tryLoadBanner", nameOf(adpl), "", false); }
void ScriptedAdapter::loadBanner(std::string placement, AdCallBack cb) {
    // The second argument selects the banner kind: 0 here, 1 for the collapse banner and 2 for the
    // rect banner.
    AdPlacementBanner* rec = getPlBanner(placement, 0);
    load("loadBanner", std::move(placement), rec, std::move(cb));
}
// Passes no record, so a true result leaves the loaded flag of the banner's record alone. A call
// might be logged as "pos=1 width=320 maxH=50 dxCenter=0 highP=false"; cb is left out of the text
// and noted in withCallback.
bool ScriptedAdapter::showBanner(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter,
                                 bool highP) {
    return show("showBanner", std::move(placement), nullptr, ShowKind::Banner, std::move(cb),
                Args()("pos", pos)("width", width)("maxH", maxH)("dxCenter", dxCenter)("highP", highP).str());
}
// Only logged: the stored show stays, so answerShow() can still reach the banner's callback after
// a hide or destroy.
void ScriptedAdapter::hideBanner() { record("hideBanner", "", "", false); }
void ScriptedAdapter::destroyBanner() { record("destroyBanner", "", "", false); }

void ScriptedAdapter::tryLoadCollapseBanner(AdPlacementBanner* adpl) {
    record("tryLoadCollapseBanner", nameOf(adpl), "", false);
}
void ScriptedAdapter::loadCollapseBanner(std::string placement, AdCallBack cb) {
    AdPlacementBanner* rec = getPlBanner(placement, 1);
    load("loadCollapseBanner", std::move(placement), rec, std::move(cb));
}
bool ScriptedAdapter::showCollapseBanner(std::string placement, int pos, int width, int maxH, float dxCenter,
                                         AdCallBack cb) {
    return show("showCollapseBanner", std::move(placement), nullptr, ShowKind::Banner, std::move(cb),
                Args()("pos", pos)("width", width)("maxH", maxH)("dxCenter", dxCenter).str());
}
void ScriptedAdapter::hideCollapseBanner() { record("hideCollapseBanner", "", "", false); }
void ScriptedAdapter::destroyCollapseBanner() { record("destroyCollapseBanner", "", "", false); }

void ScriptedAdapter::tryLoadRectBanner(AdPlacementBanner* adpl) { record("tryLoadRectBanner", nameOf(adpl), "", false); }
void ScriptedAdapter::loadRectBanner(std::string placement, AdCallBack cb) {
    AdPlacementBanner* rec = getPlBanner(placement, 2);
    load("loadRectBanner", std::move(placement), rec, std::move(cb));
}
bool ScriptedAdapter::showRectBanner(std::string placement, int pos, float width, int maxH, float dxCenter,
                                     float dyVertical, AdCallBack cb) {
    return show("showRectBanner", std::move(placement), nullptr, ShowKind::Banner, std::move(cb),
                Args()("pos", pos)("width", width)("maxH", maxH)("dxCenter", dxCenter)("dyVertical", dyVertical).str());
}
void ScriptedAdapter::hideRectBanner() { record("hideRectBanner", "", "", false); }
void ScriptedAdapter::destroyRectBanner() { record("destroyRectBanner", "", "", false); }

void ScriptedAdapter::tryLoadBnNt(AdPlacementNative* adpl) { record("tryLoadBnNt", nameOf(adpl), "", false); }
bool ScriptedAdapter::showBnNt(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter) {
    return show("showBnNt", std::move(placement), nullptr, ShowKind::Banner, std::move(cb),
                Args()("pos", pos)("width", width)("maxH", maxH)("dxCenter", dxCenter).str());
}
void ScriptedAdapter::loadBnNt(std::string placement, AdCallBack cb) {
    AdPlacementNative* rec = getPlBnNt(placement);
    load("loadBnNt", std::move(placement), rec, std::move(cb));
}
void ScriptedAdapter::hideBnNt() { record("hideBnNt", "", "", false); }
void ScriptedAdapter::destroyBnNt() { record("destroyBnNt", "", "", false); }

// The callback is noted as present but not kept, so no later answer reaches it. The record's
// placement, the index and whether an ad object was given are what a test can check.
void ScriptedAdapter::tryLoadNative(AdPlacementNative* adpl, int idxId, AdsNativeObject* ad, AdCallBack cb) {
    record("tryLoadNative", nameOf(adpl), Args()("idxId", idxId)("ad", static_cast<const void*>(ad)).str(),
           static_cast<bool>(cb));
}
// The ad object appears in the log as "set" or "none"; it is neither filled nor stored, and a load
// that joins or is answered at once ignores it in the same way.
void ScriptedAdapter::loadNative(std::string placement, AdsNativeObject* ad, AdCallBack cb) {
    AdPlacementNative* rec = getPlNt(placement);
    load("loadNative", std::move(placement), rec, std::move(cb), Args()("ad", static_cast<const void*>(ad)).str());
}
bool ScriptedAdapter::showNative(std::string placement, AdsNativeObject* ad, bool isRefresh, AdCallBack cb) {
    return show("showNative", std::move(placement), nullptr, ShowKind::Banner, std::move(cb),
                Args()("ad", static_cast<const void*>(ad))("isRefresh", isRefresh).str());
}
void ScriptedAdapter::freeNative(AdsNativeObject* adsNative) {
    record("freeNative", "", Args()("ad", static_cast<const void*>(adsNative)).str(), false);
}
void ScriptedAdapter::freeAllNative() { record("freeAllNative", "", "", false); }

void ScriptedAdapter::tryLoadNtCl(AdPlacementNative* adpl, AdCallBack cb) {
    record("tryLoadNtCl", nameOf(adpl), "", static_cast<bool>(cb));
}
void ScriptedAdapter::loadNtCl(std::string placement, AdCallBack cb) {
    AdPlacementNative* rec = getPlNtCl(placement);
    load("loadNtCl", std::move(placement), rec, std::move(cb));
}
bool ScriptedAdapter::showNtCl(std::string placement, int pos, int width, float dxCenter, bool isHideBtClose,
                               AdCallBack cb) {
    return show("showNtCl", std::move(placement), nullptr, ShowKind::Banner, std::move(cb),
                Args()("pos", pos)("width", width)("dxCenter", dxCenter)("isHideBtClose", isHideBtClose).str());
}
void ScriptedAdapter::hideNtCl() { record("hideNtCl", "", "", false); }

void ScriptedAdapter::tryLoadNativeFull(AdPlacementFull* adpl) { record("tryLoadNativeFull", nameOf(adpl), "", false); }
void ScriptedAdapter::loadNativeFull(std::string placement, AdCallBack cb) {
    // The lookup gets false for loads and true for shows; the MultiNtFull and Full methods follow
    // the same pattern.
    AdPlacementFull* rec = getPlNtFull(placement, false);
    load("loadNativeFull", std::move(placement), rec, std::move(cb));
}
bool ScriptedAdapter::showNativeFull(std::string placement, bool isHideBtClose, bool isShow2, int timeClose,
                                     int timeDelay, bool isAutoCloseWhenClick, AdCallBack cb) {
    AdPlacementFull* rec = getPlNtFull(placement, true);
    return show("showNativeFull", std::move(placement), rec, ShowKind::Full, std::move(cb),
                Args()("isHideBtClose", isHideBtClose)("isShow2", isShow2)("timeClose", timeClose)(
                    "timeDelay", timeDelay)("isAutoCloseWhenClick", isAutoCloseWhenClick)
                    .str());
}

void ScriptedAdapter::tryLoadMultiNtFull(AdPlacementFull* adpl) { record("tryLoadMultiNtFull", nameOf(adpl), "", false); }
void ScriptedAdapter::loadMultiNtFull(std::string placement, bool allIn1, AdCallBack cb) {
    AdPlacementFull* rec = getPlMultiNtFull(placement, false);
    // Set before load() decides the outcome, so the record takes the latest allIn1 even when this
    // load joins another one or is refused.
    if (rec) rec->isAddCondition = allIn1;
    load("loadMultiNtFull", std::move(placement), rec, std::move(cb), Args()("allIn1", allIn1).str());
}
bool ScriptedAdapter::showMultiNtFull(std::string placement, bool allIn1, int timeClose, bool isAutoCloseWhenClick,
                                      AdCallBack cb) {
    AdPlacementFull* rec = getPlMultiNtFull(placement, true);
    return show("showMultiNtFull", std::move(placement), rec, ShowKind::Full, std::move(cb),
                Args()("allIn1", allIn1)("timeClose", timeClose)("isAutoCloseWhenClick", isAutoCloseWhenClick).str());
}

void ScriptedAdapter::clearCurrFull(std::string placement) {
    // Drops the loaded mark, so the next load of the record starts a new wait instead of being
    // answered AD_LOAD_OK at once. A load already waiting is not touched and can still mark the
    // record loaded. The lookup comes first because record() takes the placement by move.
    if (AdPlacementFull* rec = getPlFull(placement, false)) rec->isloaded = false;
    record("clearCurrFull", std::move(placement), "", false);
}
void ScriptedAdapter::tryLoadFull(AdPlacementFull* adpl) { record("tryLoadFull", nameOf(adpl), "", false); }
void ScriptedAdapter::loadFull(std::string placement, AdCallBack cb) {
    AdPlacementFull* rec = getPlFull(placement, false);
    load("loadFull", std::move(placement), rec, std::move(cb));
}
// timeDelay is a float here and goes through the stream overload, so 2.0f is logged as
// "timeDelay=2".
bool ScriptedAdapter::showFull(std::string placement, bool isShow2, float timeDelay, AdCallBack cb) {
    AdPlacementFull* rec = getPlFull(placement, true);
    return show("showFull", std::move(placement), rec, ShowKind::Full, std::move(cb),
                Args()("isShow2", isShow2)("timeDelay", timeDelay).str());
}

void ScriptedAdapter::clearCurrGift(std::string placement) {
    // Same effect as in clearCurrFull(), on the gift table. Load, show and clear use the same
    // lookup here, without a flag.
    if (AdPlacementFull* rec = getPlGift(placement)) rec->isloaded = false;
    record("clearCurrGift", std::move(placement), "", false);
}
void ScriptedAdapter::tryloadGift(AdPlacementFull* adpl) { record("tryloadGift", nameOf(adpl), "", false); }
void ScriptedAdapter::loadGift(std::string placement, AdCallBack cb) {
    AdPlacementFull* rec = getPlGift(placement);
    load("loadGift", std::move(placement), rec, std::move(cb));
}
bool ScriptedAdapter::showGift(std::string placement, float timeDelay, AdCallBack cb) {
    AdPlacementFull* rec = getPlGift(placement);
    // ShowKind::Gift follows the same ending rules as Full but makes answerShow() call
    // onGiftClose() instead of onFullClose().
    return show("showGift", std::move(placement), rec, ShowKind::Gift, std::move(cb),
                Args()("timeDelay", timeDelay).str());
}

}  // namespace testing_support
