#pragma once
// Registers the parsers of the frames that arrive on the long connection: 111 and 101
// pushes, 123 snapshot replies, 110 history, 216 file, 107 code table, 119 server clock.
// Call once at start (a static initialiser in a static library would be dropped by the
// linker); calling again changes nothing.
namespace nuvela {

void registerQuoteMessagePrototypes();

}  // namespace nuvela
