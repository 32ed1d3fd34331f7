#pragma once
// The application bundle: the resources folder copied next to the executable by the build
// (installed as share/nuvela). Tests point it at a folder of their own.
#include <optional>
#include <string>

namespace nuvela {

class Bundle {
public:
    // "config", "xml" -> <dir>/config.xml; nullopt when the file does not exist.
    static std::optional<std::string> pathForResource(const std::string& name, const std::string& type);
    static std::string resourceDirectory();
    // An empty directory goes back to the automatic choice ($NUVELA_RESOURCES, then
    // resources/ beside the executable, then ../share/nuvela from it).
    static void setResourceDirectory(const std::string& directory);
    // Value of a key of the bundle's information (AppBuildVersion ...), from info.json.
    static std::optional<std::string> infoValue(const std::string& key);
};

}  // namespace nuvela
