/*
 * Turns a JSON package catalogue into purchasable packages, sells and restores them through
 * StoreClient, and hands out daily rewards counted in UTC days. awake loads listAll, picks
 * listCurr for the country and starts the store, whose answers come back through the onStore
 * methods. A successful purchase or restore passes through recordOwned, which writes the stored
 * state, and the reward checks follow. Those checks need a network time, so checkTime4FakeSub
 * fetches one when none is known. Package objects are held by shared pointers, so listAll and
 * listCurr see the same price and day changes.
 */
#include "sdk/services/InappHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <set>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/JsonWriter.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SettingsStore.h"
#include "sdk/core/CountryCodeUtil.h"
#include "sdk/core/JsonDecoder.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/services/HandleSub.h"
#include "sdk/services/StoreClient.h"

namespace mygame::sdk {

engine::Event<std::string, int32_t> InappHelper::SubCallback;
engine::Event<std::string, int32_t> InappHelper::FakeSubDailyCallback;
std::function<void(int, Myapi::ApiManager::TimeResult)> InappHelper::onlineTimeSource =
    [](int timeout, Myapi::ApiManager::TimeResult cb) { Myapi::ApiManager::getTimeOnline(timeout, std::move(cb)); };

namespace {

constexpr const char* kCatalogueFile = "files/cf_ina_ga.txt";
constexpr const char* kCatalogueResource = "Inapp/Android/data";
constexpr const char* kPriceFile = "files/mem_iap_price.txt";
constexpr const char* kIsPurchaseKey = "iap_isPurchase";
constexpr size_t kMinCatalogueChars = 10;
constexpr int64_t kSecondsPerDay = 86'400;

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }
// key("gems", "_daypur") gives "iap_gems_daypur". Saved purchases and rewards are found again by
// these names, so changing the pattern would lose them.
std::string key(const std::string& id, const char* suffix) { return "iap_" + id + suffix; }

// A whole 32-bit decimal integer text ("-12"); none for anything else.
std::optional<int32_t> parseInt32(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit: "12x" yields 12 with ptr at the
    // "x", and the comparison with end rejects it. A leading "+" or blank is refused too, and
    // "2147483648" fails as out of range.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// An integer member: a whole number or an integer text within 32 bits; none when absent. A value of
// another kind counts as absent, with a log line.
std::optional<int32_t> intMember(const MyJson::JsonValue& object, std::string_view name, const std::string& id) {
    const std::optional<MyJson::JsonValue> v = object.find(name);
    if (!v) return std::nullopt;
    if (v->isNumber()) {
        const double d = v->asNumber();
        // The range test has to come before the cast, because converting a double outside int32_t
        // is undefined. 3.0 passes; 3.5, 3e9 and NaN fall through to the log line.
        if (std::trunc(d) == d && d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(d);
    } else if (v->isString()) {
        if (auto parsed = parseInt32(v->asString())) return parsed;
    }
    SdkUtil::logW("IAP catalogue: " + id + " \"" + std::string(name) + "\" is no integer, taken as absent");
    return std::nullopt;
}

// Works leniently: a receiver that is no object leaves `rcv` at its defaults, and a bad member is
// skipped without rejecting the package.
void fillReceiver(const MyJson::JsonValue& receiver, InappRcvObject& rcv, const std::string& id) {
    if (!receiver.isDictionary()) return;
    for (const char* name : {"vipPoint", "removeads"}) {
        std::optional<int32_t> v = intMember(receiver, name, id);
        if (!v) continue;
        if (std::string_view(name) == "vipPoint") {
            rcv.vipPoint = *v;
        } else {
            // In two's complement -1 has all bits set, so unclamped it would pass the bit test in
            // getRemoveAllAds.
            rcv.removeads = std::max(*v, 0);  // a negative bit set removes nothing
        }
    }
    // Only the raw text is stored here; parseGrants splits it when a getter first asks for it.
    const std::pair<const char*, std::string*> texts[] = {
        {"money", &rcv.money}, {"items", &rcv.items}, {"equipments", &rcv.equipments}};
    for (const auto& [name, field] : texts) {
        const std::optional<MyJson::JsonValue> v = receiver.find(name);
        if (!v) continue;
        if (v->isString()) *field = std::string(v->asString());
        else SdkUtil::logW("IAP catalogue: " + id + " receiver \"" + name + "\" is no text, ignored");
    }
}

// "key:value" pieces joined by ","; `parse` reads a value, none for a malformed one.
template <typename V, typename Parse>
std::map<std::string, V> parseGrants(const std::string& text, const char* what, Parse parse) {
    // For "gold:5,gem:x,gold:7" the result is gold=5: "x" fails to parse and is logged, and
    // emplace keeps the first gold. Pieces without exactly one colon are dropped before `parse`
    // runs. Blanks are not trimmed, so "a:1, b:2" yields the key " b".
    std::map<std::string, V> out;
    size_t start = 0;
    // `start` may equal the size, which lets a trailing comma produce one last empty piece; it has
    // no colon and is dropped. After the final piece `start` is size + 1, which ends the loop.
    while (start <= text.size() && !text.empty()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string_view piece(text.data() + start, comma - start);
        const size_t colon = piece.find(':');
        if (colon != std::string_view::npos && piece.find(':', colon + 1) == std::string_view::npos) {
            const std::string name(piece.substr(0, colon));
            if (std::optional<V> value = parse(piece.substr(colon + 1))) {
                out.emplace(name, std::move(*value));
            } else {
                engine::Log::debug(std::string("mysdk: ex=") + what + " entry \"" + std::string(piece) +
                                   "\" has no integer amount, skipped");
            }
        }
        start = comma + 1;
    }
    return out;
}

// "3#7#12" gives {3, 7, 12}. One bad number refuses the whole entry, and an empty piece counts as
// bad, so "3##7", "3#" and an empty text all give none. A returned list therefore holds at least
// one value.
std::optional<InappRcvItemsObject> parseEquipment(std::string_view values) {
    InappRcvItemsObject out;
    size_t start = 0;
    for (;;) {
        size_t hash = values.find('#', start);
        if (hash == std::string_view::npos) hash = values.size();
        const std::optional<int32_t> v = parseInt32(values.substr(start, hash - start));
        if (!v) return std::nullopt;
        out.listValue.push_back(*v);
        if (hash == values.size()) return out;
        start = hash + 1;
    }
}

// Counts commas without parsing, so "a:1,b:2" gives 2, and malformed or repeated entries count as
// well. The total can therefore exceed the size of the parsed maps. "a:1", the shortest entry with
// a non-empty key, has the 3 characters required.
int32_t countEntries(const std::string& text) {
    if (text.size() < 3) return 0;
    return static_cast<int32_t>(std::count(text.begin(), text.end(), ',')) + 1;
}

}  // namespace

// ---- grants ----

const std::map<std::string, int32_t>& InappRcvObject::getMoneys() {
    // The optional tells "not parsed yet" from "parsed and empty", so an empty list is not parsed
    // again. Changing `money` after the first call has no effect on the map.
    if (!dicMoneys_) dicMoneys_ = parseGrants<int32_t>(money, "money", parseInt32);
    return *dicMoneys_;
}

const std::map<std::string, int32_t>& InappRcvObject::getItems() {
    if (!dicItems_) dicItems_ = parseGrants<int32_t>(items, "items", parseInt32);
    return *dicItems_;
}

const std::map<std::string, InappRcvItemsObject>& InappRcvObject::getEquipments() {
    if (!dicEquipments_) dicEquipments_ = parseGrants<InappRcvItemsObject>(equipments, "equipments", parseEquipment);
    return *dicEquipments_;
}

int32_t InappRcvObject::getMoney(const std::string& k) {
    const auto& m = getMoneys();
    const auto found = m.find(k);
    return found == m.end() ? 0 : found->second;
}

int32_t InappRcvObject::getItem(const std::string& k) {
    const auto& m = getItems();
    const auto found = m.find(k);
    return found == m.end() ? 0 : found->second;
}

// The pointer leads into the cached map, so it must not be kept longer than this object lives.
const InappRcvItemsObject* InappRcvObject::getEquipment(const std::string& k) {
    const auto& m = getEquipments();
    const auto found = m.find(k);
    return found == m.end() ? nullptr : &found->second;
}

int32_t InappRcvObject::countAllItemRcv() const { return countEntries(money) + countEntries(items); }

// ---- catalogue ----

bool parserDataSkus(std::string_view data, std::map<std::string, InappCountryOb>& listCountry, std::string& error) {
    listCountry.clear();
    MyJson::JsonDecoder decoder;
    const MyJson::JsonValue root = decoder.Decode(data);
    auto fail = [&](std::string why) {
        listCountry.clear();
        error = std::move(why);
        return false;
    };
    if (!root.isDictionary()) return fail(decoder.errorMessage ? *decoder.errorMessage : "the text is no object");
    if (!root.contains("default")) return fail("no \"default\" member");
    for (const auto& country : root.members()) {
        const std::string code(country.key);
        if (!country.value.isDictionary()) return fail("country " + code + " is no object");
        InappCountryOb ob;
        ob.countryCode = code;
        for (const auto& group : country.value.members()) {
            // The group name alone decides the package type. Other members of a country are
            // skipped, so extra data there does not invalidate the catalogue.
            int32_t type;
            if (group.key == "consum") type = 0;
            else if (group.key == "non_consum") type = 1;
            else if (group.key == "sub") type = 2;
            else continue;
            if (!group.value.isList()) return fail(code + "." + std::string(group.key) + " is no list");
            for (const auto& entry : group.value.elements()) {
                if (!entry.isDictionary()) return fail("a package of " + code + " is no object");
                auto pkg = std::make_shared<PkgObject>();
                // These three texts are mandatory. The members read after them are optional and
                // keep the PkgObject defaults when absent or malformed.
                const auto id = entry.find("id"), sku = entry.find("pkg"), price = entry.find("price");
                if (!id || !id->isString() || !sku || !sku->isString() || !price || !price->isString())
                    return fail("a package of " + code + " lacks a text \"id\", \"pkg\" or \"price\"");
                pkg->id = std::string(id->asString());
                pkg->sku = std::string(sku->asString());
                pkg->typeInapp = type;
                pkg->price = std::string(price->asString());
                if (auto vip = intMember(entry, "vip", pkg->id)) pkg->vip = *vip;
                if (type != 1)
                    if (auto period = intMember(entry, "period", pkg->id)) pkg->periodSub = *period;
                // Restores the reward progress of earlier runs. The stored keys carry no country,
                // so a package id offered in several countries starts with the same values in each
                // of its objects.
                if (type == 0) {
                    pkg->countRcvDaily = prefs().getInt(key(pkg->id, "_dayrcv"), 0);
                    pkg->dayPurchased = prefs().getInt(key(pkg->id, "_daypur"), 0);
                    pkg->dayRcvFakeSub = prefs().getInt(key(pkg->id, "_dayrcvpur"), 0);
                }
                if (auto mem = intMember(entry, "mem_price", pkg->id)) {
                    pkg->memPrice = *mem;
                    // The catalogue price serves as the default, so it stays when nothing is
                    // stored under the product id.
                    if (*mem == 1) pkg->price = prefs().getString(pkg->sku, pkg->price);
                }
                if (auto receiver = entry.find("receiver")) fillReceiver(*receiver, pkg->rcv, pkg->id);
                // `ob` spans all three groups, so an id used in both "consum" and "sub" is also a
                // duplicate. The test must run before the inserts, which would overwrite the first
                // package.
                if (ob.listWithId.count(pkg->id) || ob.listWithSku.count(pkg->sku))
                    return fail("package " + pkg->id + " twice in " + code);
                ob.listWithId[pkg->id] = pkg;
                ob.listWithSku[pkg->sku] = pkg;
            }
        }
        listCountry[code] = std::move(ob);
    }
    return true;
}

// ---- the component ----

InappHelper::InappHelper() = default;
InappHelper::~InappHelper() = default;

InappHelper* InappHelper::Instance() { return engine::FirstInstance<InappHelper>::get(); }

void InappHelper::awake() {
    // A later component leaves here with isInstance_ false, an empty catalogue and no store, so
    // start does nothing for it and BuyPackage refuses.
    if (!engine::FirstInstance<InappHelper>::claim(*this)) return;
    isInstance_ = true;
    CurrStatePurchase = 0;
    tCurrPurchase = 0;
    countTryCheckFakeSub = 0;

    std::string text;
    const std::filesystem::path data = engine::Application::persistentDataPath();
    if (!data.empty()) {
        if (auto file = engine::Files::readText(data / kCatalogueFile); file.ok()) text = file.value();
    }
    // The fallback looks at the length alone: a longer file that then fails to parse is not
    // replaced by the built-in resource, and the catalogue stays empty.
    if (text.size() < kMinCatalogueChars) {
        if (auto resource = engine::Resources::loadText(kCatalogueResource)) text = *resource;
        else text.clear();
    }
    std::string error;
    if (!parserDataSkus(text, listAll, error))
        engine::Log::error("mysdk: IAP catalogue invalid, no packages: " + error);
    const std::string country = CountryCodeUtil::convertToCountryCode(prefs().getString("mem_countryCode", ""));
    // A successfully parsed catalogue has "default", so nothing is found only when parsing failed.
    // Copying the country into listCurr copies the maps but shares the packages, so a price set
    // through listCurr also shows in listAll. This must precede the store start, because
    // onStoreInitialized prices the products of listCurr.
    auto found = listAll.find(country);
    if (found == listAll.end()) found = listAll.find("default");
    if (found != listAll.end()) listCurr = found->second;

    try {
        StoreClient::Handlers handlers;
        // The handlers hold a plain `this`, so the client must not call them once the helper is
        // gone; onDestroy releases it.
        handlers.initialized = [this](bool ok, const std::string& currency) { onStoreInitialized(ok, currency); };
        handlers.purchased = [this](const std::string& sku, int32_t status, int64_t p, int64_t e,
                                    const std::string& message) { onStorePurchase(sku, status, p, e, message); };
        handlers.restored = [this](const std::string& sku, int64_t p, int64_t e) { onStoreRestored(sku, p, e); };
        handlers.restoreDone = [this](bool ok) { onStoreRestoreDone(ok); };
        store_ = std::make_unique<StoreClient>(std::move(handlers));
        // store_ is assigned before init because onStoreInitialized returns early without it, and
        // an answer could arrive while init is still running.
        store_->init();
    } catch (const std::exception& e) {
        // With store_ empty, BuyPackage and RestorePurchases refuse instead of using a client that
        // failed to start.
        store_.reset();
        engine::Log::debug(std::string("mysdk: IAP the store could not be reached ex=") + e.what());
    }
}

void InappHelper::start() {
    if (!isInstance_) return;
    initIap();
    if (HandleSub* subs = book()) {
        subs->checkStartSub();
        subs->checkHasSubContainRemoveAds();
    }
    // The parser has already loaded dayPurchased from storage, so a reward may be due from an
    // earlier run without a new purchase.
    checkTime4FakeSub();
}

void InappHelper::onDestroy() { store_.reset(); }

// The book assigned by the scene takes precedence over the shared one. The result can be null, so
// callers test it.
HandleSub* InappHelper::book() const { return _handleSub ? _handleSub : HandleSub::Instance(); }

int32_t InappHelper::isPurchase() { return prefs().getInt(kIsPurchaseKey, 0); }

void InappHelper::initIap() { engine::Log::debug("mysdk: IAP Start4"); }

// Writes one flat object from product id to display price, such as {"a":"$1.99","b":"$4.99"}, for
// the products of listCurr. getMemPrice reads the same form back.
void InappHelper::savePrice() {
    const std::filesystem::path data = engine::Application::persistentDataPath();
    if (data.empty()) return;
    std::string text = "{";
    bool first = true;
    for (const auto& [sku, pkg] : listCurr.listWithSku) {
        if (!first) text += ",";
        first = false;
        text += engine::JsonWriter::quote(sku) + ":" + engine::JsonWriter::quote(pkg->price);
    }
    text += "}";
    const std::filesystem::path file = data / kPriceFile;
    std::error_code ec;
    // The error code is not examined, since a folder that could not be created shows up as a
    // failed write below.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (auto written = engine::Files::writeText(file, text); !written.ok())
        engine::Log::debug("mysdk: IAP ex=" + written.error());
}

// Products missing from the file, or stored as something other than text, keep their price. Only
// the display text comes back: priceMicros is not in the file, so getPriceDecimal still depends on
// the store's answer.
void InappHelper::getMemPrice() {
    const std::filesystem::path data = engine::Application::persistentDataPath();
    if (data.empty() || !engine::Files::exists(data / kPriceFile)) return;
    auto file = engine::Files::readText(data / kPriceFile);
    const MyJson::JsonValue prices = file.ok() ? MyJson::JsonDecoder::DecodeText(file.value()) : MyJson::JsonValue();
    if (!prices.isDictionary()) {
        engine::Log::debug("mysdk: IAP ex=the price file does not decode, prices kept");
        return;
    }
    for (auto& [sku, pkg] : listCurr.listWithSku)
        if (auto v = prices.find(sku); v && v->isString()) pkg->price = std::string(v->asString());
}

void InappHelper::onclickPolicy() { SdkUtil::logd("IAP no policy link in this app"); }
void InappHelper::onclickTermsofuse() { SdkUtil::logd("IAP no terms-of-use link in this app"); }

std::shared_ptr<PkgObject> InappHelper::findCurr(const std::string& id) const {
    const auto found = listCurr.listWithId.find(id);
    return found == listCurr.listWithId.end() ? nullptr : found->second;
}

// An id offered in several countries yields one object, the one from listCurr if it is there. A
// change meant for every country's copy must therefore walk listAll as well, as recordOwned does.
std::vector<std::shared_ptr<PkgObject>> InappHelper::allPackages() const {
    std::vector<std::shared_ptr<PkgObject>> out;
    std::set<std::string> seen;
    for (const auto& [id, pkg] : listCurr.listWithId)
        if (seen.insert(id).second) out.push_back(pkg);
    for (const auto& [code, country] : listAll)
        for (const auto& [id, pkg] : country.listWithId)
            if (seen.insert(id).second) out.push_back(pkg);
    return out;
}

// Looks beyond listCurr because the store may report a product bought under another country's
// list. Since allPackages puts listCurr first, its package wins when several share the product id.
std::shared_ptr<PkgObject> InappHelper::findBySku(const std::string& sku) const {
    for (const auto& pkg : allPackages())
        if (pkg->sku == sku) return pkg;
    return nullptr;
}

// When this returns false, `cb` is dropped without being called, so the caller has to handle the
// refusal from the return value.
bool InappHelper::BuyPackage(const std::string& skuid, const std::string& where, Callback cb) {
    const std::shared_ptr<PkgObject> pkg = findCurr(skuid);
    if (!pkg) {
        engine::Log::error("mysdk: IAP err " + skuid);
        return false;
    }
    // The time limit keeps a purchase that was never answered from blocking the shop for good.
    // Started at second 1000, it blocks a new one at 2199 and lets it through at 2200.
    if (CurrStatePurchase != 0 && deviceSeconds() - tCurrPurchase < kPendingSeconds) {
        engine::Log::error("mysdk: IAP err in pre processing");
        return false;
    }
    if (!store_ || !storeReady_) {
        engine::Log::error("mysdk: IAP err the store is not ready for " + skuid);
        return false;
    }
    bool opened = false;
    try {
        opened = store_->purchase(pkg->sku);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("mysdk: IAP err the store failed for ") + skuid + " ex=" + e.what());
        return false;
    }
    if (!opened) {
        engine::Log::error("mysdk: IAP err the store refused " + skuid);
        return false;
    }
    // Reached only once the store has opened the purchase. If an older purchase had timed out, its
    // callback is replaced here; a late answer for a different package is still recorded but no
    // longer matches pendingId_.
    buyWhere = where;
    _callback = std::move(cb);
    pendingId_ = skuid;
    CurrStatePurchase = 1;
    tCurrPurchase = deviceSeconds();
    SdkUtil::logd("IAP BuyPackage " + skuid + " where=" + where);
    return true;
}

bool InappHelper::BuySubscription(const std::string& skuid, const std::string& where, Callback cb) {
    HandleSub* subs = book();
    if (!subs) {
        engine::Log::error("mysdk: IAP err BuySubscription " + skuid + ": no subscription book");
        return false;
    }
    if (subs->hasSub(skuid)) {
        SdkUtil::logd("IAP BuySubscription " + skuid + " is active");
        return false;
    }
    return BuyPackage(skuid, where, std::move(cb));
}

// `cb` runs once per restored package known to the catalogue, so it may run several times or not
// at all. It gets no signal for the end, for a failure, or when the store is not ready.
void InappHelper::RestorePurchases(Callback cb) {
    engine::Log::debug("mysdk: IAP RestorePurchases Click ...");
    if (!store_ || !storeReady_) {
        engine::Log::debug("mysdk: IAP RestorePurchases FAIL. Not initialized.");
        return;
    }
    // Callback and flag are set before the request so that answers delivered during the call find
    // them, and so that the flag covers this restore alone.
    restoreCallback_ = std::move(cb);
    restoredSub_ = false;
    try {
        store_->restore();
    } catch (const std::exception& e) {
        restoreCallback_ = nullptr;
        engine::Log::debug(std::string("mysdk: IAP RestorePurchases FAIL. ex=") + e.what());
    }
}

// Takes a package id and returns a day number, for example 19723 for 2024-01-01. A known package
// without a recorded purchase day also gives 0, and recordOwned does not fill the day for
// subscriptions.
int32_t InappHelper::GetPurchaseDate(const std::string& sku) const {
    const auto pkg = findCurr(sku);
    return pkg ? pkg->dayPurchased : 0;
}

void InappHelper::handleSub(const std::string& skuid, int32_t dayRcv) {
    if (!SubCallback.empty()) SubCallback.raise(skuid, dayRcv);
}

void InappHelper::handleFakeSub(const std::string& skuid, int32_t dayRcv) {
    if (!FakeSubDailyCallback.empty()) FakeSubDailyCallback.raise(skuid, dayRcv);
}

// ownedExpiry_ lives in memory only, so after a restart a package counts as expired until the
// store reports it again. A stored 0 means no expiry. The device clock stands in while the network
// time is unknown.
bool InappHelper::isExpireSub(const std::string& skuid) const {
    const auto found = ownedExpiry_.find(skuid);
    if (found == ownedExpiry_.end()) return true;
    if (found->second == 0) return false;
    return networkNowSeconds().value_or(deviceSeconds()) >= found->second;
}

std::string InappHelper::getPrice(const std::string& skuid) const {
    const auto pkg = findCurr(skuid);
    return pkg ? pkg->price : std::string();
}

double InappHelper::getPriceDecimal(const std::string& skuid) const {
    const auto pkg = findCurr(skuid);
    // 1990000 millionths become 1.99.
    return pkg ? static_cast<double>(pkg->priceMicros) / 1e6 : 0.0;
}

int32_t InappHelper::getDayReward(const std::string& skuid) const {
    const auto pkg = findCurr(skuid);
    return pkg ? pkg->periodSub : 0;
}

InappRcvObject* InappHelper::getReceiver(const std::string& skuId) {
    const auto pkg = findCurr(skuId);
    return pkg ? &pkg->rcv : nullptr;
}

int32_t InappHelper::getMoneyRcv(const std::string& skuId, const std::string& k) {
    const auto pkg = findCurr(skuId);
    return pkg ? pkg->rcv.getMoney(k) : 0;
}

int32_t InappHelper::getItemRcv(const std::string& skuId, const std::string& k) {
    const auto pkg = findCurr(skuId);
    return pkg ? pkg->rcv.getItem(k) : 0;
}

const InappRcvItemsObject* InappHelper::getEquipmentRcv(const std::string& skuId, const std::string& k) {
    const auto pkg = findCurr(skuId);
    return pkg ? pkg->rcv.getEquipment(k) : nullptr;
}

bool InappHelper::getRemoveAllAds(const std::string& skuId) const {
    const auto pkg = findCurr(skuId);
    // With removeads 1 this is false while getRemoveAdsFull is true; with 2, 4 or any mix
    // containing them both are true.
    return pkg && (pkg->rcv.removeads & (2 | 4)) != 0;
}

bool InappHelper::getRemoveAdsFull(const std::string& skuId) const {
    const auto pkg = findCurr(skuId);
    return pkg && pkg->rcv.removeads > 0;
}

int32_t InappHelper::getPointVip(const std::string& skuId) const {
    const auto pkg = findCurr(skuId);
    // This is the package's own "vip" member, not the vipPoint of its receiver.
    return pkg ? pkg->vip : 0;
}

// ---- the store's answers ----

void InappHelper::onStoreInitialized(bool ok, const std::string& currency) {
    storeReady_ = ok;
    SdkUtil::logd(std::string("IAP store initialized=") + (ok ? "true" : "false"));
    if (!ok || !store_) return;
    CurrencyCode = currency;
    try {
        for (auto& [sku, pkg] : listCurr.listWithSku) {
            std::string price = store_->price(sku);
            // An empty store price keeps the text already there, while priceMicros below takes
            // whatever the store returns.
            if (!price.empty()) pkg->price = std::move(price);
            pkg->priceMicros = store_->priceMicros(sku);
        }
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: IAP ex=") + e.what());
    }
    // Runs after an exception too, so prices fetched before it are kept beside the old ones.
    savePrice();
}

// Returns true when rewards may newly be due, which tells the caller to run the checks.
// Non-consumables, consumables without a period and a subscription purchase already stored return
// false.
bool InappHelper::recordOwned(PkgObject& pkg, int64_t purchaseMillis, int64_t expireMillis) {
    const int64_t purchased = purchaseMillis / 1000;
    const int64_t expires = expireMillis / 1000;
    if (pkg.typeInapp == 2) {
        // Set before the early return below, so a repeated report of the same purchase still
        // refreshes what isExpireSub reads.
        ownedExpiry_[pkg.id] = expires;
        // A subscription already in the book under the same purchase keeps its book, also once its rewards
        // are used up: written afresh, the same purchase would pay its rewards a second time.
        const std::string storedDate = prefs().getString(pkg.id + "_date", "");
        // rfind with position 0 is a starts-with test. 1700000000500 ms becomes "1700000000,",
        // which matches a stored text beginning that way; the comma keeps a shorter number from
        // matching the start of a longer one.
        if (storedDate.rfind(std::to_string(purchased) + ",", 0) == 0) return false;
        SubResultOb fresh(pkg.id, nullptr, purchased);
        fresh.statusSub = 1;
        fresh.countRcv = 0;
        fresh.purchaseDate = purchased;
        fresh.purchaseExpire = expires;
        fresh.dayDailyRcv = purchased;
        fresh.saveData();
        return true;
    }
    if (pkg.typeInapp == 1) ownedExpiry_[pkg.id] = 0;
    if (pkg.typeInapp == 0 && pkg.periodSub > 0) {
        // Buying again moves the start day and so begins the period anew: with 7 days, bought on
        // day 100 and again on day 104, rewards run through day 110.
        const int32_t day = dayNumber(purchased);
        prefs().setInt(key(pkg.id, "_daypur"), day);
        for (const auto& [code, country] : listAll)
            if (auto same = country.listWithId.find(pkg.id); same != country.listWithId.end())
                same->second->dayPurchased = day;
        if (auto curr = findCurr(pkg.id)) curr->dayPurchased = day;
        return true;
    }
    return false;
}

void InappHelper::onStorePurchase(const std::string& sku, int32_t status, int64_t purchaseMillis,
                                  int64_t expireMillis, const std::string& message) {
    const std::shared_ptr<PkgObject> pkg = findBySku(sku);
    const std::string id = pkg ? pkg->id : std::string();
    const int32_t outcome = status == 1 ? 1 : 0;
    SdkUtil::logd("IAP purchase " + sku + " status=" + std::to_string(outcome) + " " + message);
    bool follow = false;
    if (outcome == 1 && pkg) {
        // The purchase is written and saved before the game's callback runs, so trouble in the
        // callback cannot lose it.
        prefs().setInt(kIsPurchaseKey, 1);
        follow = recordOwned(*pkg, purchaseMillis, expireMillis);
        engine::PlayerPrefs::save();
    } else if (outcome == 1) {
        engine::Log::error("mysdk: IAP err the store sold " + sku + ", which the catalogue does not have");
    }
    // An answer that does not belong to the pending purchase has already been recorded above but
    // reaches no callback.
    if (CurrStatePurchase != 0 && !id.empty() && id == pendingId_) {
        CurrStatePurchase = 0;
        tCurrPurchase = 0;
        pendingId_.clear();
        // The pending state is cleared and the callback moved out before the call, so the callback
        // may start another purchase. Clearing afterwards would wipe that new purchase's state.
        Callback cb = std::exchange(_callback, nullptr);
        if (cb) cb(PurchaseCallback(outcome, id));
    }
    // Comes after the purchase callback, so the game hears of the purchase before the reward
    // checks it triggers here.
    if (follow) {
        if (pkg->typeInapp == 2)
            if (HandleSub* subs = book()) subs->CheckHasSubscription();
        if (networkNowSeconds()) afterOnlineTime();
        else checkTime4FakeSub();
    }
}

void InappHelper::onStoreRestored(const std::string& sku, int64_t purchaseMillis, int64_t expireMillis) {
    const std::shared_ptr<PkgObject> pkg = findBySku(sku);
    if (!pkg) {
        SdkUtil::logW("IAP RestorePurchases: " + sku + " is not in the catalogue");
        return;
    }
    prefs().setInt(kIsPurchaseKey, 1);
    // Only a subscription newly written to storage raises the flag. The checks wait for
    // onStoreRestoreDone, so they run once for the whole batch.
    if (recordOwned(*pkg, purchaseMillis, expireMillis) && pkg->typeInapp == 2) restoredSub_ = true;
    engine::PlayerPrefs::save();
    if (restoreCallback_) restoreCallback_(PurchaseCallback(1, pkg->id));
}

void InappHelper::onStoreRestoreDone(bool ok) {
    engine::Log::debug(ok ? "mysdk: IAP RestorePurchases done" : "mysdk: IAP RestorePurchases FAIL.");
    restoreCallback_ = nullptr;
    // Tested regardless of `ok`: subscriptions restored before a failure still get their checks.
    if (restoredSub_) {
        restoredSub_ = false;
        if (HandleSub* subs = book()) {
            subs->CheckHasSubscription();
            subs->checkHasSubContainRemoveAds();
        }
        if (networkNowSeconds()) afterOnlineTime();
        else checkTime4FakeSub();
    }
}

// ---- network time and the daily rewards ----

int64_t InappHelper::timeOnlineMinutes() const {
    if (SDKManager* session = SDKManager::Instance()) return session->timeOnline;
    return timeOnline_;
}

void InappHelper::setOnlineTime(int64_t unixMillis) {
    const int64_t online = unixMillis / 60'000;
    const int64_t device = deviceSeconds() / 60;
    // The network minute and the device minute of the same moment belong together, since
    // networkNowSeconds measures elapsed time from the pair. Both are kept locally as well as in
    // the session manager, whose values win when it exists.
    timeOnline_ = online;
    timeWhenGetOnline_ = device;
    if (SDKManager* session = SDKManager::Instance()) {
        session->timeOnline = online;
        session->timeWhenGetOnline = device;
    }
}

std::optional<int64_t> InappHelper::networkNowSeconds() const {
    int64_t online = timeOnline_, when = timeWhenGetOnline_;
    if (SDKManager* session = SDKManager::Instance()) {
        online = session->timeOnline;
        when = session->timeWhenGetOnline;
    }
    if (online <= 0) return std::nullopt;
    // A device clock set back behind the moment of the read counts as no time elapsed.
    const int64_t elapsed = std::max<int64_t>(0, deviceSeconds() / 60 - when);
    // With online 1000, read at device minute 990, and the device now at 995, the result is (1000
    // + 5) * 60 = 60300. Results are whole minutes.
    return (online + elapsed) * 60;
}

int32_t InappHelper::dayNumber(int64_t unixSeconds) {
    // Rounds down: 86399 is day 0 and 86400 day 1. Times before 1970 end up as 0 through the
    // clamp, the value that elsewhere means no purchase.
    const int64_t day = unixSeconds >= 0 ? unixSeconds / kSecondsPerDay : -((-unixSeconds + kSecondsPerDay - 1) / kSecondsPerDay);
    return static_cast<int32_t>(std::clamp<int64_t>(day, 0, std::numeric_limits<int32_t>::max()));
}

int64_t InappHelper::deviceSeconds() { return SdkUtil::CurrentTimeMilis() / 1000; }

// Each call counts as a try, and success sets the count back to 0. Starting from 0, failures at
// counts 1, 2 and 3 schedule another try, and the one at 4 stops. A later purchase or restore can
// still ask once more.
void InappHelper::checkTime4FakeSub() {
    engine::Log::debug("mysdk: IAP checkTime4FakeSub");
    ++countTryCheckFakeSub;
    // Skips the request when no purchased consumable has a period and the book lists no
    // subscription, as no reward could be due.
    bool wanted = false;
    for (const auto& pkg : allPackages())
        if (pkg->typeInapp == 0 && pkg->periodSub > 0 && pkg->dayPurchased > 0) wanted = true;
    if (HandleSub* subs = book(); subs && !subs->listSubs.empty()) wanted = true;
    if (!wanted) return;
    if (networkNowSeconds()) {
        countTryCheckFakeSub = 0;
        afterOnlineTime();
        return;
    }
    if (fetchingTime_) return;  // the answer of the request under way runs the checks
    // Raised before the call because a replaced time source may answer at once, and the answer
    // lowers it again.
    fetchingTime_ = true;
    // The answer or the delayed retry may arrive after the component is destroyed; the weak handle
    // then gives null and nothing happens.
    engine::Weak<InappHelper> self(this);
    onlineTimeSource(0, [self](bool ok, int64_t timeMs) {
        InappHelper* front = self.get();
        if (!front) return;
        front->fetchingTime_ = false;
        if (ok && timeMs > 0) {
            front->setOnlineTime(timeMs);
            front->countTryCheckFakeSub = 0;
            front->afterOnlineTime();
        } else if (front->countTryCheckFakeSub < kMaxTryCheckFakeSub) {
            front->invoke("checkTime4FakeSub", kRetryCheckFakeSubSeconds, [self] {
                if (InappHelper* f = self.get()) f->checkTime4FakeSub();
            });
        }
    });
}

void InappHelper::afterOnlineTime() {
    checkFakeSub();
    if (HandleSub* subs = book()) subs->checkHandSub();
}

// Pays at most one reward per package and day, and missed days are not made up. With a period of 7
// bought on day 100, days 100 to 106 raise day 1 to 7 and day 107 ends it; returning on day 103
// raises 4.
void InappHelper::checkFakeSub() {
    const std::optional<int64_t> now = networkNowSeconds();
    if (!now) {
        engine::Log::debug("mysdk: IAP checkFakeSub waits for the network time");
        return;
    }
    const int32_t day = dayNumber(*now);
    const DateTime date = SdkUtil::timeStamp2DateTime(*now);
    engine::Log::debug("mysdk: IAP checkFakeSub curr day=" + std::to_string(day) + ":" + std::to_string(date.year) +
                       "-" + std::to_string(date.month) + "-" + std::to_string(date.day));
    // allPackages returns its own list of shared pointers, so a listener that changes the
    // catalogue does not disturb this loop.
    for (const auto& pkg : allPackages()) {
        if (pkg->typeInapp != 0 || pkg->periodSub <= 0 || pkg->dayPurchased <= 0) continue;
        const std::string& id = pkg->id;
        const std::string head = "mysdk: IAP checkFakeSub pack:" + id + " daybuy=" + std::to_string(pkg->dayPurchased);
        if (int64_t{day} - pkg->dayPurchased >= pkg->periodSub) {
            engine::Log::debug(head + " out of date");
            prefs().setInt(key(id, "_daypur"), 0);
            // Every country's copy is reset, otherwise another copy would keep reporting the ended
            // purchase.
            for (const auto& [code, country] : listAll)
                if (auto same = country.listWithId.find(id); same != country.listWithId.end())
                    same->second->dayPurchased = 0;
            pkg->dayPurchased = 0;
            continue;
        }
        if (day < pkg->dayPurchased) {
            engine::Log::debug(head + " not yet");
            continue;
        }
        // Read from storage rather than from the package, because the lines below update this one
        // object and not the other countries' copies.
        const int32_t last = prefs().getInt(key(id, "_dayrcvpur"), 0);
        if (last >= day) {
            engine::Log::debug(head + " dayrcv=" + std::to_string(last) + " has rcv");
            continue;
        }
        // Without a listener nothing is marked as received, so a check later the same day can
        // still pay it.
        if (FakeSubDailyCallback.empty()) {
            engine::Log::debug(head + " no listener, the reward stays due");
            continue;
        }
        engine::Log::debug(head + " rcv day=" + std::to_string(day - pkg->dayPurchased));
        const int32_t count = prefs().getInt(key(id, "_dayrcv"), 0) + 1;
        prefs().setInt(key(id, "_dayrcv"), count);
        prefs().setInt(key(id, "_dayrcvpur"), day);
        // Saved before the event is raised, so a crash in the listener or a nested check cannot
        // pay the same day twice. In return, a listener that fails does not get that day's reward
        // again.
        engine::PlayerPrefs::save();
        pkg->dayRcvFakeSub = day;
        pkg->countRcvDaily = count;
        handleFakeSub(id, day - pkg->dayPurchased + 1);
    }
}

}  // namespace mygame::sdk
