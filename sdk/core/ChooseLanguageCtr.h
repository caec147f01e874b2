#pragma once
// The language popup's controller: one row per language the app has texts for, each with its flag and
// name. The language of the device's country comes first and is selected; a tap on a row selects it,
// and the done button sets the selected language (MutilLanguage::setLang). Closing is the wrapper's
// (WrapperChoiseLang), bound to the same button after this controller's listener.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace mygame::sdk {

struct LanguageChoice {
    std::string code;     // the language code given to setLang
    std::string name;     // as shown
    std::string country;  // the flag shown beside it ("Flags/<country>")
};

class ChooseLanguageCtr : public engine::Component {
public:
    // The languages offered, in their order when no country puts its own first.
    static const std::vector<LanguageChoice>& languages();
    // The list for a device in `countryCode`: the country's language (CountryCodeUtil) first when it is
    // offered, the others in their order.
    static std::vector<LanguageChoice> languagesFor(std::string_view countryCode);

    engine::Weak<engine::Button> DoneBtn;
    std::vector<engine::Weak<engine::Image>> sprites;  // the rows' flags, in list order
    engine::Weak<engine::RectTransform> listRoot;      // where the rows are made
    std::string countryCode;                           // set before the first frame

    void start() override;
    // Selects the row at `index` (an index outside the list is ignored).
    void select(size_t index);
    // Sets the selected language.
    void confirm();

    const std::vector<LanguageChoice>& shown() const { return shown_; }
    size_t selected() const { return selected_; }
    // The row buttons, in list order.
    std::vector<engine::Weak<engine::Button>> rows;

private:
    std::vector<LanguageChoice> shown_;
    std::vector<engine::Weak<engine::Image>> plates_;
    size_t selected_ = 0;
};

}  // namespace mygame::sdk
