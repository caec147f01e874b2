// The cross-promotion list and its click memory.
#include "sdk/config/FIRhelper.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/JavaException.h"
#include "platform/engine/Application.h"
#include "platform/engine/JsonWriter.h"
#include "platform/engine/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/sdks/attribution/Attribution.h"
#include "sdk/config/AppsFlyerHelperScript.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/core/JsonDecoder.h"
#include "sdk/core/JsonValue.h"
#include "sdk/core/LinkRules.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/facade/GameHelper.h"

namespace mygame::sdk {

namespace {

// The list, click and next-game texts under these keys outlive a run. The ordinary picks and the
// native picks each have their own click text and their own next-game text, so a click on one side
// does not mark the game as clicked on the other. The list is one text that both sides share.
constexpr const char* kRemoteKey = "cf_game_promo_android";
constexpr const char* kListKey = "cf_game_promo";
constexpr const char* kVerKey = "mem_ver_gamepromo";
constexpr const char* kClickKey = "mem_game_promo_click";
constexpr const char* kNtClickKey = "mem_game_ntpromo_click";
constexpr const char* kWillKey = "mem_game_will_promo";
constexpr const char* kNtWillKey = "mem_game_will_ntpromo";
constexpr const char* kIdxKey = "mem_idx_promo_ed";
// 24 h x 3600 s x 1000 = 86,400,000 ms.
constexpr int64_t kClickLifeMillis = 86'400'000;
constexpr int64_t kNativeMemoMillis = 10'000;
constexpr int kIconPreloadCount = 5;

// This list's lines go straight to the engine's debug log, with no level gate.
void info(std::string_view text) { engine::Log::debug(text); }

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

// Empty parts are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty part, so
// callers must cope with an empty entry. The parts are views into `text`, which has to outlive
// them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// A click text holds "pkg,millis" entries joined by ";": a game is clicked when an entry names exactly
// its package (a package that is part of another one's name is not).
bool isClicked(std::string_view clicks, std::string_view pkg) {
    if (clicks.empty()) return false;
    for (std::string_view entry : split(clicks, ';')) {
        const size_t comma = entry.find(',');
        // An entry without a comma would be compared whole, since substr up to npos takes
        // everything; the second test keeps such an entry from counting as a click. With
        // ";com.a.b,1700" the leading empty entry matches nothing, "com.a.b" matches, and "com.a"
        // does not.
        if (entry.substr(0, comma) == pkg && comma != std::string_view::npos) return true;
    }
    return false;
}

std::string_view text(const MyJson::JsonValue& game, std::string_view key) {
    return game[key].asString();
}

// The device's Unix milliseconds; the SDK's wall clock when the device cannot be asked.
int64_t deviceNowMillis() {
    // Click stamps and the ages computed from them both come from this function, so they are
    // normally measured on the same clock. A failing device call costs a log line, not the click.
    try {
        return GameHelper::CurrentTimeMilisReal();
    } catch (const std::exception& e) {
        info(std::string("mysdk: fir promo device clock unavailable, wall clock used: ") + e.what());
        return SdkUtil::CurrentTimeMilis();
    }
}

// The error_code form of exists() reports a file system failure as false instead of throwing, so
// an unreadable cache counts as "not cached". The file name comes from ImageLoader, and the second
// argument 1 is part of that name's derivation: change it here only together with the way icons
// are saved.
bool iconCached(std::string_view url) {
    if (url.empty()) return false;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(DownLoadUtil::pathCache()) / ImageLoader::url2nameData(url, 1), ec);
}

// Goes through a PromoGameOb so that the icon text is read by the same setImg/getImg pair as in
// the records handed out. The cache test and the preload both use this one URL.
std::string firstIcon(const MyJson::JsonValue& game) {
    PromoGameOb record;
    record.setImg(text(game, "icon"));
    return record.getImg(0);
}

// The stored list as the picks read it.
struct StoredList {
    // Most callers test for Ok alone. getGame4Native also tells None, where it returns the record
    // it already holds, from Malformed, where it returns null.
    enum class State { None, Malformed, Ok } state = State::None;
    MyJson::JsonValue games;  // a list of objects when Ok
};

// Absent (a text of 10 characters or fewer, or an object without "games") is no list; a text that is
// not an object holding a list of objects is malformed and logged with the asking operation.
StoredList readStoredList(std::string_view caller) {
    StoredList out;
    const std::string stored = prefs().getString(kListKey, "");
    // The shortest list written by listText, {"games":[]}, has 12 characters, so even an empty
    // list passes this test, while the "" that parserPromo stores to drop a list does not.
    if (stored.size() <= 10) return out;
    MyJson::JsonDecoder decoder;
    MyJson::JsonValue root = decoder.Decode(stored);
    std::string problem;
    if (!root.isDictionary()) {
        problem = decoder.errorMessage ? *decoder.errorMessage : std::string("not a JSON object");
    } else if (auto games = root.find("games")) {
        if (!games->isList()) {
            problem = "\"games\" is not a list";
        } else {
            // One bad element makes the whole list malformed, so the picks can read each game as
            // an object without checking again. An empty list passes and is Ok with zero games,
            // which callers have to handle.
            for (const MyJson::JsonValue& game : games->elements())
                if (!game.isDictionary()) problem = "a game is not an object";
            if (problem.empty()) {
                out.state = StoredList::State::Ok;
                out.games = *games;
                return out;
            }
        }
    } else {
        return out;
    }
    info("mysdk: fir " + std::string(caller) + " stored cf_game_promo unreadable (" + problem + "): none");
    out.state = StoredList::State::Malformed;
    return out;
}

// A remote integer: a JSON number rounded half to even, within 32 bits.
int32_t remoteInt(const MyJson::JsonValue& value, std::string_view name) {
    if (!value.isNumber()) throw std::runtime_error(std::string(name) + " is not a number");
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The range test after it is
    // written as a negated "inside", so that NaN, for which both comparisons are false, is refused
    // too.
    const double rounded = std::nearbyint(value.asNumber());
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        throw std::runtime_error(std::string(name) + " leaves 32 bits");
    return static_cast<int32_t>(rounded);
}

// The remote games, checked whole before anything is stored.
std::vector<PromoGameOb> readRemoteGames(const MyJson::JsonValue& games,
                                         PromoGameOb (*build)(const MyJson::JsonValue&)) {
    if (!games.isList()) throw std::runtime_error("\"games\" is not a list");
    static constexpr const char* kTexts[] = {"name", "pkg", "appid", "icon", "link", "des", "ad_h", "ad_v"};
    std::vector<PromoGameOb> records;
    for (const MyJson::JsonValue& game : games.elements()) {
        if (!game.isDictionary()) throw std::runtime_error("a game is not an object");
        // A missing text is accepted; one of another JSON type is refused. The number in the error
        // is the game's zero-based position, as `records` holds one record for each game already
        // passed.
        for (const char* key : kTexts) {
            auto member = game.find(key);
            if (member && !member->isString())
                throw std::runtime_error("game " + std::to_string(records.size()) + " \"" + key + "\" is not a text");
        }
        records.push_back(build(game));
    }
    return records;
}

// Writes the keys that getGameObFromData reads, so a record survives being stored and read back.
// "ver" is not part of this text; parserPromo keeps it under its own key.
std::string listText(const std::vector<PromoGameOb>& records) {
    engine::JsonWriter writer;
    writer.beginObject().key("games").beginArray();
    for (const PromoGameOb& game : records) {
        writer.beginObject()
            .member("name", game.name)
            .member("pkg", game.pkg)
            .member("appid", game.appid)
            .member("icon", game.icons)
            .member("link", game.link);
        // An image text of three characters or fewer is left out of the stored list, so the reader
        // finds no such key and leaves the record's field as constructed.
        if (game.imgH.size() > 3) writer.member("ad_h", game.imgH);
        if (game.imgV.size() > 3) writer.member("ad_v", game.imgV);
        writer.member("des", game.des).endObject();
    }
    writer.endArray().endObject();
    return std::move(writer).text();
}

}  // namespace

// Serves both directions: parserPromo passes it to readRemoteGames for the remote list, and the
// picks use it on the stored one. A new field must be added here, in listText and, if it is a
// text, in the type check of readRemoteGames, or it is lost on the way.
PromoGameOb FIRhelper::getGameObFromData(const MyJson::JsonValue& gameData) {
    PromoGameOb game;
    game.pkg = std::string(text(gameData, "pkg"));
    game.name = std::string(text(gameData, "name"));
    game.appid = std::string(text(gameData, "appid"));
    game.setImg(text(gameData, "icon"));
    game.link = std::string(text(gameData, "link"));
    game.des = std::string(text(gameData, "des"));
    if (gameData.contains("ad_h")) game.imgH = std::string(text(gameData, "ad_h"));
    if (gameData.contains("ad_v")) game.imgV = std::string(text(gameData, "ad_v"));
    return game;
}

// Works in three steps whose order matters: the remote text is checked in full, a higher version
// then drops the stored list, and last the packages decide whether the new list is written. An
// error in the first step leaves every stored value untouched.
void FIRhelper::parserPromo() {
    const std::string value = FirConfigGet(kRemoteKey, "");
    if (value.empty()) return;
    info("mysdk: fir cf_game_promo");
    int32_t ver = 0;
    std::vector<PromoGameOb> records;
    try {
        MyJson::JsonDecoder decoder;
        const MyJson::JsonValue root = decoder.Decode(value);
        if (!root.isDictionary())
            throw std::runtime_error(decoder.errorMessage ? *decoder.errorMessage : std::string("not a JSON object"));
        // Without "ver" the version stays 0, which cannot exceed a stored version of 0 or more, so
        // such a list enters only through the package comparison below.
        if (auto member = root.find("ver")) ver = remoteInt(*member, "\"ver\"");
        auto games = root.find("games");
        if (!games) throw std::runtime_error("no \"games\"");
        records = readRemoteGames(*games, &FIRhelper::getGameObFromData);
    } catch (const std::exception& e) {
        // Refused whole, before anything is stored: the list in force stays. As any bad remote value, it
        // ends the parse (whose handler logs it).
        throw std::runtime_error(std::string(kRemoteKey) + ": " + e.what());
    }

    // With 3 stored, a remote 4 clears the list and both next games; a second parse of 4 does not.
    // Clearing the list makes the read below return None, and that forces the new list in even
    // when its packages are the same. The click texts are kept, so clicked games stay clicked.
    if (prefs().getInt(kVerKey, 0) < ver) {
        gamePromoCurr.reset();
        prefs().setInt(kVerKey, ver);
        prefs().setString(kListKey, "");
        prefs().setString(kWillKey, "");
        prefs().setString(kNtWillKey, "");
    }

    std::vector<std::string> oldPackages;
    bool oldListed = false;
    const StoredList old = readStoredList("parserPromo");
    if (old.state == StoredList::State::Ok) {
        oldListed = true;
        for (const MyJson::JsonValue& game : old.games.elements()) oldPackages.emplace_back(text(game, "pkg"));
    }
    // A missing, malformed or empty stored list is replaced outright. Otherwise one package
    // unknown to the old list is enough: old A,B with new B,C is stored, while old A,B with new B
    // alone is not, nor is a change of texts only. Those get in with a higher version.
    bool isNew = !oldListed || oldPackages.empty();
    for (const PromoGameOb& game : records) {
        if (isNew) break;
        bool known = false;
        for (const std::string& pkg : oldPackages) known = known || pkg == game.pkg;
        isNew = !known;
    }
    if (!isNew) return;
    prefs().setString(kListKey, listText(records));
    // getGamePromo returns the held record as long as there is one, so it must be dropped before
    // the call, or the pick would still come from the old list. The call also starts the icon
    // preload.
    gamePromoCurr.reset();
    getGamePromo();
}

// Covers the ordinary click text only. The native one is not aged here; getGame4Native empties it
// once every game with the wanted image has been clicked.
void FIRhelper::checkOvertimePromoClick() {
    const std::string clicks = prefs().getString(kClickKey, "");
    if (clicks.empty()) return;
    const int64_t now = deviceNowMillis();
    std::string kept;
    bool agedOut = false;
    for (std::string_view entry : split(clicks, ';')) {
        const std::vector<std::string_view> parts = split(entry, ',');
        // onClickPromo puts ";" before each entry, so a text usually starts with an empty entry,
        // which splits into one part and is skipped here.
        if (parts.size() != 2) continue;
        int64_t when = 0;
        try {
            size_t used = 0;
            const std::string millis(parts[1]);
            when = std::stoll(millis, &used);
            // stoll stops at the first character that is not a digit: "12x" gives 12 with `used` 2
            // against a size of 3, and the entry is skipped instead of being read as 12.
            if (used != millis.size()) continue;
        } catch (const std::exception&) {
            continue;
        }
        // An entry exactly 86,400,000 ms old is kept, one a millisecond older goes. After the
        // clock is set back the age is negative and the entry stays.
        if (now - when > kClickLifeMillis) {
            agedOut = true;
            continue;
        }
        if (!kept.empty()) kept += ';';
        kept += entry;
    }
    // The text is rewritten only when an entry aged out; unreadable entries leave the memory on
    // that same occasion and otherwise remain, where they do no harm to the exact match in
    // isClicked.
    if (agedOut) prefs().setString(kClickKey, kept);
}

// Takes the stored next game if it is unclicked, or else the first unclicked one, and stores the
// game to follow. For A,B,C with B stored and no clicks: A becomes the fallback, B is picked, C is
// stored. Null when there is no readable list or every game was clicked.
std::shared_ptr<PromoGameOb> FIRhelper::getGamePromo() {
    if (gamePromoCurr) return gamePromoCurr;
    const StoredList list = readStoredList("getGamePromo");
    if (list.state != StoredList::State::Ok) return nullptr;
    const MyJson::JsonValue& games = list.games;
    const size_t count = games.size();
    const std::string will = prefs().getString(kWillKey, "");
    const std::string clicks = prefs().getString(kClickKey, "");

    // The next unclicked game after `from`, wrapping (the game itself last), stored as the next pick.
    auto storeNextAfter = [&](size_t from) {
        if (count < 2) return;
        // Counting up to and including `count` brings the search back to `from`: with 3 games and
        // from = 2 it tries 0, 1, 2. Both callers pass an unclicked game, so a next game is found
        // at the latest there.
        for (size_t step = 1; step <= count; ++step) {
            const size_t idx = (from + step) % count;
            const std::string_view pkg = text(games[idx], "pkg");
            if (!isClicked(clicks, pkg)) {
                prefs().setString(kWillKey, pkg);
                return;
            }
        }
    };

    std::optional<size_t> fallback;
    for (size_t i = 0; i < count; ++i) {
        const MyJson::JsonValue game = games[i];
        const std::string_view pkg = text(game, "pkg");
        if (isClicked(clicks, pkg)) continue;
        // A stored text shorter than 5 characters means no next game is set, and the first
        // unclicked game is taken.
        if (will.size() < 5 || will == pkg) {
            gamePromoCurr = std::make_shared<PromoGameOb>(getGameObFromData(game));
            storeNextAfter(i);
            break;
        }
        if (!fallback) fallback = i;
    }
    if (!gamePromoCurr && fallback) {
        gamePromoCurr = std::make_shared<PromoGameOb>(getGameObFromData(games[*fallback]));
        storeNextAfter(*fallback);  // so that the rotation moves on from the stale next game
    }
    if (gamePromoCurr) downLoadIconPromoGame(games, gamePromoCurr->pkg);
    return gamePromoCurr;
}

// Dropping the held record is what makes getGamePromo go on to the stored next game. With a single
// unclicked game the same one comes back.
std::shared_ptr<PromoGameOb> FIRhelper::nextGamePromo() {
    gamePromoCurr.reset();
    return getGamePromo();
}

std::shared_ptr<PromoGameOb> FIRhelper::getGame4Native(int32_t orient) {
    const int64_t now = SdkUtil::CurrentTimeMilis();
    if (tMemPromo4Native < 0) tMemPromo4Native = now;
    if (gameNtPromoCurr && ntPromoOrient_ == orient && now - tMemPromo4Native < kNativeMemoMillis) return gameNtPromoCurr;

    const StoredList list = readStoredList("getGame4Native");
    if (list.state == StoredList::State::None) return gameNtPromoCurr;
    if (list.state == StoredList::State::Malformed) return nullptr;
    gameNtPromoCurr.reset();
    const MyJson::JsonValue& games = list.games;
    const size_t count = games.size();
    if (count == 0) {
        prefs().setString(kNtClickKey, "");
        prefs().setString(kNtWillKey, "");
        return nullptr;
    }
    const std::string will = prefs().getString(kNtWillKey, "");
    const std::string clicks = prefs().getString(kNtClickKey, "");
    // Orientation 0 asks for "ad_v", every other value for "ad_h". Games lacking that image are
    // passed over throughout the pick.
    const char* imageKey = orient == 0 ? "ad_v" : "ad_h";
    auto hasImage = [&](size_t idx) { return !text(games[idx], imageKey).empty(); };

    // In order of preference: the stored next game (or the first unclicked one when none is
    // stored), then the first other unclicked game, then the first clicked one. Unlike
    // getGamePromo, a clicked game can therefore still be returned.
    std::optional<size_t> chosen, firstOther, firstClicked;
    for (size_t i = 0; i < count; ++i) {
        if (!hasImage(i)) continue;
        const std::string_view pkg = text(games[i], "pkg");
        const bool clicked = isClicked(clicks, pkg);
        if (!clicked && (will.size() < 5 || will == pkg)) {
            chosen = i;
            break;
        }
        if (!clicked && !firstOther) firstOther = i;
        if (clicked && !firstClicked) firstClicked = i;
    }
    if (!chosen && !firstOther && firstClicked) {
        // Every game with the image was clicked: the memory starts again.
        prefs().setString(kNtClickKey, "");
        prefs().setString(kNtWillKey, "");
    }
    if (!chosen) chosen = firstOther ? firstOther : firstClicked;
    if (!chosen) return nullptr;

    // Looks for the image only, not for clicks. The last step returns to the chosen game, which
    // has the image, so a next game is stored in each case.
    for (size_t step = 1; step <= count; ++step) {
        const size_t idx = (*chosen + step) % count;
        if (hasImage(idx)) {
            prefs().setString(kNtWillKey, text(games[idx], "pkg"));
            break;
        }
    }
    gameNtPromoCurr = std::make_shared<PromoGameOb>(getGameObFromData(games[*chosen]));
    // Remembered with the record because the early return at the top compares it: a record picked
    // for one image must not answer a request for the other.
    ntPromoOrient_ = orient;
    return gameNtPromoCurr;
}

std::shared_ptr<PromoGameOb> FIRhelper::nextPromo4Native() {
    gameNtPromoCurr.reset();
    return getGame4Native(1);
}

// Leaves the rotation and the stored next games alone and starts no download. An unclicked game
// whose icon is on disk wins; `anyCached` can only be a clicked one, since an unclicked one
// returns at once.
std::shared_ptr<PromoGameOb> FIRhelper::getGameHasIcon() {
    const StoredList list = readStoredList("getGameHasIcon");
    if (list.state != StoredList::State::Ok) return nullptr;
    const std::string clicks = prefs().getString(kClickKey, "");
    std::optional<size_t> anyCached;
    for (size_t i = 0; i < list.games.size(); ++i) {
        const MyJson::JsonValue game = list.games[i];
        if (!iconCached(firstIcon(game))) continue;
        if (!isClicked(clicks, text(game, "pkg"))) return std::make_shared<PromoGameOb>(getGameObFromData(game));
        if (!anyCached) anyCached = i;
    }
    if (!anyCached) return nullptr;
    return std::make_shared<PromoGameOb>(getGameObFromData(list.games[*anyCached]));
}

// Hands out the list in turns, each call starting where the last one stopped. With 5 games, start
// 3, num 3 and game 4 clicked, it visits 3, 4, 0, 1, returns 3, 0, 1 and stores 2. An empty stored
// list gives an empty vector, not nullopt.
std::optional<std::vector<std::shared_ptr<PromoGameOb>>> FIRhelper::getListGamePromo(int32_t num) {
    if (num <= 0) return std::nullopt;
    const StoredList list = readStoredList("getListGamePromo");
    if (list.state != StoredList::State::Ok) return std::nullopt;
    const MyJson::JsonValue& games = list.games;
    const size_t count = games.size();
    int32_t start = prefs().getInt(kIdxKey, 0);
    // The stored position may come from a longer list that has since been replaced, so one outside
    // the present list starts over at 0.
    if (start < 0 || static_cast<size_t>(start) >= count) start = 0;
    info("mysdk: fir getListGamePromo idxproed=" + std::to_string(start));

    const std::string clicks = prefs().getString(kClickKey, "");
    auto record = [&](size_t idx) {
        auto game = std::make_shared<PromoGameOb>(getGameObFromData(games[idx]));
        game->imgH.clear();
        game->imgV.clear();
        return game;
    };
    std::vector<std::shared_ptr<PromoGameOb>> result, clicked;
    std::optional<size_t> last;
    for (size_t step = 0; step < count && result.size() < static_cast<size_t>(num); ++step) {
        const size_t idx = (static_cast<size_t>(start) + step) % count;
        last = idx;
        auto game = record(idx);
        (isClicked(clicks, game->pkg) ? clicked : result).push_back(std::move(game));
    }
    // `last` is unset when the list is empty, which also keeps the modulo from dividing by zero.
    if (last) prefs().setInt(kIdxKey, static_cast<int32_t>((*last + 1) % count));
    // Clicked games only fill the places that unclicked ones left open, after them and in the
    // order visited.
    for (size_t i = 0; i < clicked.size() && result.size() < static_cast<size_t>(num); ++i) result.push_back(clicked[i]);
    if (!result.empty()) downLoadIconPromoGame(games, result.back()->pkg);
    return result;
}

void FIRhelper::onClickPromoGame(const std::shared_ptr<PromoGameOb>& game) {
    if (game) onClickPromo(*game, kClickKey, "click_promo", false);
}

void FIRhelper::onclickNativePromo(const std::shared_ptr<PromoGameOb>& game) {
    if (game) onClickPromo(*game, kNtClickKey, "click_promont", true);
}

// The click is stored before the re-pick so that the re-pick already sees it. Event, attribution
// and re-pick all come before the GameHelper test and take place even when no page can be opened.
void FIRhelper::onClickPromo(const PromoGameOb& clickedGame, const char* clickKey, const char* eventName, bool native) {
    // The widget may hold the current record itself, which the re-pick below replaces.
    const PromoGameOb game = clickedGame;
    // The click text has no escaping for "," and ";", so only a text accepted as a package id is
    // written into it.
    if (links::isPackageId(game.pkg)) {
        prefs().setString(clickKey, prefs().getString(clickKey, "") + ";" + game.pkg + "," +
                                        std::to_string(deviceNowMillis()));
    } else {
        info("mysdk: fir " + std::string(eventName) + " package refused, click not remembered: " + game.pkg);
    }
    logEvent(eventName);

    if (auto attribution = vendor::attribution::Attribution::current()) {
        AppsFlyerHelperScript* front = AppsFlyerHelperScript::Instance();
        attribution->attributeAndOpenStore(game.appid, "cross_promo_campaign",
                                           {{"af_promo_appid", engine::Application::identifier()}},
                                           front ? front->gameObject().name() : std::string());
    } else {
        info("mysdk: fir " + std::string(eventName) + " no attribution service");
    }

    std::shared_ptr<PromoGameOb>& current = native ? gameNtPromoCurr : gamePromoCurr;
    // Compared by name, not by package. If another game is current by now, it stays and no new
    // pick is made.
    if (!current || current->name == game.name) {
        current.reset();
        if (native) getGame4Native(1);
        else getGamePromo();
    }

    GameHelper* device = GameHelper::Instance();
    if (!device) {
        info("mysdk: fir " + std::string(eventName) + " no GameHelper: nothing opened");
        return;
    }
    if (game.link.size() > 10) {
        if (links::isOpenableLink(game.link)) {
            device->gotoLink(game.link);
            return;
        }
        info("mysdk: fir " + std::string(eventName) + " link refused (not http, https or market), store page instead");
    }
    if (links::isPackageId(game.pkg)) device->gotoStore(game.pkg);
    else info("mysdk: fir " + std::string(eventName) + " package refused, no store page: " + game.pkg);
}

// Starts at `pkgstart`, or at the first game when that package is not listed, and wraps: 8 games
// from position 6 give 6, 7, 0, 1, 2. Icons already on disk are skipped but still use up one of
// the steps.
void FIRhelper::downLoadIconPromoGame(const MyJson::JsonValue& listmemgames, std::string_view pkgstart) {
    const size_t count = listmemgames.size();
    if (count == 0) return;
    size_t start = 0;
    if (!pkgstart.empty())
        for (size_t i = 0; i < count; ++i)
            if (text(listmemgames[i], "pkg") == pkgstart) {
                start = i;
                break;
            }
    // Each game once, even in a list shorter than the preload count.
    const size_t steps = std::min<size_t>(kIconPreloadCount, count);
    for (size_t step = 0; step < steps; ++step) {
        const std::string icon = firstIcon(listmemgames[(start + step) % count]);
        if (!icon.empty() && !iconCached(icon)) ImageLoader::loadImageTexture(icon, 100, 100, nullptr);
    }
}

}  // namespace mygame::sdk
