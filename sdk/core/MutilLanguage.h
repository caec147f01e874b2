#pragma once
// The SDK's text tables by language. This build has no tables yet: loading them does nothing.
namespace mygame::sdk {

class MutilLanguage {
public:
    // The one object of the process, made on first use.
    static MutilLanguage& Instance();

    // Loads the texts of the current language; no tables exist yet, so nothing is loaded.
    void initRes();

private:
    MutilLanguage() = default;
};

}  // namespace mygame::sdk
