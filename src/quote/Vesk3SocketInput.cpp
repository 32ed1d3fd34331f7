#include "quote/Vesk3SocketInput.h"

#include "platform/TcpStream.h"

namespace nuvela {

Vesk3SocketInput::Vesk3SocketInput(std::shared_ptr<TcpStream> stream) : mIS(std::move(stream)) {}

Vesk3SocketInput::~Vesk3SocketInput() { close(); }

std::shared_ptr<TcpStream> Vesk3SocketInput::stream() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mIS;
}

int64_t Vesk3SocketInput::readData(uint8_t* destination, int64_t length) {
    if (length <= 0) return 0;
    // The read holds its own reference, so a close() meanwhile cannot free the stream
    // under it; the shutdown wakes it instead.
    const auto stream = this->stream();
    if (!stream) return 0;
    return stream->readSome(destination, static_cast<std::size_t>(length));
}

void Vesk3SocketInput::close() {
    std::shared_ptr<TcpStream> stream;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        stream = std::move(mIS);
    }
    if (stream) stream->shutdown();
}

bool Vesk3SocketInput::isClosed() const { return stream() == nullptr; }

}  // namespace nuvela
