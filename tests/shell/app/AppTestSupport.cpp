/*
 * Gives tests a private home folder, a wait that keeps Qt events flowing, and a code table loaded
 * once. TemporaryHome changes the environment of the whole process, so overlapping objects must be
 * destroyed in reverse order for the right values to return.
 */
#include "AppTestSupport.h"

#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace nuvela::test {

namespace {

std::optional<std::string> getEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// An unset variable is removed again instead of being set to an empty text.
void restoreEnv(const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
}

}  // namespace

TemporaryHome::TemporaryHome() : mOldHome(getEnv("HOME")), mOldConfig(getEnv("XDG_CONFIG_HOME")) {
    std::string pattern = (std::filesystem::temp_directory_path() / "nuvela-app-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern is the real path only after this
    // call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
    ::setenv("HOME", mPath.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (mPath + "/.config").c_str(), 1);
}

TemporaryHome::~TemporaryHome() {
    restoreEnv("HOME", mOldHome);
    restoreEnv("XDG_CONFIG_HOME", mOldConfig);
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // The condition is tested first, so even a timeout of 0 checks it once.
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    }
    return true;
}

void loadCatalogueOnce() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    static TemporaryHome home;  // for the whole run: the catalogue's copies live there
    APData::getInstance().prepareDataDirectory();
    CodeTableV3::getInstance().load();
}

}  // namespace nuvela::test
