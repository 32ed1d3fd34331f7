#pragma once
// Element-start walk over an XML file with pugixml: the callback sees each element in
// document order with its attributes, as an event parser reports them. A malformed
// document is an error the caller reports; the elements whose start tags were complete
// before the fault are still delivered, the one whose start tag the fault cuts short is not.
#include <cstdint>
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
    // Integer attribute: the text's value read from its start (leading white space and a
    // sign allowed, no digits gives 0, out of range clamps); -1 when absent or blank.
    int intAttribute(const std::string& key) const;
    // Boolean attribute: true when the text is "true" in any letter case; absent is false.
    bool boolAttribute(const std::string& key) const;
    // The integer rule on a present text.
    static int32_t intValue(const std::string& text);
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
