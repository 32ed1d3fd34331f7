#pragma once
// User defaults: one JSON object in $XDG_CONFIG_HOME/nuvela/defaults.json
// (~/.config/nuvela when unset), rewritten atomically on every change. Thread-safe.
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace nuvela {

class UserDefaults {
public:
    static UserDefaults& getInstance();

    std::optional<nlohmann::json> get(const std::string& key);
    std::optional<std::string> getString(const std::string& key);
    // False if not saved; the new value still holds for this run.
    bool set(const std::string& key, const nlohmann::json& value);
    // A value the program works out for itself rather than one the user chose: it holds
    // for this run, and it is stored only when the file is absent or sound, so a damaged
    // file (which may still hold the user's other settings) is never replaced by it.
    // False when not stored.
    bool setDerived(const std::string& key, const nlohmann::json& value);
    bool remove(const std::string& key);

    // False when the file exists but could not be read as a JSON object (or is not a
    // regular file of at most kSettingsFileCap bytes): its values are
    // then the defaults, and nothing should write over the file until the user changes a
    // setting.
    bool readCleanly();

    std::string path() const;
    // Forget the loaded state so the next access re-reads the file (tests change
    // XDG_CONFIG_HOME between cases).
    void reload();

private:
    UserDefaults() = default;
    void loadLocked();
    bool saveLocked(const std::string& text);
    mutable std::mutex mutex_;
    bool loaded_ = false;
    bool clean_ = true;  // false while a file is there that gave no settings
    std::string path_;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace nuvela
