#include "platform/Xml.h"

#include "platform/Files.h"

#include <pugixml.hpp>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace nuvela {

std::optional<std::string> XmlElement::attribute(const std::string& key) const {
    const auto it = attributes.find(key);
    if (it == attributes.end()) return std::nullopt;
    return it->second;
}

int XmlElement::intAttribute(const std::string& key) const {
    const auto value = attribute(key);
    if (!value) return -1;
    const char* begin = value->c_str();
    while (std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    if (*begin == '\0') return -1;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(begin, &end, 10);
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end != '\0' || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return -1;
    return static_cast<int>(parsed);
}

bool XmlElement::boolAttribute(const std::string& key) const { return attribute(key) == "true"; }

bool XmlElement::nameIs(std::string_view other) const {
    if (name.size() != other.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

namespace {

// pugixml's traversal is iterative, so a deeply nested file cannot exhaust the stack.
class ElementWalker : public pugi::xml_tree_walker {
public:
    explicit ElementWalker(const XmlElementHandler& handler) : handler_(handler) {}

    bool for_each(pugi::xml_node& node) override {
        if (node.type() != pugi::node_element) return true;
        XmlElement element;
        element.name = node.name();
        for (const pugi::xml_attribute& a : node.attributes()) element.attributes[a.name()] = a.value();
        handler_(element, depth());
        return true;
    }

private:
    const XmlElementHandler& handler_;
};

}  // namespace

XmlWalkResult walkXmlText(std::string_view text, const XmlElementHandler& onElementStart) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    // On a parse error pugixml keeps the tree it built up to the fault; those elements
    // started before the error and are delivered like an event parser would have.
    ElementWalker walker(onElementStart);
    document.traverse(walker);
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
