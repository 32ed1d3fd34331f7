#pragma once
// The XML configuration text of a boot answer: "server" elements (Host, Port, ServerType,
// RegCode) and one "userinfo" element, under a declaration that names GB2312 as boot
// servers do.
//
//   std::string xml = BootConfigXml()
//       .addServer("127.0.0.1", quotePort, "0100", "R1")
//       .setUserInfo({{"OperEndTime", "20991231"}})
//       .text();
#include <map>
#include <string>
#include <vector>

namespace nuvela {

class BootConfigXml {
public:
    BootConfigXml& addServer(const std::string& host, int port, const std::string& serverType,
                             const std::string& regCode);
    BootConfigXml& setUserInfo(std::map<std::string, std::string> attributes);
    std::string text() const;

private:
    std::vector<std::string> mServers;  // each as a whole element
    std::map<std::string, std::string> mUserInfo;
    bool mHasUserInfo = false;
};

}  // namespace nuvela
