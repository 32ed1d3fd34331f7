/*
 * Keeps the settings as one JSON object in memory, loaded from disk on first access and written
 * back whole on each stored change. A single mutex guards the state, and methods ending in Locked
 * expect it to be held. A clean flag records whether the file was absent or sound, which decides
 * if values the program derives itself may be written.
 */
#include "platform/UserDefaults.h"

#include "platform/Files.h"
#include "platform/Log.h"

#include <cstdlib>

namespace nuvela {

namespace {

std::string defaultsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative value.
    const std::string base = config && config[0] == '/' ? std::string(config) : homeDirectory() + "/.config";
    return base + "/nuvela/defaults.json";
}

// Needs a slash in the path, which defaultsPath() guarantees: "/a/b/c.json" gives "/a/b".
std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

}  // namespace

UserDefaults& UserDefaults::getInstance() {
    static UserDefaults* instance = new UserDefaults;  // used by threads that may outlive exit
    return *instance;
}

void UserDefaults::loadLocked() {
    if (loaded_) return;
    // Set before reading, so a failed load is not repeated on each access but only after reload().
    loaded_ = true;
    clean_ = true;
    path_ = defaultsPath();
    // Drops what an earlier load left behind, since reload() clears only the flag.
    values_ = nlohmann::json::object();
    ReadFailure why = ReadFailure::None;
    const std::optional<std::string> text = readWholeFile(path_, kSettingsFileCap, &why);
    if (!text) {
        // A missing file counts as clean because there is nothing in it to lose.
        clean_ = why == ReadFailure::Missing;  // a file is there but cannot be read
        nlog("UserDefaults: %s %s, using defaults", path_.c_str(), describe(why));
        return;
    }
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        // Left on disk untouched until the user changes a setting.
        nlog("UserDefaults: %s does not hold settings, using defaults", path_.c_str());
        clean_ = false;
        return;
    }
    values_ = std::move(parsed);
}

std::optional<nlohmann::json> UserDefaults::get(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Returned as a copy, so it stays valid after the lock is gone.
    return *it;
}

std::optional<std::string> UserDefaults::getString(const std::string& key) {
    const std::optional<nlohmann::json> value = get(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

bool UserDefaults::set(const std::string& key, const nlohmann::json& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    // Works on a copy: if dump() throws, values_ is still as it was.
    nlohmann::json changed = values_;
    changed[key] = value;
    std::string text;
    try {
        text = changed.dump(2);
    } catch (const nlohmann::json::exception& e) {  // text that is not UTF-8
        nlog("UserDefaults: %s not stored: %s", key.c_str(), e.what());
        return false;
    }
    // The running program keeps the new value even if the disk refuses it.
    values_ = std::move(changed);
    const bool saved = saveLocked(text);
    // A failed save leaves the flag alone, so a damaged file stays protected from setDerived().
    if (saved) clean_ = true;  // the file now holds what the program holds
    return saved;
}

bool UserDefaults::setDerived(const std::string& key, const nlohmann::json& value) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        loadLocked();
        if (!clean_) {
            // Kept in memory only; the file stays as it is.
            values_[key] = value;
            return false;
        }
    }
    // The block above has ended by now because set() takes the same non-recursive mutex.
    return set(key, value);
}

bool UserDefaults::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    if (!values_.contains(key)) return true;  // nothing changes, nothing to write
    values_.erase(key);
    return saveLocked(values_.dump(2));
}

bool UserDefaults::saveLocked(const std::string& text) {
    if (!makeDirectories(folderOf(path_))) {
        nlog("UserDefaults: cannot create the folder of %s", path_.c_str());
        return false;
    }
    return writeFileAtomically(path_, text);
}

bool UserDefaults::readCleanly() {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    return clean_;
}

std::string UserDefaults::path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Before the first load, or after reload(), the path is worked out from the current
    // environment.
    return loaded_ ? path_ : defaultsPath();
}

void UserDefaults::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Values that were never saved are lost at the next access, when loadLocked() starts from an
    // empty object.
    loaded_ = false;
}

}  // namespace nuvela
