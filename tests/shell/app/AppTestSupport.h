#pragma once
// Helpers of the application's tests: a temporary home folder for the data directory,
// the Desktop and the user defaults; waiting on the event loop; the catalogue loaded
// from the bundle.
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace nuvela::test {

// HOME and XDG_CONFIG_HOME point into a fresh temporary folder for the life of the
// object; the previous values come back afterwards.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
    std::optional<std::string> mOldHome;
    std::optional<std::string> mOldConfig;
};

// Runs the event loop until the condition holds or the time is up; true when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
// The data directory under the current HOME and the bundle's catalogue, once per process.
void loadCatalogueOnce();

}  // namespace nuvela::test
