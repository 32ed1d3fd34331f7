#pragma once
// The catalogue sources of tools/catalogue, embedded by the build (EmbeddedCatalogueCsv.cpp
// is generated from EmbeddedCatalogueCsv.cpp.in when CMake configures).
namespace nuvela {

extern const char* const kFuturesCatalogueCsv;
extern const char* const kStocksCatalogueCsv;

}  // namespace nuvela
