#pragma once
// One entry of the news list. Wire form, 550 bytes: u32 kind, u32 time (Unix seconds),
// 241-byte UTF-8 title, 301-byte GB 18030 address of the article.
#include "quote/messages/Vesk3Data.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace nuvela {

class TServersideNews : public Vesk3Data {
public:
    static constexpr std::size_t kWireSize = 550;
    static constexpr int kTitleWidth = 241;
    static constexpr int kUrlWidth = 301;

    int32_t _newsKind() const { return mNewsKind; }
    void set_newsKind(int32_t value) { mNewsKind = value; }
    uint32_t _newsTime() const { return mNewsTime; }  // seconds since 1970-01-01 UTC
    void set_newsTime(uint32_t value) { mNewsTime = value; }
    // No text when the field's bytes are not valid in its encoding.
    const std::optional<std::string>& _title() const { return mTitle; }
    void set_title(std::optional<std::string> value) { mTitle = std::move(value); }
    const std::optional<std::string>& _url() const { return mUrl; }
    void set_url(std::optional<std::string> value) { mUrl = std::move(value); }

    void readStream(Vesk3Reader& reader) override;

private:
    int32_t mNewsKind = 0;
    uint32_t mNewsTime = 0;
    std::optional<std::string> mTitle;
    std::optional<std::string> mUrl;
};

}  // namespace nuvela
