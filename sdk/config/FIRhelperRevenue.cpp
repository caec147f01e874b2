// The ad revenue reporters of the analytics front: the attribution post at once, the analytics
// "ad_impression" event after a short routine, and the lifetime-value accumulators in the settings store.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/sdks/attribution/Attribution.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/PlayerPrefsBase.h"

namespace mygame::sdk {

namespace {

// The three running sums meet in one threshold test, so the AdMob sum, kept undivided, must be
// brought to currency units before it is added to the others.
constexpr const char* kAdmobLtv = "mem_paid_admob_ltv";  // AdMob micros scaled by the percentage, whole numbers
constexpr const char* kMaxLtv = "mem_paid_max_ltv";      // currency units
constexpr const char* kIronLtv = "mem_paid_iron_ltv";    // currency units

void info(std::string_view text) { engine::Log::debug(text); }

// Status 1 alone counts as initialised. A missing front gives false rather than a null access, so
// the waiting routines can test both with one call.
bool ready() {
    FIRhelper* fir = FIRhelper::Instance();
    return fir && fir->statusInitFir == 1;
}

std::string number(double value) { return FirValue(value).text(); }

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char gives for non-ASCII bytes where it is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// One attribution post; a failure is logged and the report goes on.
void postRevenue(std::string_view reporter, std::string network, std::string mediation, double revenue,
                 std::string currency, vendor::attribution::Values parameters) {
    try {
        auto service = vendor::attribution::Attribution::current();
        // Thrown to reach the catch below, so that a missing service is logged the same way as a
        // failing post.
        if (!service) throw std::runtime_error("no attribution service");
        service->logAdRevenue(std::move(network), std::move(mediation), revenue, std::move(currency), std::move(parameters));
    } catch (const std::exception& e) {
        info("mysdk: fir " + std::string(reporter) + " post to AF Exception=" + e.what());
    }
}

struct Sums {
    double admob, max, iron;
};

Sums readSums() {
    PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
    return {prefs.getFloat(kAdmobLtv, 0.0f), prefs.getFloat(kMaxLtv, 0.0f), prefs.getFloat(kIronLtv, 0.0f)};
}

// The three go back to zero together because the threshold is tested on their combined value;
// leaving one would count its money again towards the next total.
void clearSums() {
    PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
    prefs.setFloat(kAdmobLtv, 0.0f);
    prefs.setFloat(kMaxLtv, 0.0f);
    prefs.setFloat(kIronLtv, 0.0f);
}

// The delay before the analytics half of a report; none without a live front.
std::optional<double> reportDelay() {
    FIRhelper* fir = FIRhelper::Instance();
    if (!fir) return std::nullopt;
    // Status 1 needs just a token wait. Any other status gets three seconds to finish
    // initialising, after which the routine asks ready() again and gives up if it is still false.
    return fir->statusInitFir == 1 ? 0.005 : 3.0;
}

// The strings are taken by value because the coroutine outlives the call that started it;
// references to the caller's strings would dangle after the wait.
engine::Routine waitLogPaidAdmob(double delay, std::string adunitId, std::string word, double value, int64_t micros) {
    co_await engine::waitSeconds(delay);
    if (!ready()) co_return;  // still not initialised: dropped from analytics and the sums
    FirParams params{{"ad_platform", "admob"}, {"ad_source", "admob"}, {"ad_unit_name", adunitId},
                     {"ad_format", word},      {"value", value},     {"currency", "USD"}};
    // Read after the wait, with no suspension before the write below, so reports finished in the
    // meantime are counted and not overwritten.
    const Sums sums = readSums();
    const double s = sums.admob + static_cast<double>(micros);
    // The AdMob sum is stored undivided, so a changed divisor also applies to micros already
    // collected. With a divisor of 1000000, admob 400000, micros 200000, max 0.1 and iron 0.2, s
    // is 600000 and ltv is 0.3 + 0.6 = 0.9.
    const double ltv = sums.max + sums.iron + s / static_cast<double>(FIRhelper::AdmobRevenewDivide());
    // Reaching the threshold empties the sums without storing this report, since its money is
    // already in ltv, which logEventAdsPaid then sends as the daily total.
    if (ltv >= FIRhelper::ValueDailyAdRevenew()) clearSums();
    else PlayerPrefsBase::Instance().setFloat(kAdmobLtv, static_cast<float>(std::trunc(s)));
    FIRhelper::logEventAdsPaid(params, ltv);
}

// The ironSource and MAX halves differ in their platform word and the accumulator they add to.
engine::Routine waitLogPaidNet(double delay, FirParams params, double revenue, const char* ownKey) {
    co_await engine::waitSeconds(delay);
    if (!ready()) co_return;
    const Sums sums = readSums();
    // Compares pointers, not text; that works because NetReport passes on the very pointer held in
    // kIronLtv. A key built elsewhere with the same letters might be taken for MAX.
    const double own = ownKey == kIronLtv ? sums.iron : sums.max;
    const double ltv = revenue + sums.iron + sums.max + sums.admob / static_cast<double>(FIRhelper::AdmobRevenewDivide());
    if (ltv >= FIRhelper::ValueDailyAdRevenew()) clearSums();
    else PlayerPrefsBase::Instance().setFloat(ownKey, static_cast<float>(revenue + own));
    FIRhelper::logEventAdsPaid(params, ltv);
}

// The fixed words and the sum in which the two networks differ. The pointers must refer to lasting
// storage, such as literals, as the routine still uses ownKey after reportNet has returned.
struct NetReport {
    const char* reporter;   // "logEventAdsPaidIron"
    const char* mediation;  // the attribution service's mediation network
    const char* platform;   // "ad_platform" of the analytics event
    const char* ownKey;     // the accumulator below the threshold
};

void reportNet(const NetReport& net, const std::string& adunitId, const std::string& adSource,
               const std::string& typeWord, FirParams params, double revenue, const std::string& countrycode,
               const std::string& netplacement) {
    const std::string source = lower(adSource);
    postRevenue(net.reporter, source, net.mediation, revenue, "USD",
                {{"ad_unit", adunitId}, {"ad_type", typeWord}, {"country", countrycode}, {"placement", netplacement}});
    // The source is lower case by now, so "Google AdMob" matches too. With the flag at 1, such
    // mediated AdMob revenue is posted a second time under the AdMob names, beside the post above.
    if (FIRhelper::isLogAdmobRevenueAppsFlyerinMe() == 1 &&
        (source.find("google") != std::string::npos || source.find("admob") != std::string::npos))
        postRevenue(net.reporter, "googleadmob", "Google AdMob", revenue, "USD", {{"ad_unit", adunitId}, {"ad_type", typeWord}});
    const auto delay = reportDelay();
    // Without a front the analytics half and the sums are skipped, but the attribution posts above
    // have already been attempted.
    if (!delay) return;
    params.insert(params.begin(), {"ad_platform", net.platform});
    params.emplace_back("value", revenue);
    params.emplace_back("currency", "USD");
    FIRhelper::Instance()->startRoutine(waitLogPaidNet(*delay, std::move(params), revenue, net.ownKey));
}

}  // namespace

// An unknown type gives an empty word, and logEventAdsPaidAdmob still reports with it as the
// format.
std::string_view FIRhelper::admobAdTypeWord(int32_t typeAds) {
    switch (typeAds) {
        case 0: return "banner";
        case 1: return "cl";
        case 2: return "rect";
        case 3: return "ntfull";
        case 4: return "full";
        case 5: return "gift";
        case 10: return "openad";
        case 11:
        case 12: return "native";
        default: return "";
    }
}

void FIRhelper::logEventAdsPaidAdmob(int32_t typeAds, const std::string& adunitId, int32_t precisionType,
                                     const std::string& currencyCode, int64_t rvalueMicros) {
    info("mysdk: fir logEventAdsPaidAdmob typeAds=" + std::to_string(typeAds) + ", adunitId=" + adunitId +
         ", precisionType=" + std::to_string(precisionType) + ", currencyCode=" + currencyCode +
         " valueMicros=" + std::to_string(rvalueMicros));
    const std::string word(admobAdTypeWord(typeAds));
    // Scaled in 128 bits so that a huge value cannot overflow, then held to the 64-bit range.
    const __int128 scaled = static_cast<__int128>(rvalueMicros) * perPostAdVa() / 100;
    // The product is taken before the division, which drops the fraction: 1235 micros at 50
    // percent give 61750 / 100 = 617. The clamp names __int128 because its limits are 64-bit and
    // would not otherwise match the type of scaled.
    const int64_t micros = static_cast<int64_t>(std::clamp<__int128>(scaled, std::numeric_limits<int64_t>::min(),
                                                                      std::numeric_limits<int64_t>::max()));
    const double value = static_cast<double>(micros) / static_cast<double>(AdmobRevenewDivide());
    if (isLogAdmobRevenueAppsFlyer() == 1)
        postRevenue("logEventAdsPaidAdmob", "googleadmob", "Google AdMob", value, currencyCode,
                    {{"ad_unit", adunitId}, {"ad_type", word}});
    else
        info("mysdk: fir logEventAdsPaidAdmob not post to AF");
    const auto delay = reportDelay();
    if (!delay) return;
    Instance()->startRoutine(waitLogPaidAdmob(*delay, adunitId, word, value, micros));
}

void FIRhelper::logEventAdsPaidIron(const std::string& adunitId, const std::string& adSource,
                                    const std::string& adunitName, const std::string& adformat, double rrevenue,
                                    const std::string& countrycode, const std::string& netplacement) {
    // Scaled once here, so that the posts, the event and the sums agree: 0.02 at 150 percent
    // becomes 0.03.
    const double revenue = rrevenue * perPostAdVa() / 100.0;
    // adunitId is the ironSource app key: the log shows its first four characters only.
    info("mysdk: fir logEventAdsPaidIron adunitId=" + adunitId.substr(0, 4) + ", adSource=" + adSource + ", adunitName=" +
         adunitName + ", adformat=" + adformat + ", revenue=" + number(rrevenue) + ", newva=" + number(revenue) +
         ", countrycode=" + countrycode + ", netplacement=" + netplacement);
    static constexpr NetReport kIron{"logEventAdsPaidIron", "ironSource", "ironSource", kIronLtv};
    reportNet(kIron, adunitId, adSource, adunitName,
              {{"ad_source", adunitId}, {"ad_unit_name", adunitName}, {"ad_format", adformat}}, revenue, countrycode,
              netplacement);
}

void FIRhelper::logEventAdsPaidMax(const std::string& adunitId, const std::string& adUnitIdentifier,
                                   const std::string& adSource, const std::string& adformat, double rrevenue,
                                   const std::string& countrycode, const std::string& netplacement) {
    const double revenue = rrevenue * perPostAdVa() / 100.0;
    info("mysdk: fir logEventAdsPaidMax adunitId=" + adunitId + ", adUnitIdentifier=" + adUnitIdentifier +
         ", adSource=" + adSource + ", adformat=" + adformat + ", revenue=" + number(rrevenue) + ", newva=" +
         number(revenue) + ", countrycode=" + countrycode + ", netplacement=" + netplacement);
    static constexpr NetReport kMax{"logEventAdsPaidMax", "AppLovin MAX", "AppLovin", kMaxLtv};
    reportNet(kMax, adunitId, adSource, adformat,
              {{"ad_source", adunitId}, {"ad_unit_name", adUnitIdentifier}, {"ad_format", adformat}}, revenue,
              countrycode, netplacement);
}

// The threshold test matches the one with which the routines clear the sums, so a total goes out
// as the daily event in the same pass that resets it. Changing one test alone would lose totals or
// send them repeatedly.
void FIRhelper::logEventAdsPaid(const FirParams& paramspaid, double ltv) {
    if (!paramspaid.empty()) logEvent("ad_impression", paramspaid);
    if (ltv >= ValueDailyAdRevenew()) logEventTroasAdrevenue(ltv);
}

void FIRhelper::logEventTroasAdrevenue(double ltv) {
    logEvent("Daily_Ads_Revenue", FirParams{{"value", ltv}, {"currency", "USD"}});
}

bool FIRhelper::applyAdmobRevenueDivide(int64_t divide) {
    // Below 1 every report would become infinite or negative; the store holds 32-bit integers.
    if (divide < 1 || divide > std::numeric_limits<int32_t>::max()) {
        info("mysdk: fir remote ad_va_divide=" + std::to_string(divide) + " refused, kept " +
             std::to_string(AdmobRevenewDivide()));
        return false;
    }
    // The accessor gives a reference, so the new divisor takes effect for the next report at once;
    // the store gets its own copy.
    AdmobRevenewDivide() = divide;
    PlayerPrefsBase::Instance().setInt("ad_va_divide", static_cast<int32_t>(divide));
    return true;
}

// Zero is accepted and makes the reported revenue zero; 100 leaves it as it came.
bool FIRhelper::applyPostPercent(int64_t percent) {
    // A negative percentage would report negative revenue and drain the sums.
    if (percent < 0 || percent > std::numeric_limits<int32_t>::max()) {
        info("mysdk: fir remote cf_per_post_adva=" + std::to_string(percent) + " refused, kept " +
             std::to_string(perPostAdVa()));
        return false;
    }
    perPostAdVa() = static_cast<int32_t>(percent);
    PlayerPrefsBase::Instance().setInt("mem_va_of_ad_postfir", static_cast<int32_t>(percent));
    return true;
}

}  // namespace mygame::sdk
