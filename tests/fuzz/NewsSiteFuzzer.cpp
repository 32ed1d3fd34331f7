// libFuzzer target: the news screen's sources. The start of the input is config.xml: its
// second quote-site list names the news server, and an article's address must stay on
// that server whatever the site says. The rest is read as news records, the headline
// list built from them and paged through.
#include "FuzzBundle.h"
#include "foundation/APConfig.h"
#include "panels/news/NewsHeadlineList.h"
#include "panels/news/NewsSite.h"
#include "platform/Http.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

NUVELA_FUZZ_BUNDLE_IN_SCRATCH

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    // The site list: up to the first NUL byte.
    std::size_t split = 0;
    while (split < size && data[split] != 0) ++split;
    fuzz::writeInput(fuzz::scratchFolder() + "/config.xml", data, split);
    APConfig::getInstance().load();
    if (const std::optional<NewsSite> site = NewsSite::fromConfig()) {
        fuzz::require(site->port >= 1 && site->port <= 65535, "a news port out of range");
        const std::string url = site->articleUrl(std::string(reinterpret_cast<const char*>(data), split));
        const std::string root = "http://" + site->host + ":" + std::to_string(site->httpPort) + "/";
        fuzz::require(sameOrigin(url, root), "an article address off the news server");
    }

    // The records: whole 550-byte records from what follows the NUL.
    const std::size_t from = split < size ? split + 1 : size;
    std::vector<uint8_t> bytes(data + from, data + size);
    const std::size_t count = bytes.size() / TServersideNews::kWireSize;
    Vesk3Reader reader(Vesk3StreamBuffer::inputBufferWithData(std::move(bytes)));
    std::vector<TServersideNews> records(count);
    for (TServersideNews& record : records) record.readStream(reader);
    NewsHeadlineList list;
    list.replace(NewsHeadlineList::fromRecords(records, {}));
    for (int tag : {NewsHeadlineList::kNextPage, NewsHeadlineList::kLastPage, NewsHeadlineList::kPreviousPage,
                    NewsHeadlineList::kFirstPage}) {
        list.pageAction(tag);
        fuzz::require(list.shown().size() <= static_cast<std::size_t>(NewsHeadlineList::kRowsPerPage), "a page too long");
        fuzz::require(list.pageIndex() <= list.pageNumber(), "a page past the last");
    }
    return 0;
}
