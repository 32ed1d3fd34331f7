/*
 * Manages the process-wide state the foundation tests change: the bundle's resource directory, the
 * strings table read from it, and the log sink. After each change of folder or fixture file the
 * table is reloaded, or it would keep the earlier texts. Destructors undo the changes, so a
 * fixture's lifetime bounds its effect.
 */
#include "CoreTestSupport.h"

#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/StringsTable.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace nuvela::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nuvela-core-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so pattern must be writable and is stored only
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error-code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& content) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << content;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

namespace {

// The resources of the build: NUVELA_RESOURCES under CTest, else the bundle's own default
// (the folder next to the test program), noted before any fixture replaces it.
const std::string& realResources() {
    static const std::string directory = [] {
        const char* resources = std::getenv("NUVELA_RESOURCES");
        return resources != nullptr ? std::string(resources) : Bundle::resourceDirectory();
    }();
    return directory;
}

}  // namespace

void useRealResources() {
    Bundle::setResourceDirectory(realResources());
    StringsTable::reload();
}

FixtureBundle::FixtureBundle() {
    // Called for its effect: the directory is noted once, before the next line replaces it.
    // Otherwise the fixture's own folder could be taken for the real one.
    realResources();
    Bundle::setResourceDirectory(dir_.path());
    StringsTable::reload();
}

// The body runs before dir_ is destroyed, so the bundle has left the folder by the time it is
// deleted.
FixtureBundle::~FixtureBundle() { useRealResources(); }

void FixtureBundle::write(const std::string& name, const std::string& content) {
    dir_.write(name, content);
    StringsTable::reload();
}

struct LogCapture::State {
    std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    // The sink holds its own share of the state, so the mutex and the list live as long as the
    // sink does.
    setLogSink([state = state_](const std::string& line) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    clearLogSink();
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // The copy is made under the lock, so the caller can read it while logging goes on.
    return state_->lines;
}

}  // namespace nuvela::test
