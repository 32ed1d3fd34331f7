#include "platform/Gb18030.h"

#include <cerrno>
#include <iconv.h>

namespace nuvela {

namespace {

// One iconv descriptor per direction and thread: a descriptor carries shift state and must
// not be shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) ::iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> convert(std::string_view input) {
        if (!valid()) return std::nullopt;
        reset();
        std::string output(input.size() * 2 + 16, '\0');
        std::size_t produced = 0;
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        while (inLeft > 0) {
            if (!step(&in, &inLeft, output, produced)) {
                if (errno == E2BIG) continue;
                // EILSEQ (invalid bytes) or EINVAL (cut multi-byte sequence): no half text.
                reset();
                return std::nullopt;
            }
        }
        // Null input flushes any pending state.
        while (!step(nullptr, nullptr, output, produced)) {
            if (errno != E2BIG) {
                reset();
                return std::nullopt;
            }
        }
        output.resize(produced);
        return output;
    }

private:
    // One iconv call into the free tail of output; on E2BIG the output grows and false
    // is returned so the caller goes round again.
    bool step(char** in, std::size_t* inLeft, std::string& output, std::size_t& produced) {
        char* out = output.data() + produced;
        std::size_t outLeft = output.size() - produced;
        const std::size_t rc = ::iconv(cd_, in, inLeft, &out, &outLeft);
        produced = output.size() - outLeft;
        if (rc != static_cast<std::size_t>(-1)) return true;
        if (errno == E2BIG) {
            const int saved = errno;
            output.resize(output.size() * 2);
            errno = saved;
        }
        return false;
    }
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    void reset() { ::iconv(cd_, nullptr, nullptr, nullptr, nullptr); }
    iconv_t cd_;
};

Converter& decoder() {
    thread_local Converter c("UTF-8", "GB18030");
    return c;
}

Converter& encoder() {
    thread_local Converter c("GB18030", "UTF-8");
    return c;
}

}  // namespace

std::optional<std::string> gb18030ToUtf8(std::string_view gbBytes) {
    if (gbBytes.empty()) return std::string();
    return decoder().convert(gbBytes);
}

std::optional<std::string> utf8ToGb18030(std::string_view utf8) {
    if (utf8.empty()) return std::string();
    // iconv's UTF-8 reader is lenient about some forms (surrogates, overlong); check first.
    if (!isValidUtf8(utf8)) return std::nullopt;
    return encoder().convert(utf8);
}

bool isValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int extra;
        char32_t cp;
        char32_t minimum;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

}  // namespace nuvela
