// The flat remote settings, the update prompt's settings with the update check, the more-games list and
// the product-catalogue download.
#include "sdk/config/FIRhelper.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/admob/AdsAdmobMy.h"
#include "ads/orchestration/AdsHelper.h"
#include "ads/surfaces/AdAudioHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/sdks/remoteconfig/RemoteConfig.h"
#include "sdk/config/ConfigText.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/JsonDecoder.h"
#include "sdk/core/LinkRules.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SDKManager.h"
#include "sdk/core/TextParse.h"
#include "sdk/core/UpdateGameController.h"
#include "sdk/facade/GameHelper.h"
#include "sdk/services/MoreGameOb.h"

namespace mygame::sdk {

namespace {

// This file's lines go straight to the engine's debug log, with no level gate.
void info(std::string_view text) { engine::Log::debug(text); }

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// A remote value quoted in an error or a log line: cut, so a long value cannot flood the log, and with
// control characters escaped, so it cannot forge log lines.
std::string shown(std::string_view text) {
    // The cut counts bytes of the original text, before escaping. An escaped byte takes four
    // characters, so 64 control characters still come out as at most 256 plus the quotes and the
    // dots.
    constexpr size_t kMax = 64;
    constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (char c : text.substr(0, kMax)) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise compare as
        // negative, fall below 0x20 and index kHex with a negative number. As unsigned, such bytes
        // pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            // The high half of the byte goes first, then the low half: a line feed, 0x0a, becomes
            // the four characters \x0a.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    if (text.size() > kMax) out += "...";
    return out + "'";
}

// The active remote text of `key`; empty without the remote configuration.
std::string remoteText(std::string_view key) {
    // A missing configuration and an empty value look the same to the callers, which skip the
    // setting in both cases and leave what is stored.
    auto remote = vendor::remoteconfig::RemoteConfig::defaultInstance();
    return remote ? remote->getValue(key).stringValue() : std::string();
}

// The integer view of a flat value: an optional "-" and digits within 32 bits; anything else ends the
// parser with an error naming the key.
int32_t integerView(std::string_view key, std::string_view text) {
    // The sign is dropped only from this checking view; parseInt32 still gets the whole text. The
    // digit check refuses "", "-", "+5", " 5" and "1.5" whatever the number parser would accept,
    // while 2147483648 passes it and is left to parseInt32 for the range.
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    bool plain = !digits.empty();
    for (char c : digits) plain = plain && c >= '0' && c <= '9';
    const std::optional<int32_t> value = plain ? text::parseInt32(text) : std::nullopt;
    if (!value) throw std::runtime_error(std::string(key) + ": " + shown(text) + " is not a 32-bit integer");
    return *value;
}

// ---- JSON members of the list values ----

MyJson::JsonValue decodeObject(std::string_view key, const std::string& text) {
    MyJson::JsonDecoder decoder;
    MyJson::JsonValue root = decoder.Decode(text);
    // The callers look members up by name, so a root that is a list, a number or a text ends the
    // parse here. The decoder's own message is added when it left one.
    if (!root.isDictionary())
        throw std::runtime_error(std::string(key) + ": not a JSON object" +
                                 (decoder.errorMessage ? " (" + *decoder.errorMessage + ")" : std::string()));
    return root;
}

// Being optional covers absence only: a member that is present but is no 32-bit integer throws
// even when `required` is false. With `required` true the result is never empty, which is why
// callers dereference it without a test. `where` becomes the start of the error text.
std::optional<int32_t> intMember(const MyJson::JsonValue& object, std::string_view where, std::string_view name,
                                 bool required) {
    const auto member = object.find(name);
    if (!member) {
        if (required) throw std::runtime_error(std::string(where) + ": \"" + std::string(name) + "\" is missing");
        return std::nullopt;
    }
    const auto value = configtext::jsonToInt32(*member);
    if (!value)
        throw std::runtime_error(std::string(where) + ": \"" + std::string(name) + "\" is not a 32-bit integer");
    return value;
}

// Follows the same contract as intMember: an absent optional member gives nullopt, a present one
// that is not a string throws, and a required one comes back filled or not at all. An empty string
// counts as present.
std::optional<std::string> textMember(const MyJson::JsonValue& object, std::string_view where,
                                      std::string_view name, bool required) {
    const auto member = object.find(name);
    if (!member) {
        if (required) throw std::runtime_error(std::string(where) + ": \"" + std::string(name) + "\" is missing");
        return std::nullopt;
    }
    if (!member->isString())
        throw std::runtime_error(std::string(where) + ": \"" + std::string(name) + "\" is not a text");
    return std::string(member->asString());
}

// ---- The flat settings ----

enum class FlatKind { Integer, Text };

// What a flat setting does besides being stored: applied to live objects when they exist.
using LiveInt = void (*)(int32_t);
using LiveText = void (*)(const std::string&);

// `kind` decides which live step parserCfGame looks at: liveInt for Integer rows, liveText for
// Text rows; one set on the wrong kind would never run. A null storedKey is allowed only on
// Integer rows, because the Text path passes the key on without testing it.
struct FlatRow {
    const char* remoteKey;
    FlatKind kind;
    const char* storedKey;  // null: the live step stores it itself
    LiveInt liveInt = nullptr;
    LiveText liveText = nullptr;
};

// Null in three cases that callers treat alike: no ad orchestrator, no adapter in its slot, or an
// adapter of another type, which the dynamic_cast turns into null.
AdsAdmobMy* admobAdapter() {
    AdsHelper* ads = AdsHelper::Instance();
    return ads ? dynamic_cast<AdsAdmobMy*>(ads->adsAdmobMy.get()) : nullptr;
}

// Only reports that the live step was skipped. The storing is done by parserCfGame whether or not
// a live object was found.
void noLive(const char* what) { info(std::string("mysdk: fir parserCfGame no ") + what + ": stored only"); }

// In reading order.
const FlatRow kFlatRows[] = {
    {"level_show_request_IDFA_iOS", FlatKind::Integer, "lv_show_request_idfa"},
    {"cf_ads_placement", FlatKind::Text, "cf_ads_placement", nullptr,
     [](const std::string& value) {
         if (AdsHelper* ads = AdsHelper::Instance()) ads->parserConfigAdsPlacement(value);
         else noLive("ad orchestrator for cf_ads_placement");
     }},
    {"cf_ver_os_show_idfa", FlatKind::Integer, "cf_ver_os_show_idfa"},
    {"cf_ver_game_show_idfa", FlatKind::Integer, "cf_ver_game_show_idfa"},
    {"LvShowRate", FlatKind::Text, "mem_lv_showrate"},
    {"cf_count_open_checkcon", FlatKind::Integer, "cf_count_open_checkcon"},
    {"cf_lv_checkcon", FlatKind::Integer, "cf_lv_checkcon"},
    {"cf_adcanvas_CMP", FlatKind::Integer, "cf_adcanvas_CMP"},
    {"cf_adcanvas_enable", FlatKind::Integer, "cf_adcanvas_enable"},
    {"cf_adcanvas_alshow", FlatKind::Integer, "cf_adcanvas_alshow"},
    {"cf_adcanvas_click", FlatKind::Integer, "cf_adcanvas_click"},
    {"cf_adaudio_enable", FlatKind::Integer, "cf_adaudio_enable"},
    {"cf_adaudio_CMP", FlatKind::Integer, "cf_adaudio_CMP"},
    {"cf_adaudio_deltatime", FlatKind::Integer, "cf_adaudio_deltatime"},
    {"cf_adaudio_cofull", FlatKind::Integer, "cf_adaudio_cofull"},
    {"cf_flag_mylog", FlatKind::Integer, "mem_flag_log"},
    {"cf_url_mylog", FlatKind::Text, "mem_url_log"},
    {"is_unload_when_lowmem", FlatKind::Integer, "is_unload_when_lowmem"},
    // The setter stores "mem_va_of_ad_postfir" and refuses a negative percentage.
    {"cf_per_post_adva", FlatKind::Integer, nullptr, [](int32_t value) { FIRhelper::applyPostPercent(value); }},
    {"time_splash_scr", FlatKind::Integer, "time_splash_scr",
     [](int32_t value) {
         if (SDKManager* session = SDKManager::Instance()) session->updateTimeSplash(value);
         else noLive("session manager for time_splash_scr");
     }},
    {"cf_show_first_open", FlatKind::Integer, "cf_show_first_open"},
    {"cf_count_show_aodiomob", FlatKind::Integer, "cf_count_show_aodiomob",
     [](int32_t value) {
         // Unlike the other live steps, this one leaves no log line when its object does not
         // exist; the value is still stored.
         if (AdAudioHelper* audio = AdAudioHelper::Instance()) audio->CfCountShowAudioMob = value;
     }},
    {"cf_time_close_ntfull", FlatKind::Integer, "cf_time_close_ntfull"},
    {"cf_time_close_ntfull2", FlatKind::Integer, "cf_time_close_ntfull2"},
    {"cf_show_langage", FlatKind::Integer, "cf_show_langage"},
    {"cf_per_post_iap", FlatKind::Integer, "cf_per_post_iap"},
    {"cf_use_native_cl", FlatKind::Integer, "cf_use_native_cl",
     [](int32_t value) {
         if (AdsHelper* ads = AdsHelper::Instance()) ads->useNativeCollapse = value;
         else noLive("ad orchestrator for cf_use_native_cl");
     }},
    {"cf_bnnt_refresh", FlatKind::Integer, "cf_bnnt_refresh"},
    {"cf_ntcl_closeclick", FlatKind::Integer, "cf_ntcl_clos_w_click",
     [](int32_t value) {
         if (AdsHelper* ads = AdsHelper::Instance()) ads->isNtclCloseWhenClick = value;
         else noLive("ad orchestrator for cf_ntcl_closeclick");
     }},
    {"cf_ss_show2_first", FlatKind::Integer, "cf_ss_show2_first"},
    {"cf_ntfull_fb_excluse", FlatKind::Text, "cf_ntfull_fb_excluse", nullptr,
     [](const std::string& value) {
         if (AdsAdmobMy* admob = admobAdapter()) admob->setCfNtFullFbExcluse(value);
         else noLive("AdMob adapter for cf_ntfull_fb_excluse");
     }},
    {"cf_ntcl_fb_excluse", FlatKind::Text, "cf_ntcl_fb_excluse", nullptr,
     [](const std::string& value) {
         if (AdsAdmobMy* admob = admobAdapter()) admob->setCfNtClFbExcluse(value);
         else noLive("AdMob adapter for cf_ntcl_fb_excluse");
     }},
    {"cf_bnnt_showmedia", FlatKind::Integer, "cf_bnnt_showmedia",
     [](int32_t value) {
         if (AdsAdmobMy* admob = admobAdapter()) admob->setTypeBnnt(value);
         else noLive("AdMob adapter for cf_bnnt_showmedia");
     }},
};

// Today's day number for the update prompt: days since the epoch of the local calendar date.
int32_t todayNumber() {
    // Counting calendar dates makes the number change at local midnight, not after 24 hours: 23:50
    // and 00:10 the next morning are one day apart.
    const engine::LocalDateTime now = engine::Engine::get().clock().localNow();
    return static_cast<int32_t>(engine::daysFromCivil(now.year, now.month, now.day));
}

// 1800 minutes are 30 hours. checkUpdate compares with "greater than", so a gap of exactly 1800
// still holds the prompt back.
constexpr int32_t kOptionalPromptMinutes = 1800;

}  // namespace

// Walks the table from top to bottom. An empty remote value leaves the stored setting as it was.
// An unreadable integer throws out of the loop, so the rows above it stay applied and the rows
// below it are not reached in this parse.
void FIRhelper::parserCfGame() {
    for (const FlatRow& row : kFlatRows) {
        const std::string value = remoteText(row.remoteKey);
        if (value.empty()) continue;
        // With nothing stored the setting reads as 2, so a fresh install takes the remote value; a
        // stored 0 or below blocks it.
        if (std::string_view(row.remoteKey) == "level_show_request_IDFA_iOS" &&
            prefs().getInt("lv_show_request_idfa", 2) <= 0)
            continue;  // the request was made or switched off: a remote value no longer turns it back on
        if (row.kind == FlatKind::Integer) {
            // The conversion comes before both the live step and the write, so a value that does
            // not read changes nothing for its own row.
            const int32_t number = integerView(row.remoteKey, value);
            if (row.liveInt) row.liveInt(number);
            // A row without a stored key has already written its value in the live step. Writing
            // it here as well would store a percentage that applyPostPercent had just refused,
            // such as -5.
            if (row.storedKey) prefs().setInt(row.storedKey, number);
            continue;
        }
        // The test stands before the write, so a refused address leaves the previously stored one
        // in place and the loop goes on with the next row.
        if (std::string_view(row.remoteKey) == "cf_url_mylog" && !links::isTrustedServer(value)) {
            info("mysdk: fir cf_url_mylog refused: only https, or http to this device, is used");
            continue;
        }
        // Text rows are stored first and applied second, the reverse of the integer rows, so the
        // text is already in the settings when its live step runs.
        prefs().setString(row.storedKey, value);
        if (row.liveText) row.liveText(value);
    }
}

// Every member is read and checked before the first write. A missing "status" or a title of the
// wrong type therefore throws with the stored prompt settings untouched, and checkUpdate is not
// run.
void FIRhelper::parserUpdateGame() {
    constexpr std::string_view kKey = "cf_game_update_android";
    const std::string value = remoteText(kKey);
    if (value.empty()) return;
    const MyJson::JsonValue root = decodeObject(kKey, value);
    const int32_t status = *intMember(root, kKey, "status", true);
    const int32_t version = *intMember(root, kKey, "version", true);
    const int32_t day = intMember(root, kKey, "day", false).value_or(0);
    // An absent "gameid" means this application, whereas an explicit empty text stays empty and
    // passes the package check below. That is how a value can offer a link without a store id.
    std::string gameid = textMember(root, kKey, "gameid", false).value_or(engine::Application::identifier());
    std::string title = textMember(root, kKey, "title", false).value_or("");
    std::string des = textMember(root, kKey, "des", false).value_or("");
    std::string link = textMember(root, kKey, "link", false).value_or("");
    if (!gameid.empty() && !links::isPackageId(gameid)) {
        info("mysdk: fir parserUpdateGame gameid " + shown(gameid) + " refused: not a package id");
        gameid = engine::Application::identifier();
    }
    // A refused link is emptied instead of ending the parse, so the prompt can still be shown on
    // the strength of its game id.
    if (!link.empty() && !UpdateGameController::isOpenableLink(link)) {
        info("mysdk: fir parserUpdateGame link refused: only http, https and market links open");
        link.clear();
    }
    // These writes must precede checkUpdate, which takes its input from the settings and not from
    // the values read here. They also put the remote status back over the 0 left by an earlier
    // optional prompt, so from then on the time gap in checkUpdate decides whether it shows again.
    prefs().setInt("update_ver", version);
    prefs().setInt("update_status", status);
    prefs().setInt("update_day_cf", day);
    prefs().setString("update_gameid", gameid);
    prefs().setString("update_link", link);
    prefs().setString("update_title", title);
    prefs().setString("update_des", des);
    checkUpdate();
}

// Works from stored settings alone, so it needs no remote value at hand. With nothing stored it
// records the day, finds status 0 and ends without a prompt.
void FIRhelper::checkUpdate() {
    const int32_t version = prefs().getInt("update_ver", 2);
    int32_t status = prefs().getInt("update_status", 0);
    const int32_t dayCf = prefs().getInt("update_day_cf", 0);
    std::string gameid = prefs().getString("update_gameid", engine::Application::identifier());
    std::string link = prefs().getString("update_link", "");
    const std::string title = prefs().getString("update_title", "");
    const std::string des = prefs().getString("update_des", "");
    const int32_t verShow = prefs().getInt("update_ver_show", 0);
    const int32_t memtimeShow = prefs().getInt("update_memtime_show", 0);

    const int32_t today = todayNumber();
    // The waiting time runs from the first check, whose day is recorded even when no update is
    // configured. With a wait of 3 and a first check on day 20000, days is 0 then and reaches 3 on
    // day 20003. The subtraction is done in 64 bits so that it cannot overflow.
    int64_t days = 0;
    const int32_t dayInstall = prefs().getInt("update_day_install", -1);
    if (dayInstall < 0) prefs().setInt("update_day_install", today);
    else days = int64_t{today} - dayInstall;
    // If the device date is set back before the recorded day, days is negative and even a wait of
    // 0 holds the prompt.
    if (version < 2 || days < dayCf) return;

    int64_t nowMinutes = 0;
    // Status 1 is the optional prompt, the one limited by time. Any other status except 0 skips
    // this block, needs no clock, and is not cleared after showing, so it prompts again at the
    // next check.
    if (status == 1) {
        try {
            nowMinutes = GameHelper::CurrentTimeMilisReal() / 60000;
        } catch (const std::exception& e) {
            info(std::string("mysdk: fir checkUpdate no device time, no prompt: ") + e.what());
            return;
        }
        // A verShow below 2 means no optional prompt has been recorded yet, so the first one needs
        // no gap. Later, with a prompt shown at minute 5000, minute 6800 is still too early and
        // 6801 passes. Only the local status is zeroed; the stored 1 remains for a later check.
        if (!(verShow < 2 || nowMinutes - memtimeShow > kOptionalPromptMinutes)) status = 0;
    }
    if (status == 0) return;
    // What the prompt may open: a store id it can name, and a link long enough to be one.
    if (!links::isPackageId(gameid)) gameid.clear();
    if (link.size() <= 10 || !UpdateGameController::isOpenableLink(link)) link.clear();
    // A short game id is no obstacle when a usable link exists: both are then handed on. The
    // prompt is dropped only when neither gives it something to open.
    if (gameid.size() <= 3 && link.empty()) return;

    SDKManager* session = SDKManager::Instance();
    // Leaving before the bookkeeping below keeps an optional prompt due, so a later check can
    // still show it.
    if (!session) {
        info("mysdk: fir checkUpdate no session manager, no prompt");
        return;
    }
    session->showUpdate(version, status, gameid, link, title, des);
    // Marks the optional prompt as used once it has been requested. The time is kept in minutes
    // because a millisecond count outgrows a 32-bit setting in under 25 days.
    if (status == 1) {
        prefs().setInt("update_status", 0);
        prefs().setInt("update_ver_show", 2);
        prefs().setInt("update_memtime_show", static_cast<int32_t>(nowMinutes));
    }
}

void FIRhelper::parserMoregame() {
    constexpr std::string_view kKey = "cf_more_game_android";
    const std::string value = remoteText(kKey);
    if (value.empty()) return;
    const MyJson::JsonValue root = decodeObject(kKey, value);
    const int32_t id = *intMember(root, kKey, "id", true);
    const int32_t storedId = prefs().getInt("my_more_game_id_mem", 0);
    info("mysdk: fir parserMoregame idcf=" + std::to_string(id) + ", idmem=" + std::to_string(storedId));
    // An equal id counts as already applied: with 4 stored, a remote 4 does nothing and a 5
    // replaces the list. As the default is 0, a first list needs an id of at least 1.
    if (storedId >= id) return;

    // Built aside: a list that does not read whole leaves the live and the stored list as they are.
    const std::optional<std::string> button = textMember(root, kKey, "btMore", false);
    std::vector<MoreGameOb> games;
    // A value without "games" is accepted and leads to an empty list, which replaces the live one.
    // A "games" of another type is an error and replaces nothing.
    if (const auto list = root.find("games")) {
        if (!list->isList()) throw std::runtime_error(std::string(kKey) + ": \"games\" is not a list");
        size_t index = 0;
        for (const MyJson::JsonValue& element : list->elements()) {
            // Gives errors an exact place, counted from 0: a fault in the third entry is reported
            // under cf_more_game_android.games[2].
            const std::string where = std::string(kKey) + ".games[" + std::to_string(index++) + "]";
            if (!element.isDictionary()) throw std::runtime_error(where + ": not a JSON object");
            MoreGameOb game;
            // All six members are required, so one incomplete entry throws and the whole list is
            // refused, including the entries already read.
            game.gameName = *textMember(element, where, "name", true);
            game.icon = *textMember(element, where, "icon", true);
            game.gameId = *textMember(element, where, "gameId", true);
            game.playAbleAds = *textMember(element, where, "playAbleAds", true);
            game.isStatic = *intMember(element, where, "isStatic", true);
            game.linkStore = *textMember(element, where, "linkStore", true);
            games.push_back(std::move(game));
        }
    }

    SDKManager* session = SDKManager::Instance();
    if (!session) {
        // The id stays unapplied, so a later parse with a session manager applies the list.
        info("mysdk: fir parserMoregame no session manager: list not applied");
        return;
    }
    session->listMoreGame = std::move(games);
    // An absent "btMore" keeps the stored text; a present one, even empty, replaces it.
    if (button) prefs().setString("my_more_game_btmore_mem", *button);
    // Saved also when the list is empty, so the stored list is the live one at the next start.
    session->saveMoreGame();
    session->downMoreGame();
    // Written last on purpose of order: if saving or preloading throws, the old id remains and the
    // next parse tries the same list again.
    prefs().setInt("my_more_game_id_mem", id);
}

// The stored text is a three-character mark followed by the address. Nine characters or fewer
// leave at most six for the address, which is treated as none. Any mark other than "105" leads to
// a download.
void FIRhelper::getListSkuApp() {
    const std::string stored = prefs().getString("mem_link_inapp", "");
    if (stored.size() <= 9 || stored.starts_with("105")) return;
    // The first 3 characters mark the download state ("105": downloaded).
    const std::string url = stored.substr(3);
    if (!links::isTrustedServer(url)) {
        info("mysdk: fir getListSkuApp address refused: only https, or http to this device, is used");
        return;
    }
    const std::filesystem::path data = engine::Engine::get().persistentDataPath();
    if (data.empty()) {
        info("mysdk: fir getListSkuApp no data folder");
        return;
    }
    const std::filesystem::path folder = data / "files";
    // This and the earlier exits leave the mark as it is, so a later call starts over.
    if (const engine::Status made = engine::Files::makeDirs(folder); !made) {
        info("mysdk: fir getListSkuApp folder not made: " + made.error());
        return;
    }
    // The address is captured by value, so the callback does not depend on this function's locals
    // still existing when it runs. State 1 rewrites the mark to "105", which stops the next call
    // at its first test; any other state changes nothing, so the download can be tried again.
    DownLoadUtil::downloadText(url, (folder / "cf_ina_ga.txt").string(), [url](int state) {
        if (state == 1) PlayerPrefsBase::Instance().setString("mem_link_inapp", "105" + url);
        else info("mysdk: fir getListSkuApp download failed, state=" + std::to_string(state));
    });
}

}  // namespace mygame::sdk
