#pragma once
// Runs a message's writer and parser outside any engine: sendContext into a send buffer
// (the frame with its length filled in, as a connection would carry it) and
// receiveContext over a frame read by a receive buffer.
#include "support/InboundFrame.h"

#include <memory>
#include <string_view>

namespace nuvela {

class Vesk3Client;
class Vesk3Context;
class Vesk3Request;

class MessageFrames {
public:
    // The frame the request writes; `client` (may be null) is the exchange's client.
    static Bytes sent(const std::shared_ptr<Vesk3Request>& request,
                      const std::shared_ptr<Vesk3Client>& client = nullptr);
    // Lets the request parse the frame; returns the exchange's context.
    static std::shared_ptr<Vesk3Context> receive(const std::shared_ptr<Vesk3Request>& request, const Bytes& frame,
                                                 const std::shared_ptr<Vesk3Client>& client = nullptr);
    template <class Request>
    static std::shared_ptr<Request> parsed(const Bytes& frame) {
        auto request = std::make_shared<Request>();
        receive(request, frame);
        return request;
    }

    // "0B 00 78" -> bytes.
    static Bytes hex(std::string_view text);
    // The frame cut to its first n bytes, its length field saying so.
    static Bytes cut(const Bytes& frame, std::size_t size);
};

}  // namespace nuvela
