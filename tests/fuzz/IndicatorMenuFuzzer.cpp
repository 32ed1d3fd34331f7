// libFuzzer target: the indicator menu file of the K-line page (groups and entries, the
// entries' index numbers) and the look-up of an entry by index.
#include "FuzzBundle.h"
#include "foundation/APIndicator.h"
#include "platform/StringsTable.h"

#include <cstddef>
#include <cstdint>

NUVELA_FUZZ_BUNDLE_IN_SCRATCH

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    // The file is named by the strings table (the built-in one: the folder has none).
    static const std::string path =
        fuzz::scratchFolder() + "/" + StringsTable::localized("klineIndicator", "KLineIndicator") + ".xml";
    fuzz::writeInput(path, data, size);
    APIndicator& menu = APIndicator::getInstance();
    menu.load();
    std::size_t entries = 0;
    for (const auto& group : menu.array()) {
        entries += group->mItems().size();
        for (const auto& item : group->mItems()) (void)menu.getKLineIndicatorByIndex(item->mIndex());
    }
    fuzz::require(menu.array().size() + entries <= size, "more menu entries than bytes");
    (void)menu.getKLineIndicatorByIndex(0);
    (void)menu.getKLineIndicatorByIndex(-1);
    return 0;
}
