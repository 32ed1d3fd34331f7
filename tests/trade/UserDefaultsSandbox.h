#pragma once
// Points the user defaults at a fresh temporary folder for the life of the object, and
// back at the previous folder afterwards.
#include <optional>
#include <string>

namespace nuvela::test {

class UserDefaultsSandbox {
public:
    UserDefaultsSandbox();
    ~UserDefaultsSandbox();
    UserDefaultsSandbox(const UserDefaultsSandbox&) = delete;
    UserDefaultsSandbox& operator=(const UserDefaultsSandbox&) = delete;

    const std::string& folder() const { return mFolder; }
    std::string defaultsFile() const { return mFolder + "/nuvela/defaults.json"; }

private:
    std::string mFolder;
    std::optional<std::string> mPrevious;
};

}  // namespace nuvela::test
