/*
 * Holds the state the application shares and moves two parts of it, the own product list and the
 * saved login, between memory and archive files. The data directory must be set first, by
 * prepareDataDirectory() or setNuvelaDir(): while it is empty, the load and save methods return
 * without touching a file. Loading goes through keyedUnarchiverObject() and then a decoder that
 * may throw; saving hands an encoding callback to keyedArchiverObject().
 */
#include "foundation/catalogue/APData.h"

#include "foundation/APUtils.h"
#include "foundation/ServerClock.h"
#include "foundation/catalogue/ArchiveDecoder.h"
#include "foundation/catalogue/ArchiveEncoder.h"
#include "platform/Files.h"
#include "platform/KeyedArchive.h"
#include "platform/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <system_error>

namespace nuvela {

namespace {

constexpr mode_t kPrivateFileMode = 0600;

// Works in both directions on its own copy, so the caller's record is not changed; saveUserInfo()
// and loadUserInfo() must use the same key.
UserInformation obscured(UserInformation info) {
    info.setUsername(APUtils::encryptWithRC4(info.username(), APData::kObscuringKey));
    info.setPassword(APUtils::encryptWithRC4(info.password(), APData::kObscuringKey));
    return info;
}

}  // namespace

APData& APData::getInstance() {
    static APData* instance = new APData();
    return *instance;
}

APData::DataDirectory APData::prepareDataDirectory() {
    const std::string home = homeDirectory();
    const std::string directory = home + kDataDirectorySuffix;
    std::error_code error;
    // The error_code form does not throw; an unreadable path or a plain file of that name counts
    // as no directory and goes on to creation.
    if (std::filesystem::is_directory(directory, error)) {
        nuvelaDir_ = directory;
        return DataDirectory::Existing;
    }
    if (makeDirectories(directory)) {
        nuvelaDir_ = directory;
        return DataDirectory::Created;
    }
    nlog("data directory %s cannot be created, using the home directory", directory.c_str());
    nuvelaDir_ = home;
    return DataDirectory::Home;
}

APData::Date APData::nowDateTime() { return ServerClock::getInstance().now(); }

void APData::setNowDateTime(Date date) { ServerClock::getInstance().set(date); }

std::string APData::pathOf(const char* fileName) const { return nuvelaDir_ + "/" + fileName; }

bool APData::keyedArchiverObject(const std::string& path, const std::string& key,
                                 const std::function<void(ArchiveEncoder&)>& encodeObject, mode_t mode) {
    // The archive is complete before the write begins, so an exception from the callback leaves
    // the file on disk untouched.
    return writeFileAtomically(path, ArchiveEncoder::archive(key, encodeObject), mode);
}

std::optional<nlohmann::json> APData::keyedUnarchiverObject(const std::string& path, const std::string& key) {
    return KeyedArchive::read(path, key);
}

void APData::loadMyselfCodeFile() {
    const std::string path = pathOf(kMyselfFile);
    if (nuvelaDir_.empty() || !fileExists(path)) return;
    const auto archived = keyedUnarchiverObject(path, kMyselfKey);
    if (!archived) return;  // already logged
    try {
        if (!archived->is_array()) throw ArchiveDecodeError("the own list is not a list");
        // A new decoder for each load: ids remembered from an earlier file cannot match here.
        ArchiveDecoder coder;
        // Assigned only after the whole list has decoded; a throw part-way keeps the old list.
        arrayMyself_ = decodeProductList(&*archived, coder);
    } catch (const ArchiveDecodeError& error) {
        nlog("%s: %s; the own list stays as it was", path.c_str(), error.what());
    }
}

void APData::saveMyselfCodeFile() {
    if (nuvelaDir_.empty()) return;
    keyedArchiverObject(pathOf(kMyselfFile), kMyselfKey,
                        [this](ArchiveEncoder& coder) { encodeProductList(coder, arrayMyself_); });
}

void APData::loadUserInfo() {
    const std::string path = pathOf(kUserInfoFile);
    if (nuvelaDir_.empty() || !fileExists(path)) return;
    const auto archived = keyedUnarchiverObject(path, kUserInfoKey);
    if (!archived) return;  // already logged
    try {
        // The obscuring undoes itself: applied to the stored texts it gives the plain ones.
        userInfo_ = obscured(UserInformation::initWithCoder(*archived));
    } catch (const ArchiveDecodeError& error) {
        nlog("%s: %s; the saved login stays as it was", path.c_str(), error.what());
    }
}

void APData::saveUserInfo() {
    if (nuvelaDir_.empty()) return;
    const UserInformation stored = obscured(userInfo_);
    keyedArchiverObject(pathOf(kUserInfoFile), kUserInfoKey,
                        [&stored](ArchiveEncoder& coder) { stored.encodeWithCoder(coder); }, kPrivateFileMode);
}

}  // namespace nuvela
