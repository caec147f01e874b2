#pragma once
// The key-value settings store (integers, floats, texts) on SQLite in the persistent data folder.
//
// Every set is committed when it is made (WAL journal), so a process killed right after a set keeps
// the value. Reads come from an in-memory copy. A database that cannot be opened or is corrupt is
// moved aside with a log line and a fresh store starts. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
public:
    // A store kept only in memory (nothing is written).
    SettingsStore();
    // A store in the file `databaseFile`, created with its folder when missing.
    explicit SettingsStore(const std::filesystem::path& databaseFile);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key absent, or holding a value of another type, answers the default.
    int32_t getInt(std::string_view key, int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;

    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    // Every set is already committed; save makes sure the journal is folded into the database file.
    void save();

    // True when the values are written to a database file.
    bool persistent() const;
    const std::filesystem::path& file() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The settings store of the running engine, as system code reaches it.
class PlayerPrefs {
public:
    static int32_t getInt(std::string_view key, int32_t defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string getString(std::string_view key, std::string_view defaultValue = "");
    static void setInt(std::string_view key, int32_t value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static void save();
};

}  // namespace engine
