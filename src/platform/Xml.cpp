#include "platform/Xml.h"

#include "platform/Files.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <vector>

namespace nuvela {

std::optional<std::string> XmlElement::attribute(const std::string& key) const {
    const auto it = attributes.find(key);
    if (it == attributes.end()) return std::nullopt;
    return it->second;
}

namespace {

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool isBlank(const std::string& text) {
    for (char c : text)
        if (!isSpace(c)) return false;
    return true;
}

}  // namespace

int32_t XmlElement::intValue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t magnitude = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        magnitude = std::min<int64_t>(magnitude * 10 + (text[i] - '0'), kLimit);
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

int XmlElement::intAttribute(const std::string& key) const {
    const auto value = attribute(key);
    if (!value || isBlank(*value)) return -1;
    return intValue(*value);
}

bool XmlElement::boolAttribute(const std::string& key) const {
    const auto value = attribute(key);
    if (!value || value->size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>((*value)[i])) != "true"[i]) return false;
    return true;
}

bool XmlElement::nameIs(std::string_view other) const {
    if (name.size() != other.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

namespace {

// pugixml's traversal is iterative, so a deeply nested file cannot exhaust the stack.
// Elements are collected first so that the one a broken start tag left half-read can be
// dropped before anything is delivered.
struct StartedElement {
    XmlElement element;
    int depth;
};

class ElementCollector : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        if (node.type() != pugi::node_element) return true;
        StartedElement started{{node.name(), {}}, depth()};
        for (const pugi::xml_attribute& a : node.attributes()) started.element.attributes[a.name()] = a.value();
        elements.push_back(std::move(started));
        return true;
    }
    std::vector<StartedElement> elements;
};

// Errors raised inside a start tag; the element that tag opened is the last one created.
bool faultInStartTag(pugi::xml_parse_status status) {
    return status == pugi::status_bad_start_element || status == pugi::status_bad_attribute;
}

}  // namespace

XmlWalkResult walkXmlText(std::string_view text, const XmlElementHandler& onElementStart) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    // On a parse error pugixml keeps the tree it built up to the fault; those elements
    // started before the error and are delivered like an event parser would have.
    ElementCollector collector;
    document.traverse(collector);
    if (!parsed && faultInStartTag(parsed.status) && !collector.elements.empty()) collector.elements.pop_back();
    for (const StartedElement& started : collector.elements) onElementStart(started.element, started.depth);
    XmlWalkResult result;
    result.ok = static_cast<bool>(parsed);
    if (!result.ok)
        result.error = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
    return result;
}

XmlWalkResult walkXmlFile(const std::string& path, const XmlElementHandler& onElementStart) {
    const std::optional<std::string> text = readWholeFile(path);
    if (!text) return XmlWalkResult{false, "cannot read " + path};
    return walkXmlText(*text, onElementStart);
}

}  // namespace nuvela
