/*
 * Puts the translation of a key into the text element on the same game object. Awake, start and
 * direct setText calls can all do this, but only start, with setOnStart, also enters the
 * component's address in the shared language object's listTxt. That list holds a raw pointer, so
 * onDestroy and the destructor both take it out.
 */
#include "sdk/core/TextMutil.h"

#include <algorithm>
#include <exception>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Text.h"

namespace mygame::sdk {

TextMutil::~TextMutil() { leaveList(); }

void TextMutil::awake() {
    if (setOnAwake) setText();
}

void TextMutil::start() {
    if (!setOnStart) return;
    setText();
    if (!listed_) {
        MutilLanguage::Instance().listTxt.push_back(this);
        listed_ = true;
    }
}

void TextMutil::onDestroy() { leaveList(); }

void TextMutil::leaveList() {
    if (!listed_) return;
    // Cleared before the removal, so the second of the two callers returns at once, even when the
    // first attempt threw.
    listed_ = false;
    try {
        auto& list = MutilLanguage::Instance().listTxt;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    } catch (const std::exception& e) {
        // The engine may be ending, its language object gone with it.
        engine::Log::debug(std::string("mysdk: TextMutil leave list ex=") + e.what());
    }
}

bool TextMutil::setText() {
    if (key.empty()) return false;
    try {
        if (typeText != TypeText::Text_UI) return false;
        engine::Text* text = gameObject().getComponent<engine::Text>();
        if (!text) return false;
        text->setText(MutilLanguage::Instance().getStringWithKey(key, stateCap, stateFormat, objectFormat, text->text()));
        return true;
    } catch (const std::exception& e) {
        engine::Log::debug(std::string("mysdk: ex=") + e.what());
        return false;
    }
}

bool TextMutil::setText(const std::string& newKey) {
    // The key stays stored even when setting fails, so a later setText() tries it again.
    key = newKey;
    return setText();
}

void TextMutil::Initialized(bool isSetStart, bool isSetAwake) {
    setOnStart = isSetStart;
    setOnAwake = isSetAwake;
}

}  // namespace mygame::sdk
