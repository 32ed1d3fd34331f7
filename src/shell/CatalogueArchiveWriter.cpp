/*
 * Encodes the catalogue on the GUI thread and hands the result to a writer thread, which is joined
 * before another starts.
 */
#include "shell/CatalogueArchiveWriter.h"

#include "foundation/catalogue/CodeTableV3.h"
#include "platform/MainThread.h"

#include <utility>

namespace nuvela {

CatalogueArchiveWriter& CatalogueArchiveWriter::getInstance() {
    static CatalogueArchiveWriter* writer = new CatalogueArchiveWriter();
    return *writer;
}

void CatalogueArchiveWriter::saveIfPending() {
    assertGuiThread();
    CodeTableV3& catalogue = CodeTableV3::getInstance();
    if (!catalogue.archivesPending()) return;
    CodeTableArchives archives = catalogue.encodeArchives();
    // Assigning to a std::thread that is still joinable would terminate the process.
    finish();
    mWriter = std::thread([archives = std::move(archives)] { archives.writeAll(); });
}

void CatalogueArchiveWriter::finish() {
    if (mWriter.joinable()) mWriter.join();
}

}  // namespace nuvela
