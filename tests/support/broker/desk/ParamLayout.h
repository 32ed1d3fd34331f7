#pragma once
// One Param layout as a gateway reads it: fields separated by "|", each either fixed text
// or a named variable field with an optional fixed prefix and suffix ("99{code}",
// "{user}00"). A Param text matches only when it has exactly as many fields and every
// fixed part stands as written.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvela {

using ParamFields = std::map<std::string, std::string, std::less<>>;

class ParamLayout {
public:
    explicit ParamLayout(std::string_view pattern);

    std::size_t fieldCount() const { return segments_.size(); }
    // The named fields of the text; none when the count or a fixed part differs. A name
    // that occurs twice must carry the same value both times.
    std::optional<ParamFields> match(std::string_view param) const;

    // The text split at every "|" (the part after a final "|" is an empty field).
    static std::vector<std::string_view> split(std::string_view text);

private:
    struct Segment {
        std::string prefix;  // the whole segment when there is no name
        std::string name;
        std::string suffix;
    };
    static Segment parseSegment(std::string_view text);
    static bool matchSegment(const Segment& segment, std::string_view value, ParamFields& fields);

    std::vector<Segment> segments_;
};

}  // namespace nuvela
