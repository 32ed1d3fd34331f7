#pragma once
// The bundle's "InfoPlist" strings table as it was when the program was built: what the
// program falls back on when the table on disk is damaged.
namespace nuvela {

extern const char* const kBuiltInStrings;

}  // namespace nuvela
