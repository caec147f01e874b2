#include "platform/engine/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <variant>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The type column of the prefs table. Stored on disk: never renumber.
enum class ValueType : int { Int = 0, Float = 1, Text = 2 };

using Value = std::variant<int32_t, float, std::string>;

// How an attempt to open the database ended.
enum class OpenOutcome {
    Ok,
    Corrupt,  // the file is there but is not a healthy database: it may be moved aside and replaced
    Failed,   // anything else (cannot be opened, read-only, locked, out of memory, I/O, a table not laid
              // out as ours): the file may hold the player's settings, so it is left alone
};

// Only a failure code that says the file's contents are bad lets the file be replaced. One that says it
// cannot be opened (permissions, no file descriptors: SQLITE_CANTOPEN) says nothing about its contents.
OpenOutcome classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return OpenOutcome::Corrupt;
        default:
            return OpenOutcome::Failed;
    }
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

fs::path withSuffix(const fs::path& path, const std::string& suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

// sqlite3_bind_text treats a null pointer as SQL NULL, and an empty string_view may have one.
const char* textData(std::string_view text) { return text.data() ? text.data() : ""; }

}  // namespace

struct SettingsStore::Impl {
    mutable std::mutex mutex;
    fs::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    std::map<std::string, Value, std::less<>> values;
    std::string openError;  // why the file asked for is not in use; empty when it is

    ~Impl() { close(); }

    void close() {
        for (sqlite3_stmt** stmt : {&upsert, &erase, &eraseAll}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        if (db) {
            // Closing the last connection checkpoints the journal into the database file.
            sqlite3_close(db);
            db = nullptr;
        }
    }

    std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Why opening failed with `rc`. A lock held elsewhere means another process has the file open.
    std::string openFailure(int rc) const {
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            return "another process has it open (" + lastError() + ")";
        }
        return lastError();
    }

    // Runs a statement that answers no rows.
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Runs a pragma that answers one text row, putting the text in `out`.
    int pragmaText(const char* sql, std::string& out) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                out = text ? reinterpret_cast<const char*>(text) : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                out.clear();
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    void setPersistentJournal(bool keep) {
        int flag = keep ? 1 : 0;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
    }

    // Opens `file`, checks it and loads every value. On failure `reason` says what went wrong and the
    // connection is left for close().
    OpenOutcome tryOpen(std::string& reason) {
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            reason = openFailure(rc);
            return classify(rc);
        }
        sqlite3_extended_result_codes(db, 1);
        // Closing a connection deletes the journal, even of a file found bad: keep it until the file has
        // passed its checks, so that a bad file is moved aside together with its journal.
        setPersistentJournal(true);
        // A second copy of the app holds the file's lock for as long as it runs; one that is closing may
        // still hold it for a moment.
        sqlite3_busy_timeout(db, 2000);
        const bool readOnly = sqlite3_db_readonly(db, "main") == 1;

        // The file is the app's own: its lock is taken once and held until the store closes, so that no
        // commit pays for locking the file and the journal's index lives in memory instead of a shared
        // file. Set before WAL is entered, or the shared index would be used. A second process opening the
        // file meanwhile is refused (SQLITE_BUSY) instead of writing beside this one.
        std::string locking;
        rc = pragmaText("PRAGMA locking_mode=EXCLUSIVE", locking);
        if (rc != SQLITE_OK) {
            reason = openFailure(rc);
            return classify(rc);
        }
        // A fresh file gets small pages: a commit writes each page it changes to the journal, and a
        // setting fits in a small one. A file made earlier keeps the page size it has.
        exec("PRAGMA page_size=1024");
        std::string mode;
        rc = pragmaText("PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK && !(readOnly && (rc & 0xff) == SQLITE_READONLY)) {
            reason = openFailure(rc);
            return classify(rc);
        }
        // A store that cannot take a change would lose every one the player makes.
        if (readOnly) {
            reason = "the file or its folder is read-only";
            return OpenOutcome::Failed;
        }
        if (rc == SQLITE_OK && mode != "wal") {
            Log::warning("settings: " + quoted(file) + " runs with journal mode '" + mode + "' instead of WAL");
        }
        // With WAL, NORMAL loses nothing when the process dies; only a power cut may drop the last commits.
        exec("PRAGMA synchronous=NORMAL");

        std::string check;
        rc = pragmaText("PRAGMA quick_check(1)", check);
        if (rc != SQLITE_OK) {
            reason = openFailure(rc);
            return classify(rc);
        }
        if (check != "ok") {
            std::replace(check.begin(), check.end(), '\n', ' ');
            reason = "integrity check failed: " + check;
            return OpenOutcome::Corrupt;
        }

        rc = exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
        if (rc != SQLITE_OK) {
            reason = openFailure(rc);
            return classify(rc);
        }
        rc = load(reason);
        if (rc != SQLITE_OK) return classify(rc);

        const struct {
            sqlite3_stmt** stmt;
            const char* sql;
        } statements[] = {
            // An existing key is updated in place: its row keeps its id, so the key's index is left alone
            // and a commit writes one page instead of two.
            {&upsert,
             "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&erase, "DELETE FROM prefs WHERE key = ?1"},
            {&eraseAll, "DELETE FROM prefs"},
        };
        for (const auto& s : statements) {
            rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
            if (rc != SQLITE_OK) {
                reason = openFailure(rc);
                return classify(rc);
            }
        }
        setPersistentJournal(false);
        return OpenOutcome::Ok;
    }

    // Reads the whole table into `values`. Rows whose value does not fit their type are left in the
    // file and skipped.
    int load(std::string& reason) {
        values.clear();
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            reason = lastError();
            return rc;
        }
        int skipped = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char* keyText = sqlite3_column_text(stmt, 0);
            if (!keyText) {
                ++skipped;
                continue;
            }
            std::string key(reinterpret_cast<const char*>(keyText), static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            const int storage = sqlite3_column_type(stmt, 2);
            switch (static_cast<ValueType>(sqlite3_column_int(stmt, 1))) {
                case ValueType::Int: {
                    const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
                    if (storage == SQLITE_INTEGER && v >= INT32_MIN && v <= INT32_MAX) {
                        values.insert_or_assign(std::move(key), static_cast<int32_t>(v));
                    } else {
                        ++skipped;
                    }
                    break;
                }
                case ValueType::Float:
                    if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
                        values.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(stmt, 2)));
                    } else if (storage == SQLITE_NULL) {
                        // SQLite stores a NaN as NULL.
                        values.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
                    } else {
                        ++skipped;
                    }
                    break;
                case ValueType::Text:
                    if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) {
                        const unsigned char* text = sqlite3_column_text(stmt, 2);
                        const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, 2));
                        values.insert_or_assign(std::move(key), std::string(text ? reinterpret_cast<const char*>(text) : "", size));
                    } else {
                        ++skipped;
                    }
                    break;
                default:
                    ++skipped;
                    break;
            }
        }
        if (rc != SQLITE_DONE) {
            reason = lastError();
            sqlite3_finalize(stmt);
            values.clear();
            return rc;
        }
        sqlite3_finalize(stmt);
        if (skipped > 0) {
            Log::warning("settings: ignored " + std::to_string(skipped) + " unreadable entries in " + quoted(file));
        }
        return SQLITE_OK;
    }

    // Renames the file and its journal files to the first free `<file>.corrupt-<n>`.
    bool moveAside(fs::path& movedTo, std::string& reason) {
        std::error_code ec;
        for (int n = 1; n <= 1000; ++n) {
            const fs::path target = withSuffix(file, ".corrupt-" + std::to_string(n));
            bool taken = false;
            for (const char* suffix : {"", "-wal", "-shm"}) {
                taken = taken || fs::exists(fs::symlink_status(withSuffix(target, suffix), ec));
            }
            if (taken) continue;

            fs::rename(file, target, ec);
            if (ec) {
                reason = "cannot rename it to " + quoted(target) + ": " + ec.message();
                return false;
            }
            for (const char* suffix : {"-wal", "-shm"}) {
                const fs::path from = withSuffix(file, suffix);
                if (!fs::exists(fs::symlink_status(from, ec))) continue;
                fs::rename(from, withSuffix(target, suffix), ec);
                // A journal left next to the fresh file would be replayed into it: remove it when it cannot move.
                if (ec && !fs::remove(from, ec)) {
                    reason = "cannot move or remove " + quoted(from) + ": " + ec.message();
                    return false;
                }
            }
            movedTo = target;
            return true;
        }
        reason = "no free name of the form " + quoted(withSuffix(file, ".corrupt-<n>"));
        return false;
    }

    void fallBackToMemory() {
        close();
        values.clear();
    }

    // The store cannot use its file: says why, and keeps the values in memory only.
    void failed(const std::string& why) {
        fallBackToMemory();
        openError = "settings: " + why;
        Log::error(openError + "; settings are kept in memory only");
    }

    void open() {
        if (file.empty()) {
            failed("no database file given");
            return;
        }
        std::error_code ec;
        const fs::path folder = file.parent_path();
        if (!folder.empty()) {
            fs::create_directories(folder, ec);
            if (ec || !fs::is_directory(folder, ec)) {
                failed("cannot create the folder " + quoted(folder) + ": " +
                       (ec ? ec.message() : std::string("a file is in the way")));
                return;
            }
        }
        const fs::file_status status = fs::status(file, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            failed(quoted(file) + " is not a file");
            return;
        }

        std::string reason;
        OpenOutcome outcome = tryOpen(reason);
        if (outcome == OpenOutcome::Ok) return;
        fallBackToMemory();
        if (outcome == OpenOutcome::Failed || !fs::is_regular_file(file, ec)) {
            failed("cannot open " + quoted(file) + ": " + reason);
            return;
        }

        fs::path movedTo;
        std::string moveReason;
        if (!moveAside(movedTo, moveReason)) {
            failed(quoted(file) + " is corrupt (" + reason + ") and could not be moved aside (" + moveReason + ")");
            return;
        }
        Log::warning("settings: " + quoted(file) + " was corrupt (" + reason + "); moved it to " + quoted(movedTo) +
                     " and started a fresh store");
        if (tryOpen(reason) != OpenOutcome::Ok) failed("cannot create a fresh store in " + quoted(file) + ": " + reason);
    }

    const Value* find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }

    // Steps a bound write statement, reporting a failure; the in-memory value stays either way.
    void run(sqlite3_stmt* stmt, const char* what, std::string_view key) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            Log::error("settings: could not " + std::string(what) + " '" + std::string(key) + "' in " + quoted(file) +
                       ": " + lastError() + "; the change is kept in memory only");
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

    bool tooLong(std::string_view text, std::string_view key) const {
        if (text.size() <= static_cast<size_t>(INT_MAX)) return false;
        Log::error("settings: the value of '" + std::string(key.substr(0, 100)) + "' is too long to save in " +
                   quoted(file) + "; it is kept in memory only");
        return true;
    }

    template <typename Bind>
    void write(std::string_view key, ValueType type, Bind&& bindValue) {
        if (!upsert || tooLong(key, key)) return;
        sqlite3_bind_text(upsert, 1, textData(key), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, static_cast<int>(type));
        bindValue(upsert);
        run(upsert, "save", key);
    }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}

SettingsStore::SettingsStore(const fs::path& databaseFile) : impl_(std::make_unique<Impl>()) {
    impl_->file = databaseFile;
    try {
        impl_->open();
    } catch (const std::exception& e) {
        impl_->failed("cannot open " + quoted(databaseFile) + ": " + e.what());
    } catch (...) {
        impl_->failed("cannot open " + quoted(databaseFile));
    }
}

SettingsStore::~SettingsStore() = default;

int32_t SettingsStore::getInt(std::string_view key, int32_t defaultValue) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const Value* v = impl_->find(key);
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const Value* v = impl_->find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const Value* v = impl_->find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

void SettingsStore::setInt(std::string_view key, int32_t value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->values.insert_or_assign(std::string(key), value);
    impl_->write(key, ValueType::Int, [&](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 3, value); });
}

void SettingsStore::setFloat(std::string_view key, float value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->values.insert_or_assign(std::string(key), value);
    impl_->write(key, ValueType::Float, [&](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 3, static_cast<double>(value)); });
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->values.insert_or_assign(std::string(key), std::string(value));
    if (impl_->tooLong(value, key)) return;
    impl_->write(key, ValueType::Text, [&](sqlite3_stmt* stmt) {
        sqlite3_bind_text(stmt, 3, textData(value), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool SettingsStore::hasKey(std::string_view key) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->find(key) != nullptr;
}

void SettingsStore::deleteKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (auto it = impl_->values.find(key); it != impl_->values.end()) impl_->values.erase(it);
    // Run even when the key is not in memory: the file may hold an entry that could not be read.
    if (!impl_->erase || impl_->tooLong(key, key)) return;
    sqlite3_bind_text(impl_->erase, 1, textData(key), static_cast<int>(key.size()), SQLITE_STATIC);
    impl_->run(impl_->erase, "delete", key);
}

void SettingsStore::deleteAll() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->values.clear();
    if (impl_->eraseAll) impl_->run(impl_->eraseAll, "delete", "every key");
}

void SettingsStore::save() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->db) return;
    const int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::error("settings: could not fold the journal into " + quoted(impl_->file) + ": " + impl_->lastError() +
                   " (every change is still committed in the journal)");
    }
}

bool SettingsStore::persistent() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->db != nullptr;
}

const fs::path& SettingsStore::file() const { return impl_->file; }

Status SettingsStore::openStatus() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->openError.empty()) return Status::success();
    return Error{impl_->openError};
}

// PlayerPrefs: the running engine's store.

int32_t PlayerPrefs::getInt(std::string_view key, int32_t defaultValue) { return Engine::get().settings().getInt(key, defaultValue); }
float PlayerPrefs::getFloat(std::string_view key, float defaultValue) { return Engine::get().settings().getFloat(key, defaultValue); }
std::string PlayerPrefs::getString(std::string_view key, std::string_view defaultValue) {
    return Engine::get().settings().getString(key, defaultValue);
}
void PlayerPrefs::setInt(std::string_view key, int32_t value) { Engine::get().settings().setInt(key, value); }
void PlayerPrefs::setFloat(std::string_view key, float value) { Engine::get().settings().setFloat(key, value); }
void PlayerPrefs::setString(std::string_view key, std::string_view value) { Engine::get().settings().setString(key, value); }
bool PlayerPrefs::hasKey(std::string_view key) { return Engine::get().settings().hasKey(key); }
void PlayerPrefs::deleteKey(std::string_view key) { Engine::get().settings().deleteKey(key); }
void PlayerPrefs::deleteAll() { Engine::get().settings().deleteAll(); }
void PlayerPrefs::save() { Engine::get().settings().save(); }

}  // namespace engine
