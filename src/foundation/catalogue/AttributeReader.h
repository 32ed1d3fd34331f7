#pragma once
// The attribute rules of the bundle's market-definition XML:
//  - int: the text's integer value read from its start (leading white space and a sign
//    allowed, no digits gives 0, out of range clamps), -1 when absent or blank;
//  - bool: true when the text is "true" in any letter case; absent is false;
//  - text: as written, absent gives no text.
#include "platform/Xml.h"

#include <cstdint>
#include <string>

namespace nuvela {

class AttributeReader {
public:
    static int32_t objectIntForKey(const XmlElement& element, const std::string& key);
    static bool objectBoolForKey(const XmlElement& element, const std::string& key);
    static std::string objectTextForKey(const XmlElement& element, const std::string& key);
    static bool containsKey(const XmlElement& element, const std::string& key);

    static int32_t intValue(const std::string& text);  // the int rule on a present text
};

}  // namespace nuvela
