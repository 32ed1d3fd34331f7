/*
 * Passes bytes to a shared TCP stream until close() takes the stream away, after which a non-empty
 * write only marks the output as failed.
 */
#include "quote/Vesk3SocketOutput.h"

#include "platform/TcpStream.h"

namespace nuvela {

Vesk3SocketOutput::Vesk3SocketOutput(std::shared_ptr<TcpStream> stream) : mOS(std::move(stream)) {}

Vesk3SocketOutput::~Vesk3SocketOutput() { close(); }

std::shared_ptr<TcpStream> Vesk3SocketOutput::stream() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mOS;
}

void Vesk3SocketOutput::writeData(const uint8_t* source, int64_t length) {
    if (length <= 0) return;
    // This local reference keeps the stream alive during writeAll() if another thread calls
    // close().
    const auto stream = this->stream();
    if (!stream || !stream->writeAll(source, static_cast<std::size_t>(length))) mGood = false;
}

void Vesk3SocketOutput::close() {
    std::shared_ptr<TcpStream> stream;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Leaves mOS null, so a repeated close() does nothing.
        stream = std::move(mOS);
    }
    if (stream) stream->shutdown();
}

bool Vesk3SocketOutput::isClosed() const { return stream() == nullptr; }

}  // namespace nuvela
