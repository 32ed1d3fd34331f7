#pragma once
// Start elements of a bundle XML file (config.xml, the indicator menu) in document order,
// as an event parser reports them: an element is delivered only once its start tag is
// complete. On a malformed file the elements before the fault are delivered and the one
// whose start tag the fault cuts short is not (the generic walk would hand it over with
// the attributes read so far).
#include "platform/Xml.h"

#include <string>

namespace nuvela {

class BundleXml {
public:
    static XmlWalkResult walkFile(const std::string& path, const XmlElementHandler& onElementStart);
};

}  // namespace nuvela
