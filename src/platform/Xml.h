#pragma once
// Element-start walk over an XML file with pugixml: the callback sees each element in
// document order with its attributes. A malformed document is an error the caller
// reports; elements before the fault are still delivered when pugixml could parse them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <map>

namespace nuvela {

struct XmlElement {
    std::string name;                               // as written in the file
    std::map<std::string, std::string> attributes;  // attribute name -> value (UTF-8)

    std::optional<std::string> attribute(const std::string& key) const;
    // Integer attribute: -1 when absent, blank or not a number.
    int intAttribute(const std::string& key) const;
    // Boolean attribute: true only for the text "true"; absent reads false.
    bool boolAttribute(const std::string& key) const;
    bool nameIs(std::string_view other) const;  // case-insensitive
};

struct XmlWalkResult {
    bool ok = false;
    std::string error;  // parser message when !ok
};

// depth is 0 for the document element, 1 for its children and so on.
using XmlElementHandler = std::function<void(const XmlElement& element, int depth)>;

XmlWalkResult walkXmlFile(const std::string& path, const XmlElementHandler& onElementStart);
XmlWalkResult walkXmlText(std::string_view text, const XmlElementHandler& onElementStart);

}  // namespace nuvela
