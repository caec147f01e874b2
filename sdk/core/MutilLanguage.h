#pragma once
// The SDK's localised texts: the text table of the current language and the live text components
// (TextMutil) that show them. The language is the one last set through setLang ("mem_set_lang");
// its table is the text resource "Lang/<language>", a JSON object from key to text. Without a table,
// or for a key the table lacks, a text keeps the default its caller gives (a label its own text).
// One object per process (the running engine). Main thread only.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}

namespace mygame::sdk {

class TextMutil;

enum class StateCapText : int32_t { None = 0, FirstCap = 1, FirstCapOnly = 2, AllCap = 3, AllLow = 4 };
enum class FormatText : int32_t { None = 0, F_String = 1, F_Int = 2, F_Float = 3 };
// Text_UI is the engine's standard text element; the other kinds are left untouched.
enum class TypeText : int32_t { Text_UI = 0, Text_Mesh = 1, Text_MeshUI = 2, Text_Other = 3 };

// Records of a per-country string list; nothing reads them.
struct ItemStringCountry {
    std::string key;
    std::string value;
};
struct ListStringCountry {
    std::vector<ItemStringCountry> list;
};

class MutilLanguage {
public:
    static constexpr const char* langDefault = "default";
    static constexpr const char* kLangKey = "mem_set_lang";
    static constexpr const char* kResourcePrefix = "Lang/";
    // The marker text that leaves a text element as it is.
    static constexpr const char* kKeepMarker = "0d0o";

    static MutilLanguage& Instance();
    MutilLanguage() = default;  // through Instance()

    // The text of `key` in the current table, else `defaulttxt`, with the capitalisation rule applied.
    // The format kind and object change nothing.
    std::string getStringWithKey(std::string_view key, StateCapText stateCap, FormatText stateFormat,
                                 std::string_view obFormat, std::string_view defaulttxt) const;
    std::string getStringWithKeyNormal(std::string_view key, std::string_view defaulttxt) const;
    // Sets the element's text to `defaulttxt` (the text of `key` when the table has one) unless the
    // element is null or `defaulttxt` is the marker "0d0o".
    void setText(engine::Text* textui, std::string_view defaulttxt) const;
    void setTextWithKey(engine::Text* textui, std::string_view key, std::string_view defaulttxt) const;
    // Stores the language, loads its table and sets every live TextMutil's text again.
    void setLang(std::string_view lang);
    // The language in force: the stored one, else "default".
    std::string currentLang() const;
    // Loads the table of the current language (an empty one when it has none or it does not parse).
    void initRes();
    void reInitRes();

    // The capitalisation rule alone.
    static std::string applyCap(std::string_view text, StateCapText stateCap);

    std::map<std::string, std::string, std::less<>> dicStringCurr;
    std::vector<TextMutil*> listTxt;  // the started, live components; each leaves on destruction

private:
    size_t loadTable();
};

}  // namespace mygame::sdk
