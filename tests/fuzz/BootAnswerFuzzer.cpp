// libFuzzer target: the boot answer as it arrives from the boot server: its block
// header, the configuration text with the server list and the user's rights, the choice
// of the quote server and the account's end date.
#include "FuzzSupport.h"
#include "quote/Vesk3Context.h"
#include "quote/session/RequestLogin_boot.h"
#include "quote/session/RequestLogin_server.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

NUVELA_FUZZ_QUIET_LOGS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    const std::vector<uint8_t> bytes(data, data + size);
    auto boot = std::make_shared<RequestLogin_boot>();
    auto context = std::make_shared<Vesk3Context>();
    context->set_request(boot);
    context->set_reader(std::make_shared<Vesk3Reader>(Vesk3StreamBuffer::inputBufferWithData(bytes)));
    boot->receiveContext(context);
    if (boot->answer() != RequestLogin_boot::Answer::Parsed)
        fuzz::require(boot->_serverList().empty(), "servers listed from an answer that was not parsed");
    if (const auto chosen = boot->chooseQuoteServer()) (void)chosen->_regCode();
    (void)boot->hasAccountEnded(20261212);
    return 0;
}
