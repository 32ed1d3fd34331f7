/*
 * Swaps XDG_CONFIG_HOME, which is process-wide, and reloads the UserDefaults singleton after each
 * change, so nested sandboxes must end in reverse order of creation.
 */
#include "UserDefaultsSandbox.h"

#include "platform/UserDefaults.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace nuvela::test {

UserDefaultsSandbox::UserDefaultsSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nuvela-trade-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    mFolder = pattern;
    // Stays empty when the variable was unset, so the destructor unsets it again.
    if (const char* previous = std::getenv("XDG_CONFIG_HOME")) mPrevious = previous;
    setenv("XDG_CONFIG_HOME", mFolder.c_str(), 1);
    UserDefaults::getInstance().reload();
}

UserDefaultsSandbox::~UserDefaultsSandbox() {
    if (mPrevious)
        setenv("XDG_CONFIG_HOME", mPrevious->c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    UserDefaults::getInstance().reload();
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
}

}  // namespace nuvela::test
