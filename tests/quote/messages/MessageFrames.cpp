/*
 * Runs a request's own writer or parser against in-memory buffers in place of a socket. Both
 * directions build a fresh context, give it the request, the client and one end of a packet
 * buffer, then hand it to the request. Two byte helpers prepare input frames, one from hex text
 * and one by shortening an existing frame.
 */
#include "MessageFrames.h"

#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Request.h"
#include "quote/wire/Vesk3PacketBuffer.h"
#include "quote/wire/Vesk3StreamBuffer.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace nuvela {

Bytes MessageFrames::sent(const std::shared_ptr<Vesk3Request>& request, const std::shared_ptr<Vesk3Client>& client) {
    const auto tx = Vesk3PacketBuffer::txBuffer();
    const auto context = std::make_shared<Vesk3Context>();
    context->set_request(request);
    context->set_client(client);
    context->set_writer(tx->getStreamWriter());
    request->sendContext(context);
    Vesk3OutputStreamBuffer out(tx->getData().size());
    tx->writeStream(out);
    return out.getData();
}

std::shared_ptr<Vesk3Context> MessageFrames::receive(const std::shared_ptr<Vesk3Request>& request, const Bytes& frame,
                                                     const std::shared_ptr<Vesk3Client>& client) {
    const auto rx = Vesk3PacketBuffer::rxBuffer();
    Vesk3InputStreamBuffer input(frame);
    if (rx->readStream(input) != RxStatus::Frame) throw std::runtime_error("not a whole frame");
    const auto context = std::make_shared<Vesk3Context>();
    context->set_request(request);
    context->set_client(client);
    context->set_reader(rx->getStreamReader());
    request->receiveContext(context);
    return context;
}

Bytes MessageFrames::hex(std::string_view text) {
    Bytes bytes;
    std::string digits;
    for (const char c : text) {
        // Separators are skipped without ending a pair, so "0 B" gives the byte 0x0B, and a lone
        // digit at the end is dropped.
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0) continue;
        digits.push_back(c);
        if (digits.size() == 2) {
            bytes.push_back(static_cast<uint8_t>(std::stoul(digits, nullptr, 16)));
            digits.clear();
        }
    }
    return bytes;
}

Bytes MessageFrames::cut(const Bytes& frame, std::size_t size) {
    Bytes bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(size));
    // The first four bytes hold the body length, low byte first, not counting ten header bytes:
    // size 13 gives 03 00 00 00. Size must lie between 10 and the frame's length.
    const auto body = static_cast<uint32_t>(size - 10);
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(body >> (8 * i));
    return bytes;
}

}  // namespace nuvela
