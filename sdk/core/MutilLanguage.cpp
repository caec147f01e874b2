/*
 * Looks up text keys in an in-memory table for the current language and writes the results into
 * text elements. A language change stores the code first, then rebuilds the table, then has the
 * listed components set their texts again. Each step relies on the one before it. Lookups fall
 * back to the caller's default, so an empty table is a normal state.
 */
#include "sdk/core/MutilLanguage.h"

#include <cctype>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Text.h"
#include "sdk/core/JsonDecoder.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/TextMutil.h"

namespace mygame::sdk {

namespace {

// A language names a resource only when it is a short code of letters and '-' ("en", "zh-hans"), so a
// stored text never reaches another path.
bool isLangCode(std::string_view lang) {
    // Refusing the empty code keeps the bare prefix from being used as a resource path. "zh-hans"
    // passes with 7 characters, while "../en" fails at its first dot and "en_US" at the
    // underscore.
    if (lang.empty() || lang.size() > 16) return false;
    for (char c : lang)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return false;
    return true;
}

// Maps byte by byte. The cast to unsigned char is needed because the C character functions are
// undefined for negative values, which a plain char can hold for non-ASCII text.
std::string mapChars(std::string_view text, int (*fn)(int)) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(fn(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

MutilLanguage& MutilLanguage::Instance() { return engine::Engine::get().subsystem<MutilLanguage>(); }

// For "hELLO wORLD", FirstCap gives "HELLO wORLD" because the rest is left alone, while
// FirstCapOnly lowers everything first and gives "Hello world".
std::string MutilLanguage::applyCap(std::string_view text, StateCapText stateCap) {
    switch (stateCap) {
        case StateCapText::FirstCap: {
            std::string out(text);
            if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
            return out;
        }
        case StateCapText::FirstCapOnly: {
            std::string out = mapChars(text, &::tolower);
            if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
            return out;
        }
        case StateCapText::AllCap: return mapChars(text, &::toupper);
        case StateCapText::AllLow: return mapChars(text, &::tolower);
        case StateCapText::None: break;
    }
    return std::string(text);
}

std::string MutilLanguage::getStringWithKey(std::string_view key, StateCapText stateCap, FormatText /*stateFormat*/,
                                            std::string_view /*obFormat*/, std::string_view defaulttxt) const {
    return applyCap(getStringWithKeyNormal(key, defaulttxt), stateCap);
}

// An entry whose value is empty still counts as found, so it is returned instead of the default.
// The map's transparent comparator lets the view be searched without building a string.
std::string MutilLanguage::getStringWithKeyNormal(std::string_view key, std::string_view defaulttxt) const {
    if (!key.empty())
        if (auto it = dicStringCurr.find(key); it != dicStringCurr.end()) return it->second;
    return std::string(defaulttxt);
}

void MutilLanguage::setText(engine::Text* textui, std::string_view defaulttxt) const {
    if (textui && defaulttxt != kKeepMarker) textui->setText(std::string(defaulttxt));
}

// The marker is tested before the lookup, so a marker default leaves the element untouched even
// when the table has the key.
void MutilLanguage::setTextWithKey(engine::Text* textui, std::string_view key, std::string_view defaulttxt) const {
    if (textui && defaulttxt != kKeepMarker) textui->setText(getStringWithKeyNormal(key, defaulttxt));
}

std::string MutilLanguage::currentLang() const {
    std::string lang = PlayerPrefsBase::Instance().getString(kLangKey, "");
    return lang.empty() ? std::string(langDefault) : lang;
}

void MutilLanguage::setLang(std::string_view lang) {
    PlayerPrefsBase::Instance().setString(kLangKey, lang);
    // Must follow the store above, since the table loader takes its language from the stored
    // setting and not from an argument.
    initRes();
    // A copy: a component's text change may not add or remove components, but the list is not ours to trust.
    const std::vector<TextMutil*> live = listTxt;
    for (TextMutil* text : live) text->setText();
}

size_t MutilLanguage::loadTable() {
    // Clearing first means that every early return below leaves an empty table, never texts of the
    // previous language.
    dicStringCurr.clear();
    const std::string lang = currentLang();
    // "default" would pass the code check, so it is answered here, before a resource is looked up
    // for it.
    if (lang == langDefault) return 0;
    if (!isLangCode(lang)) {
        engine::Log::warning("mysdk: mutil lang refused language code '" + lang + "'");
        return 0;
    }
    // The registry directly: a language without a table is not an error.
    const auto text = engine::Engine::get().resources().findText(std::string(kResourcePrefix) + lang);
    if (!text) return 0;
    const MyJson::JsonValue table = MyJson::JsonDecoder::DecodeText(*text);
    if (!table.isDictionary()) {
        engine::Log::warning("mysdk: mutil lang table of '" + lang + "' is not a JSON object; none is used");
        return 0;
    }
    // Members that are not strings are skipped, and emplace keeps the first value of a repeated
    // key. The returned count is therefore of stored texts, not of JSON members.
    for (const MyJson::JsonMember& member : table.members())
        if (member.value.isString()) dicStringCurr.emplace(std::string(member.key), std::string(member.value.asString()));
    return dicStringCurr.size();
}

void MutilLanguage::initRes() {
    const size_t count = loadTable();
    engine::Log::debug("mysdk: mutil lang initRes " + std::to_string(count));
}

void MutilLanguage::reInitRes() {
    const size_t count = loadTable();
    engine::Log::debug("mysdk: mutil lang reInitRes " + std::to_string(count));
}

}  // namespace mygame::sdk
