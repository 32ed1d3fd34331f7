/*
 * Parses the whole file, gathers its elements in a list and only then calls the handler, so that
 * an element with a broken start tag can be dropped before it is reported.
 */
#include "foundation/BundleXml.h"

#include "platform/Files.h"

#include <pugixml.hpp>

#include <vector>

namespace nuvela {

namespace {

struct Started {
    XmlElement element;
    int depth;
};

class Collector : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        // Returning true for text and comments only skips them; false would end the whole walk.
        if (node.type() != pugi::node_element) return true;
        Started started{{node.name(), {}}, depth()};
        for (const pugi::xml_attribute& a : node.attributes()) started.element.attributes[a.name()] = a.value();
        elements.push_back(std::move(started));
        return true;
    }
    std::vector<Started> elements;
};

// Errors raised inside a start tag; the element that tag opened is the last one created.
bool faultInStartTag(pugi::xml_parse_status status) {
    return status == pugi::status_bad_start_element || status == pugi::status_bad_attribute;
}

}  // namespace

XmlWalkResult BundleXml::walkFile(const std::string& path, const XmlElementHandler& onElementStart) {
    const std::optional<std::string> text = readWholeFile(path);
    // An unreadable file returns before the handler is called at all.
    if (!text) return XmlWalkResult{false, "cannot read " + path};
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text->data(), text->size());
    Collector collector;
    document.traverse(collector);
    // The walk visits parents before children, so the element opened last is at the back. Other
    // errors, such as a mismatched end tag, leave it in the list.
    if (!parsed && faultInStartTag(parsed.status) && !collector.elements.empty()) collector.elements.pop_back();
    for (const Started& started : collector.elements) onElementStart(started.element, started.depth);

    XmlWalkResult result;
    result.ok = static_cast<bool>(parsed);
    if (!result.ok) result.error = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
    return result;
}

}  // namespace nuvela
