#pragma once
// Writes the catalogue's archives off the GUI thread. The catalogue is encoded where it
// lives (the GUI thread); the files are written by one owned thread, one save after the
// other, so neither start-up nor a code-table merge waits for the disk.
#include <thread>

namespace nuvela {

class CatalogueArchiveWriter {
public:
    static CatalogueArchiveWriter& getInstance();

    // GUI thread: encodes the archives when an assembly left them unsaved and starts
    // writing them; a previous write is finished first, so files land in order.
    void saveIfPending();
    // Waits for the write in progress (the quit path).
    void finish();

private:
    CatalogueArchiveWriter() = default;
    std::thread mWriter;
};

}  // namespace nuvela
