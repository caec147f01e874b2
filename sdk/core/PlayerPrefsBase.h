#pragma once
// The SDK's facade over the engine's settings store: every call goes straight to the store.
#include <cstdint>
#include <string>
#include <string_view>

namespace mygame::sdk {

class PlayerPrefsBase {
public:
    // The single facade, made on first use and never replaced. Main thread only.
    static PlayerPrefsBase& Instance();

    int32_t getInt(std::string_view key, int32_t valdef) const;
    void setInt(std::string_view key, int32_t val);
    float getFloat(std::string_view key, float valdef) const;
    void setFloat(std::string_view key, float val);
    std::string getString(std::string_view key, std::string_view valdef) const;
    void setString(std::string_view key, std::string_view val);
    bool HasKey(std::string_view key) const;
    // The one place where a key could be transformed; it transforms nothing.
    std::string getKey(std::string_view key) const { return std::string(key); }

private:
    PlayerPrefsBase() = default;
};

}  // namespace mygame::sdk
