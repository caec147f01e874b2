#pragma once
// The key-value settings store (integers, floats, texts) on SQLite in the persistent data folder.
//
// Every set is committed when it is made (WAL journal), so a process killed right after a set keeps
// the value. Reads come from an in-memory copy. Only a database whose contents are corrupt is moved aside
// (with a log line) for a fresh store. One that cannot be used as it is (it cannot be opened, it or its
// folder is read-only, it is not a file, its table is not ours) is left alone: the store then keeps its
// values in memory only and openStatus() says why, so that the host can stop rather than lose the
// player's settings. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Result.h"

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
    // A failure saying why the database file asked for is not in use; success when it is (also after a
    // corrupt file was moved aside) and for a store made in memory.
    Status openStatus() const;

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
