#pragma once
// Registers the parser of the logon answer (opcode 100) that may arrive on the long
// connection, together with the quote messages' parsers. Call once at start (the
// connection front does); calling again changes nothing.
namespace nuvela {

void registerSessionPrototypes();

}  // namespace nuvela
