/*
 * Builds the language rows once, at start, from a list reordered for the device's country. The
 * vectors shown_, plates_, rows and sprites are filled in the same order, so one index names the
 * same language in each of them. A tap only moves selected_ and recolours the plates; the app's
 * language changes in confirm alone.
 */
#include "sdk/core/ChooseLanguageCtr.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIBuild.h"
#include "sdk/core/CountryCodeUtil.h"
#include "sdk/core/FlagManager.h"
#include "sdk/core/MutilLanguage.h"

namespace mygame::sdk {

namespace {

using engine::Color;
using engine::Vector2;

constexpr float kRowHeight = 120.0f;
constexpr float kRowGap = 16.0f;
constexpr Color kPlate = Color::rgba8(46, 42, 78);
constexpr Color kPlateSelected = Color::rgba8(250, 200, 60);

}  // namespace

const std::vector<LanguageChoice>& ChooseLanguageCtr::languages() {
    static const std::vector<LanguageChoice> list{
        {"en", "English", "us"},    {"fr", "Francais", "fr"}, {"de", "Deutsch", "de"}, {"es", "Espanol", "es"},
        {"pt", "Portugues", "br"}, {"vi", "Tieng Viet", "vn"}, {"ja", "Nihongo", "jp"},
    };
    return list;
}

// Works on a copy, so the shared static list keeps its order. "BR" is first found in "pt-BR",
// which gives pt, en, fr, de, es, vi, ja. A country with no known language gives "default", which
// matches no entry, so English stays first.
std::vector<LanguageChoice> ChooseLanguageCtr::languagesFor(std::string_view countryCode) {
    std::vector<LanguageChoice> list = languages();
    const std::string lang = CountryCodeUtil::getLanguageCodeFromCountryCode(countryCode);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].code != lang) continue;
        // Copied out before the erase, which shifts the later entries down over this slot.
        LanguageChoice first = list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        list.insert(list.begin(), std::move(first));
        break;
    }
    return list;
}

void ChooseLanguageCtr::start() {
    shown_ = languagesFor(countryCode);
    engine::RectTransform* parent = listRoot.get();
    if (parent) {
        const Vector2 top{0.5f, 1.0f};
        for (size_t i = 0; i < shown_.size(); ++i) {
            const LanguageChoice& choice = shown_[i];
            // Rows hang from the top edge of the list, so y goes negative downwards: 0, -136, -272
            // and so on.
            const float y = -static_cast<float>(i) * (kRowHeight + kRowGap);
            engine::RectTransform& row =
                engine::uibuild::node("Lang_" + choice.code, *parent, top, top, {0.0f, y}, {760.0f, kRowHeight});
            plates_.push_back(&engine::uibuild::image(row, kPlate));
            auto& button = row.gameObject().addComponent<engine::Button>();
            // The listener keeps the index, not a reference to the choice; it stays valid because
            // shown_ is filled only once, before the rows are made.
            button.onClick().addListener([this, i] { select(i); });
            rows.push_back(&button);

            const Vector2 left{0.0f, 0.5f};
            engine::RectTransform& flagRect =
                engine::uibuild::node("Flag", row, left, left, {24.0f, 0.0f}, {132.0f, 88.0f});
            engine::Image& flag = engine::uibuild::image(flagRect, Color::white(), false);
            // A language whose country has no flag shows the default one ("us"), else a grey plate.
            if (auto sprite = FlagManager::Instance().getFlagSprite(choice.country, "us")) flag.setSprite(sprite);
            else flag.setColor(Color::gray());
            sprites.push_back(&flag);

            engine::RectTransform& nameRect =
                engine::uibuild::node("Name", row, left, left, {190.0f, 0.0f}, {540.0f, kRowHeight});
            engine::uibuild::label(nameRect, choice.name, 52.0f, Color::white(), engine::TextAnchor::MiddleLeft);
        }
    }
    if (engine::Button* done = DoneBtn.get()) done->onClick().addListener([this] { confirm(); });
    // Runs even when there is no listRoot: no plates exist then, but the first language is still
    // selected and confirm can set it.
    select(0);
}

void ChooseLanguageCtr::select(size_t index) {
    if (index >= shown_.size()) return;
    selected_ = index;
    for (size_t i = 0; i < plates_.size(); ++i)
        if (engine::Image* plate = plates_[i].get()) plate->setColor(i == index ? kPlateSelected : kPlate);
}

void ChooseLanguageCtr::confirm() {
    // Before start has filled the list, selected_ is 0 and the size is 0, so confirm does nothing.
    if (selected_ < shown_.size()) MutilLanguage::Instance().setLang(shown_[selected_].code);
}

}  // namespace mygame::sdk
