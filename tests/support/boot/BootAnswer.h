#pragma once
// The bytes a boot server answers with: magic, a reserved word, the total length, one
// configuration block (u16 id, u16 reserved, u32 length with its 8-byte head) and its text.
// Every field can be set wrong on purpose.
//
//   Bytes good = BootAnswer::withConfig(BootConfigXml().addServer(...).text()).encode();
//   BootAnswer bad = BootAnswer::withConfig(xml); bad.blockId = 1003;
#include "support/InboundFrame.h"

#include <cstdint>
#include <optional>
#include <string>

namespace nuvela {

struct BootAnswer {
    uint16_t magic = 'N' | ('V' << 8);
    std::optional<int32_t> totalLength;  // default: 16 + text size
    uint16_t blockId = 1004;
    std::optional<int32_t> blockLength;  // default: 8 + text size
    Bytes text;                          // as sent (GB 18030 for a real answer)

    // A configuration text given in UTF-8, sent as GB 18030.
    static BootAnswer withConfig(const std::string& utf8Text);
    // Text bytes sent exactly as given (for texts that are not GB 18030).
    static BootAnswer withRawText(Bytes text);

    Bytes encode() const;
};

}  // namespace nuvela
