/*
 * Cuts a pattern into segments and tests request texts against them. The constructor and match use
 * the same split, so both sides count fields alike; match then walks the two lists in step and
 * collects the named values. The views that split returns point into the caller's text and last
 * only as long as it does, which is why segments and captured values are copied into strings.
 */
#include "support/broker/desk/ParamLayout.h"

#include <stdexcept>

namespace nuvela {

ParamLayout::ParamLayout(std::string_view pattern) {
    for (std::string_view segment : split(pattern)) segments_.push_back(parseSegment(segment));
}

std::vector<std::string_view> ParamLayout::split(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

ParamLayout::Segment ParamLayout::parseSegment(std::string_view text) {
    Segment segment;
    const std::size_t open = text.find('{');
    if (open == std::string_view::npos) {
        segment.prefix = std::string(text);
        return segment;
    }
    const std::size_t close = text.find('}', open);
    // A brace without its partner or an empty name throws, so a mistyped pattern shows up when the
    // table is built.
    if (close == std::string_view::npos || close == open + 1)
        throw std::invalid_argument("broken layout segment: " + std::string(text));
    segment.prefix = std::string(text.substr(0, open));
    segment.name = std::string(text.substr(open + 1, close - open - 1));
    segment.suffix = std::string(text.substr(close + 1));
    return segment;
}

bool ParamLayout::matchSegment(const Segment& segment, std::string_view value, ParamFields& fields) {
    if (segment.name.empty()) return value == segment.prefix;
    // The length is tested first so that prefix and suffix cannot overlap in a short value. With
    // "99{code}", the value 99 passes and captures an empty code, while 9 fails.
    const std::size_t fixed = segment.prefix.size() + segment.suffix.size();
    if (value.size() < fixed || value.substr(0, segment.prefix.size()) != segment.prefix ||
        value.substr(value.size() - segment.suffix.size()) != segment.suffix)
        return false;
    const std::string captured(value.substr(segment.prefix.size(), value.size() - fixed));
    // emplace leaves an earlier value of the same name in place, so a repeated name is compared
    // with its first capture.
    const auto [at, inserted] = fields.emplace(segment.name, captured);
    return inserted || at->second == captured;
}

std::optional<ParamFields> ParamLayout::match(std::string_view param) const {
    const std::vector<std::string_view> values = split(param);
    if (values.size() != segments_.size()) return std::nullopt;
    ParamFields fields;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!matchSegment(segments_[i], values[i], fields)) return std::nullopt;
    return fields;
}

}  // namespace nuvela
