// Localised texts and the country utilities: the language of a country, the flag of a country code
// with its fallback, the capitalisation rules, and text components relabelled by a language change.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/Text.h"
#include "sdk/core/CountryCodeUtil.h"
#include "sdk/core/FlagManager.h"
#include "sdk/core/MutilLanguage.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/TextMutil.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::CountryCodeUtil;
using mygame::sdk::FlagManager;
using mygame::sdk::MutilLanguage;
using mygame::sdk::StateCapText;
using mygame::sdk::TextMutil;

// The order of the locales decides, not how widely a language is spoken: gb gives cy and es gives
// ca. Upper and lower case count as the same, and an unknown or empty country gives the word
// default instead of an empty string.
TEST(CountryCodeUtil, TheLanguageOfACountryIsThatOfTheFirstLocaleNamingIt) {
    testing_support::TestWorld world;
    const struct {
        const char* country;
        const char* language;
    } cases[] = {
        {"gb", "cy"}, {"es", "ca"}, {"us", "en"}, {"US", "en"}, {"fi", "fi"}, {"br", "pt"},
        {"vn", "vi"}, {"in", "gu"}, {"zz", "default"}, {"", "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        EXPECT_EQ(CountryCodeUtil::getLanguageCodeFromCountryCode(c.country), c.language);
    }
    // The log line carries both the input and the answer, and the world must still be alive to be
    // asked for it.
    EXPECT_TRUE(world.log().contains("mysdk: getLanguageCodeFromCountryCode countryCode=gb, re=cy"));
}

// The answer is a country code even where it differs from the language code: vi becomes vn and sq
// becomes al, while de stays as it is. Input case does not matter, a script suffix as in ZH-HANS
// is understood, and an empty code stays empty.
TEST(CountryCodeUtil, LanguageCodesBecomeTheCountryCodesOfTheirFlags) {
    const struct {
        const char* code;
        const char* country;
    } cases[] = {{"VI", "vn"}, {"de", "de"}, {"Fa", "af"}, {"ZH-HANS", "cn"}, {"sq", "al"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CountryCodeUtil::convertToCountryCode(c.code), c.country);
    }
}

TEST(FlagManager, AFlagIsLookedUpOnlyForTwoLettersAndFallsBackToTheDefault) {
    testing_support::TestWorld world;
    auto& resources = world.engine().resources();
    const auto us = engine::Sprite::fromTexture("us", engine::Sprite::makeTexture(3, 2, engine::Color::blue()));
    const auto fr = engine::Sprite::fromTexture("fr", engine::Sprite::makeTexture(3, 2, engine::Color::red()));
    resources.registerSprite("Flags/us", us);
    resources.registerSprite("Flags/fr", fr);
    // The sprite is registered under this path on purpose: a lookup that passed the code on
    // unchecked would find it and fail the test, so a null or default answer proves that the code
    // was refused.
    resources.registerSprite("Flags/../secret", fr);  // never reachable through a code
    const struct {
        const char* code;
        const char* fallback;
        // Null where neither the code nor the fallback leads to a flag; the fallback has to pass
        // the same check as the code.
        engine::SpritePtr expected;
    } cases[] = {
        {"fr", "us", fr},         {"de", "us", us},      {"FR", "us", us},
        {"../secret", "us", us},  {"", "us", us},        {"f", "us", us},
        {"fra", "us", us},        {"de", "xx", nullptr}, {"de", "../secret", nullptr},
    };
    const FlagManager& flags = FlagManager::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.fallback);
        // FR ends at the fallback although Flags/fr exists, so callers must pass lower-case codes.
        EXPECT_EQ(flags.getFlagSprite(c.code, c.fallback), c.expected);
        EXPECT_EQ(flags.getFlagTexture(c.code, c.fallback), c.expected ? c.expected->texture : nullptr);
    }
    EXPECT_FALSE(world.log().contains("Resources.Load")) << "a missing flag is no warning";

    EXPECT_TRUE(flags.hasFlag("us"));
    // The sprite for fr is registered above, yet the answer is false: hasFlag goes by the list of
    // supported flags, not by the sprites at hand.
    EXPECT_FALSE(flags.hasFlag("fr")) << "only us is listed as supported";
    EXPECT_FALSE(flags.hasFlag(""));
    // With a single flag listed, the random choice has one possible outcome and can be compared
    // exactly.
    EXPECT_EQ(flags.getRanDomFlagSuport(), "us");
}

// FirstCap raises the first letter and leaves the rest, giving HELLo woRLD; FirstCapOnly also
// lowers the rest, giving Hello world. The one-letter and empty texts check that there need not be
// anything after, or at, the first position.
TEST(MutilLanguage, CapitalisationRules) {
    const struct {
        StateCapText cap;
        const char* text;
        const char* expected;
    } cases[] = {
        {StateCapText::None, "hELLo woRLD", "hELLo woRLD"},   {StateCapText::FirstCap, "hELLo woRLD", "HELLo woRLD"},
        {StateCapText::FirstCapOnly, "hELLo woRLD", "Hello world"}, {StateCapText::AllCap, "hELLo", "HELLO"},
        {StateCapText::AllLow, "hELLo", "hello"},             {StateCapText::FirstCap, "x", "X"},
        {StateCapText::FirstCapOnly, "X", "X"},               {StateCapText::FirstCapOnly, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MutilLanguage::applyCap(c.text, c.cap), c.expected);
    }
}

// A label with a TextMutil beside it, under a root.
struct Label {
    // Both pointers refer to components of the game object created below. Label frees nothing, so
    // they must not be used once that object has been destroyed.
    engine::Text* text = nullptr;
    TextMutil* mutil = nullptr;

    Label(const char* key, const char* shown, StateCapText cap = StateCapText::None) {
        auto& rect = engine::RectTransform::create(std::string("Label_") + key);
        text = &rect.gameObject().addComponent<engine::Text>();
        text->setText(shown);
        mutil = &rect.gameObject().addComponent<TextMutil>();
        // The key and the capitalisation are set after the component is added but before the first
        // step of the world, when the label starts and uses them.
        mutil->key = key;
        mutil->stateCap = cap;
    }
};

// The member world is built before the constructor body runs, so the tables are registered with a
// running engine. They differ on purpose: French has a number among its texts, German lacks done,
// and xx is a list instead of an object.
struct LanguageWorld {
    testing_support::TestWorld world;
    LanguageWorld() {
        world.engine().resources().registerText("Lang/fr", R"({"title": "Bonjour", "done": "Valider", "n": 3})");
        world.engine().resources().registerText("Lang/de", R"({"title": "Hallo"})");
        world.engine().resources().registerText("Lang/xx", R"(["not", "a", "table"])");
    }
};

TEST(MutilLanguage, ALabelShowsItsTranslationAndKeepsItsTextWithoutOne) {
    LanguageWorld w;
    // The labels come after the world because they create objects in it.
    Label title("title", "Hello"), done("done", "done", StateCapText::AllCap), other("missing", "Stays");
    w.world.step();  // the labels start in English: no table for the default language
    EXPECT_EQ(title.text->text(), "Hello");
    EXPECT_EQ(done.text->text(), "DONE");
    EXPECT_EQ(MutilLanguage::Instance().listTxt.size(), 3u);

    MutilLanguage::Instance().setLang("fr");
    // Choosing a language also stores it in the preferences, next to relabelling the labels
    // already started.
    EXPECT_EQ(mygame::sdk::PlayerPrefsBase::Instance().getString(MutilLanguage::kLangKey, ""), "fr");
    EXPECT_EQ(title.text->text(), "Bonjour");
    EXPECT_EQ(done.text->text(), "VALIDER");
    EXPECT_EQ(other.text->text(), "Stays");
    EXPECT_TRUE(w.world.log().contains("mysdk: mutil lang initRes 2")) << "the number is no text";

    // German has no "done": the label keeps what it shows.
    MutilLanguage::Instance().setLang("de");
    EXPECT_EQ(title.text->text(), "Hallo");
    // The French text remains. A missing entry does not bring back the label's first text, done.
    EXPECT_EQ(done.text->text(), "VALIDER");

    engine::destroy(title.text->gameObject());
    // The step lets the destruction take effect, after which two of the three labels remain
    // listed.
    w.world.step();
    EXPECT_EQ(MutilLanguage::Instance().listTxt.size(), 2u);
    MutilLanguage::Instance().setLang("fr");  // no relabelling of a destroyed label
    EXPECT_EQ(done.text->text(), "VALIDER");
}

TEST(MutilLanguage, TablesThatCannotBeUsedLeaveEveryTextAsItIs) {
    const struct {
        const char* lang;
        const char* log;  // null: none expected
    } cases[] = {
        {"xx", "mysdk: mutil lang table of 'xx' is not a JSON object"},
        {"../fr", "mysdk: mutil lang refused language code '../fr'"},
        {"it", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        // A world and a label of their own for each case, so a text left over from an earlier
        // language cannot hide a failure.
        LanguageWorld w;
        Label title("title", "Hello");
        w.world.step();
        MutilLanguage::Instance().setLang(c.lang);
        // Even the table that exists but has the wrong shape must leave the dictionary empty
        // rather than partly filled.
        EXPECT_TRUE(MutilLanguage::Instance().dicStringCurr.empty());
        EXPECT_EQ(title.text->text(), "Hello");
        if (c.log) {
            EXPECT_TRUE(w.world.log().contains(c.log));
        }
    }
}

// The world is not stepped here, so the labels change only through the calls made below.
TEST(MutilLanguage, TextMutilSetsOnlyAStandardTextWithAKey) {
    LanguageWorld w;
    MutilLanguage::Instance().setLang("fr");
    Label keyless("", "Hello");
    keyless.mutil->key.clear();
    EXPECT_FALSE(keyless.mutil->setText());
    Label mesh("title", "Hello");
    // The table does have a text for title; it is the component type alone that makes setText
    // answer false and leave Hello in place.
    mesh.mutil->typeText = mygame::sdk::TypeText::Text_Mesh;
    EXPECT_FALSE(mesh.mutil->setText());
    EXPECT_EQ(mesh.text->text(), "Hello");
    EXPECT_TRUE(keyless.mutil->setText("title")) << "the key is stored first";
    EXPECT_EQ(keyless.text->text(), "Bonjour");

    // A text component without a game object is enough, since the calls below work on the pointer
    // they are given.
    engine::Text plain;
    MutilLanguage::Instance().setText(&plain, "0d0o");
    EXPECT_EQ(plain.text(), "") << "the marker keeps the text";
    // Done is the text for a missing key. French has the key, so its translation is used instead.
    MutilLanguage::Instance().setTextWithKey(&plain, "done", "Done");
    EXPECT_EQ(plain.text(), "Valider");
    // A null target must be ignored; the test passes by returning from the call.
    MutilLanguage::Instance().setText(nullptr, "ignored");
}

}  // namespace
