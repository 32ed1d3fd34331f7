/*
 * Works out where the resources folder is and reads files and information values from it. The
 * lookups build on each other: infoValue asks pathForResource, which asks resourceDirectory.
 * Nothing found is cached, so a change of the folder takes effect at the next call. The folder set
 * by the program is the one piece of shared state, and a mutex guards it.
 */
#include "platform/Bundle.h"

#include "platform/Files.h"
#include "platform/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvela {

namespace {

struct BundleState {
    std::mutex mutex;
    std::string explicitDirectory;
};

// Allocated once and not deleted, so a thread still running while statics are destroyed at exit
// finds a working mutex.
BundleState& bundleState() {
    static BundleState* s = new BundleState;
    return *s;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string executableDirectory() {
    std::string buffer(4096, '\0');
    // readlink writes no terminator; the count it returns is the length the buffer is cut to.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return ".";
    buffer.resize(static_cast<std::size_t>(n));
    const auto slash = buffer.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "/" : buffer.substr(0, slash);
}

}  // namespace

void Bundle::setResourceDirectory(const std::string& directory) {
    BundleState& s = bundleState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.explicitDirectory = directory;
}

// Chosen in this order: the folder set by the program, $NUVELA_RESOURCES, resources/ next
// to the executable (the build tree), ../share/nuvela from it (an installed program).
std::string Bundle::resourceDirectory() {
    {
        BundleState& s = bundleState();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.explicitDirectory.empty()) return s.explicitDirectory;
    }
    if (const char* env = std::getenv("NUVELA_RESOURCES"); env && *env) return env;
    const std::string exeDir = executableDirectory();
    if (isDirectory(exeDir + "/resources")) return exeDir + "/resources";
    // Returned without a check: if the folder is missing, pathForResource finds no file in it and
    // gives nullopt.
    return exeDir + "/../share/nuvela";
}

std::optional<std::string> Bundle::pathForResource(const std::string& name, const std::string& type) {
    const std::string path = resourceDirectory() + "/" + (type.empty() ? name : name + "." + type);
    if (!fileExists(path)) return std::nullopt;
    return path;
}

std::optional<std::string> Bundle::infoValue(const std::string& key) {
    const std::optional<std::string> path = pathForResource("info", "json");
    if (!path) return std::nullopt;
    const std::optional<std::string> text = readWholeFile(*path);
    if (!text) return std::nullopt;
    const nlohmann::json info = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (info.is_discarded() || !info.is_object()) {
        nlog("Bundle: %s unreadable", path->c_str());
        return std::nullopt;
    }
    const auto it = info.find(key);
    // A value of another type, such as the number 12, is treated like an absent key.
    if (it == info.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace nuvela
